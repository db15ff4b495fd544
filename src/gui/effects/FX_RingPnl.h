#pragma once

#include "DistPanelKit.h"

/** The panel of the Ring Mod unit (type 34, "RINGMOD", 89 wide): the "Freq", "LR Ofst" and
    "Mix" knobs in one column. Message thread only. */
class FX_RingPnl final : public FX_UnitPanelBase
{
public:
    FX_RingPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_RingPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, knobs at their defaults ("Freq" 0.5) with their slots cleared. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the knobs while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    static constexpr int panelWidth = 89;
    static constexpr int startupDelayMs = 300;

    qx::dist::Knobs knobs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_RingPnl)
};
