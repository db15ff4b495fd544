#pragma once

#include "DelayControls.h"
#include "FxFilterDispPanel.h"
#include "gui/rack/FX_UnitPanelBase.h"

/** The panel of the Filter Delay (type 12, "FILTER DELAY", 383 wide): the delay controls of the
    Simple Delay on the left, and on the right a column with the response display of the unit's
    band-pass over its two knobs, "Freq" (centre, "p") and "Width" ("q"). Dragging in the display
    sets both knobs; the handle sits at the centre the unit plays. Message thread only. */
class FX_FltDlPnl : public FX_UnitPanelBase,
                    public FxFilterDispOwner
{
public:
    FX_FltDlPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_FltDlPnl() override;

    void resized() override;

    /** Power on, unfolded, the ten knobs at their defaults with their slots cleared, sync on,
        ping-pong and reverse off; the ducker and the note character stay. */
    void initialize() override;

    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void checkMacroAssignState (std::array<int, 8>& used) override;

    /** Enables the controls and the display while the unit is on (the selector's visibility
        follows the sync switch's clicks only). */
    void pwrStateChanged() override;
    void undoRedoTrigged() override { pwrStateChanged(); }

    juce::Slider* filterDispFirstKnob() override { return &freqKnob.knob; }
    juce::Slider* filterDispSecondKnob() override { return &widthKnob.knob; }

    /** The display's axis position of a centre control: where the centre the unit plays lies
        on 20 Hz .. 22 kHz. */
    float firstKnobToAxis (float value) const override;
    float axisToFirstKnob (float axis) const override;

    /** "Freq": the centre the unit plays, whole hertz padded to five characters, then "Hz". */
    static juce::String freqText (double v);
    /** "Width": 100 v cut to a whole number. */
    static juce::String widthText (double v);

    DelayControls controls;
    MKnobPanel freqKnob, widthKnob;
    FxFilterDispPanel filterDisp;

    static constexpr int panelWidth = 383;
    static constexpr int dispColW = 121;
    static constexpr int startupDelayMs = 300;
    static constexpr float freqDefault = 0.5f, widthDefault = 0.9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_FltDlPnl)
};
