#pragma once

#include "DistPanelKit.h"
#include "PlsModeButton.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Pulse Mod unit (type 33, "PULSEMOD", 200 wide): the "HP" and "LP" number
    boxes on a dark area, the rectifier selector in the band below it, and two knob rows, "PW",
    "Train" and "Amp" above "Gain" and "Mix". Its unit presets keep the chorus's extension
    ".fxchrs". Message thread only. */
class FX_PlsMdPnl final : public FX_UnitPanelBase
{
public:
    FX_PlsMdPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_PlsMdPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, knobs at their defaults with their slots cleared, "HP" about 30 Hz,
        "LP" about 18 kHz, "---". */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** Enables the controls while on; the selector and the captions show while on. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300;
    static constexpr float hpDefault = 0.1033f, lpDefault = 0.96731f; // what a new unit starts at

    juce::SharedResourcePointer<QxCLAF_Numbox3> numboxLaf;
    PlsModeButton modeSelector;
    qx::dist::Knobs knobs; // PW, Train, Amp, Gain, Mix
    juce::Slider hpBox, lpBox;
    juce::Rectangle<float> displayRect;
    QxStaticPath labelDrawable;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_PlsMdPnl)
};
