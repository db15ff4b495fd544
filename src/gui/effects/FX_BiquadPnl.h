#pragma once

#include "BiquadModeButton.h"
#include "DistPanelKit.h"
#include "FxFilterDispPanel.h"

/** The panel of the Biquad unit (type 24, "BIQUAD", 200 wide): the response display over the
    seven-way type selector, and the "Cutoff", "Q" and "Gain" knobs; "Gain" shows for the shelf
    and bell types only. Dragging in the display sets Cutoff and Q. Message thread only. */
class FX_BiquadPnl final : public FX_UnitPanelBase,
                           public FxFilterDispOwner
{
public:
    FX_BiquadPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_BiquadPnl() override;

    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    void resized() override;

    /** Power on, unfolded, the knobs at their defaults with their slots cleared, "LP". */
    void initialize() override;
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override { knobs.checkMacroAssignState (used); }

    /** The selector and the display show while on, the knobs are enabled while on; "Gain"
        shows for the types 4..6 whatever the power. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    juce::Slider* filterDispFirstKnob() override { return &knobs[0].knob; }
    juce::Slider* filterDispSecondKnob() override { return &knobs[1].knob; }
    /** The cutoff the unit plays (20 Hz x 1000^v) on the display's 20 Hz x 1100^x axis. */
    float firstKnobToAxis (float value) const override;
    float axisToFirstKnob (float axis) const override;

    /** Whether a type shows the gain knob (LO, BELL, HI). */
    static bool typeHasGain (int type) noexcept { return type > 3; }

    static constexpr int panelWidth = 200;
    static constexpr int startupDelayMs = 300;

    BiquadModeButton modeSelector;
    qx::dist::Knobs knobs;
    FxFilterDispPanel display;

private:
    void showGainForType();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_BiquadPnl)
};
