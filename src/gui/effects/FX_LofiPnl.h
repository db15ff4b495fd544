#pragma once

#include "DistPanelKit.h"
#include "LofiDispPanel.h"
#include "LofiModeButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Lo-fi unit (type 29, "LOFI", 262 wide): the mode selector beside the
    staircase display, the "HP" and "LP" number boxes in the band below, and the "SR", "Bit",
    "Quality" and "Mix" knobs. Message thread only. */
class FX_LofiPnl final : public FX_UnitPanelBase
{
public:
    FX_LofiPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_LofiPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, knobs at their defaults with their slots cleared, "HP" 0, "LP" 1, the
        first mode. */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the controls and the display while on; the captions show while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    static constexpr int panelWidth = 262;
    static constexpr int startupDelayMs = 300;

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    LofiModeButton modeSelector;
    qx::dist::Knobs knobs;
    juce::Slider hpBox, lpBox;
    LofiDispPanel display;
    QxStaticPath labelDrawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_LofiPnl)
};
