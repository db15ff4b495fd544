#pragma once

#include <array>

#include "GateDispPanel.h"
#include "DynThreshPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/MKnobPanel.h"

/** The panel of the Gate (type 38, "GATE", 148 wide): the display of the gate's transfer curve
    with the live level and reduction on top, a band with the "Atk" and "Rel" number boxes under
    it, and the knobs "Thresh" and "Ratio" at the bottom.

    The display follows the two knobs, an undo or redo, and three delayed pushes (300 ms after
    construction, 1000 ms after the panel shows, 100 ms after it is enabled). Off, the display
    and the captions are hidden and the controls disabled. Message thread only. */
class FX_GatePnl final : public DynThreshPanelBase
{
public:
    FX_GatePnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);

    /** The factory's maker for the Gate row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void visibilityChanged() override;
    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        attack and release at their defaults. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;
    void pwrStateChanged() override;

    void layoutContent();

    enum Knob
    {
        threshKnob,
        ratioKnob
    };

    static constexpr int panelWidth = 148;
    static constexpr int startupDelayMs = 300;
    static constexpr float threshDefault = 0.3f, ratioDefault = 0.552f, attackDefault = 0.09f, releaseDefault = 0.43f;


    GateDispPanel display;
    std::array<MKnobPanel, 2> knobPnls;

private:
    void sendToDisplay() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_GatePnl)
};
