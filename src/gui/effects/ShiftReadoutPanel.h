#pragma once

#include "ModPanelFrame.h"

/** The frame of the two shifter panels (Pitch Shifter, Freq Shifter): a readout box on top that
    shows the shift the unit's engine is applying right now, and two rows of two knobs below it.

    The readout follows what the engine publishes under unit id x 100 + 50 of MasterData's display
    values: timer 0 polls that key every 50 ms (started 300 ms after construction, together with the
    power refresh) and, only when the value differs from the one shown beyond float tolerance
    (qx::approxEqual), rebuilds the readout: its text fitted into the box as glyph outlines, which
    become the label path (shown while the unit is on). A published value that is not finite, or
    -0, reads as 0, so junk never makes the readout flicker or rebuild on every tick.

    Message thread only: the display value is read from the lock-free map, never written. */
class ShiftReadoutPanel : public ModPanelFrame, public juce::MultiTimer
{
public:
    using Format = juce::String (*) (float);

    ShiftReadoutPanel (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData,
                       const char* extension, Format format, float pointHeight);
    ~ShiftReadoutPanel() override;

    /** The frame's layout, then the readout rebuilt (also while folded). */
    void resized() override;
    void layoutContent (juce::Rectangle<int> content) override;

    /** Timer 0: pollReadout(); other ids do nothing. */
    void timerCallback (int timerId) override;

    /** Reads the published shift and rebuilds the readout when it changed; returns whether it
        did. */
    bool pollReadout();
    /** Lays the readout text out in the text rectangle and makes it the label path. */
    void rebuildReadout();

    /** The readout's text for the value shown now. */
    juce::String readoutText() const { return format (shownValue); }

    /** Where a content area puts the readout box and the four knobs: rows cut from the bottom
        (the lower knob row rowHeight, the upper one rowHeight + 2 with knobs 2 less), the box the
        rest less 5. */
    struct Layout
    {
        juce::Rectangle<int> box;
        juce::Rectangle<float> text;
        std::array<juce::Rectangle<int>, 4> knobs;
    };
    static Layout layoutFor (juce::Rectangle<int> content, int margin, int rowHeight);

    float shownValue = 0.0f;
    juce::Rectangle<float> textArea;
    int numRebuilds = 0;

    static constexpr int pollTimerId = 0, pollIntervalMs = 50, statusKey = 50;
    static constexpr int panelWidth = 148;

private:
    const Format format;
    const float pointHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShiftReadoutPanel)
};
