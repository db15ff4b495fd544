#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The racks' scroll bar: the vertical wheel scrolls it whichever way it lies, so a plain wheel
    scrolls a horizontal rack. Each wheel event moves the visible range by ten times the wheel's
    vertical delta, at least one single step either way. Message thread only. */
class MyScrollBar : public juce::ScrollBar
{
public:
    explicit MyScrollBar (bool isVertical);
    ~MyScrollBar() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;

    /** The number of single steps a wheel delta moves the range towards its start (negative:
        towards its end): 10 x the delta, at least 1 either way, 0 for none (or no number). */
    static double stepsForWheelDelta (float deltaY) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyScrollBar)
};
