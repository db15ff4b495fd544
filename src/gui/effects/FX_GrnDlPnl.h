#pragma once

#include "DelayControls.h"
#include "TwoChoiceButton.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The panel of the Grain Delay (type 11, "GRAIN DELAY", 383 wide): the delay controls of the
    Simple Delay on the left, and on the right a pitch column with the readout of the shift the
    unit plays, the "Tune" and "Fine" knobs, the "Grain" length knob and the "Pre" / "FDBK"
    choice of where the shift sits. The readout follows Tune and Fine 10 ms after a change.
    Message thread only. */
class FX_GrnDlPnl : public FX_UnitPanelBase,
                    public juce::MultiTimer
{
public:
    FX_GrnDlPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_GrnDlPnl() override;

    void enablementChanged() override;
    void resized() override;

    /** Power on, unfolded, the eleven knobs at their defaults with their slots cleared, sync
        on, ping-pong and reverse off, "Pre"; the ducker and the note character stay. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the controls while the unit is on; the captions and the readout show while on.
        The selector's visibility follows the sync switch's clicks only. */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    void timerCallback (int timerId) override;

    /** Rebuilds the readout from the Tune and Fine knobs. */
    void updatePtchDisp();

    /** "Tune": the whole semitones the unit plays for it, held to +-12, "+" above the centre. */
    static juce::String tuneText (double v);
    /** "Fine": trunc (101 v - 50.5) cents, "+" above the centre. */
    static juce::String fineText (double v);
    /** "Grain": 145 v + 5 with one decimal, " ms". */
    static juce::String grainText (double v);
    /** The readout: the shift the unit plays (held to +-12.5) with two decimals, " st". */
    static juce::String readoutText (double tune, double fine);

    DelayControls controls;
    MKnobPanel tuneKnob, fineKnob, grainKnob;
    PtchPosButton ptchPos;
    QxStaticPath readoutPath;
    juce::Rectangle<float> readoutArea;
    juce::String readout;

    static constexpr int panelWidth = 383;
    static constexpr int pitchColW = 121;
    static constexpr int startupDelayMs = 300;
    static constexpr int readoutTimerId = 0, readoutDelayMs = 10, enableRefreshMs = 300;
    static constexpr float tuneDefault = 0.5f, fineDefault = 0.5f, grainDefault = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_GrnDlPnl)
};
