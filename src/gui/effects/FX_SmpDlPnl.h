#pragma once

#include "DelayControls.h"
#include "gui/rack/FX_UnitPanelBase.h"

/** The panel of the Simple Delay (type 10, "DELAY", 262 wide): the ducker box with its two
    number boxes at the top, the row of switches with the note-character selector, and two rows
    of four delay knobs. The selector shows while the unit is on and synced. Message thread
    only. */
class FX_SmpDlPnl : public FX_UnitPanelBase
{
public:
    FX_SmpDlPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_SmpDlPnl() override;

    void resized() override;

    /** Power on, unfolded, the knobs at their defaults with their slots cleared, sync on,
        ping-pong and reverse off, the character "N"; the ducker stays. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { controls.checkMacroAssignState (used); }

    /** Enables the controls while the unit is on; the selector shows while on and synced. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    DelayControls controls;

    static constexpr int panelWidth = 262;
    static constexpr int startupDelayMs = 300;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_SmpDlPnl)
};
