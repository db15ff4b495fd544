#pragma once

#include <array>

#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/MKnobPanel.h"

/** A unit panel of three modulatable knobs in one column, 89 wide (Env Shaper, Limiter): each
    knob bound to its letter with a default, a tooltip, a value text and, for some, a centred
    arc. Off, the knobs are disabled and nothing is hidden. Message thread only. */
class KnobColumnPnl : public FX_UnitPanelBase
{
public:
    struct KnobSpec
    {
        const char* label;
        char letter;
        float defaultValue; // for a new unit (initialize) and a double-click
        const char* tooltip;
        juce::String (*text) (double);
        bool centred;
    };

    KnobColumnPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                   const std::array<KnobSpec, 3>& specs, const char* presetExtension);
    ~KnobColumnPnl() override;

    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void layoutContent();

    static constexpr int panelWidth = 89, knobWidth = 56, startupDelayMs = 300;

    const std::array<KnobSpec, 3> specs;
    std::array<MKnobPanel, 3> knobPnls;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobColumnPnl)
};
