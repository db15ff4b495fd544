#pragma once

#include <array>

#include "CompDispPanel.h"
#include "gui/lookandfeel/QxCLAF_DirButton.h"
#include "DynThreshPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MKnobPanel.h"

/** The panel of the Compressor (type 37, "COMPRESSOR", 262 wide): on the left the display of the
    transfer curve with the live level and gain reduction, on the right the "Attack" and
    "Release" number boxes over the "Makeup" switch, and at the bottom the knobs "Thresh",
    "Ratio", "OutGain" and "Mix".

    The display follows the threshold and ratio knobs, an undo or redo, and three delayed pushes
    (600 ms after construction, 1000 ms after the panel shows, 100 ms after it is enabled). Off,
    the display and the box captions are hidden and the controls disabled. Message thread only. */
class FX_CompPnl final : public DynThreshPanelBase
{
public:
    FX_CompPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_CompPnl() override;

    /** The factory's maker for the Compressor row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void visibilityChanged() override;
    void resized() override;

    /** A new unit's settings, with undo: on, unfolded, knobs at their defaults with empty slots,
        attack and release at their defaults, "Makeup" off. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Shows the display and captions and enables the controls exactly while the unit is on. */
    void pwrStateChanged() override;


    /** The controls inside contentArea (resized() after the base's items, unless folded). */
    void layoutContent();

    enum Knob
    {
        threshKnob,
        ratioKnob,
        gainKnob,
        mixKnob
    };

    static constexpr int panelWidth = 262;
    static constexpr int startupDelayMs = 600;
    static constexpr float attackDefault = 0.15f, releaseDefault = 0.43f;

    juce::SharedResourcePointer<QxCLAF_DirButton> dirBtnLaf;

    CompDispPanel display;
    AniButton makeupBtn;
    std::array<MKnobPanel, 4> knobPnls;

private:
    void sendToDisplay() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_CompPnl)
};
