#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/QxCLAF_RangeSlider.h"

/** Picks a run of the 16 steps of a step sequencer: a two-value horizontal slider whose lower
    value is the run's first step and whose upper value its last. A press within an end zone
    (14 px, or 52 px with wide cells) of either end moves that end as the framework's slider
    does; a press inside the run, clear of both zones, drags the whole run, which can shrink
    against the ends of the range but never leave it. Whenever a change with notification makes
    the two values meet, they are separated by one step, so a run holds at least two steps.

    Values set without notification (as the owners load a state) are shown as they are: they are
    neither separated nor reported, so loading never writes. Message thread only. */
class RangeSlider : public juce::Slider
{
public:
    RangeSlider();
    ~RangeSlider() override;

    /** The owners' set-up: range 0 to 15 in whole steps, no text box, values 0 and 15, the
        background in theme colour 7 and the band in theme colour 22 brightened by 0.1, drawn by
        the shared QxCLAF_RangeSlider. */
    void initForSteps (bool wide);

    /** Shows a stored run without notification: each end held to the range in whole steps (the
        integer part; one that is no finite number shows the range's end), and a first step above
        the last shown at the first step. */
    void showSteps (double first, double last);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void valueChanged() override;

    /** The width of the end zones: 52 with wide cells, 14 otherwise. */
    float endZoneWidth() const noexcept { return wideCells ? 52.0f : 14.0f; }

    /** True from a press inside the run until the next press. */
    bool isDraggingRun() const noexcept { return draggingRun; }

    /** Wide sliders (the advanced editor's) use 52-px end zones. */
    bool wideCells = false;

private:
    void updateEndPositions();

    bool draggingRun = false;
    float lowerEndX = 0.0f, upperEndX = 0.0f;
    juce::SharedResourcePointer<QxCLAF_RangeSlider> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSlider)
};
