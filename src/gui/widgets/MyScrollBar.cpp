#include "MyScrollBar.h"

#include <cmath>

MyScrollBar::MyScrollBar (bool isVertical) : juce::ScrollBar (isVertical) {}

MyScrollBar::~MyScrollBar() = default;

double MyScrollBar::stepsForWheelDelta (float deltaY) noexcept
{
    if (! std::isfinite (deltaY))
        return 0.0;
    // A wheel event never carries more than a few units; a hostile one is held to that.
    double d = juce::jlimit (-1.0e6, 1.0e6, (double) deltaY * 10.0);
    if (d < 0.0 && d > -1.0)
        d = -1.0;
    else if (d > 0.0 && d < 1.0)
        d = 1.0;
    return d;
}

void MyScrollBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const double d = stepsForWheelDelta (wheel.deltaY);
    if (d == 0.0)
        return;
    const auto range = getCurrentRange();
    const double shift = -d * getSingleStepSize();
    const double start = range.getStart() + shift;
    const double end = juce::jmax (start, range.getEnd() + shift);
    // The framework keeps the range inside the total range and tells the listeners.
    setCurrentRange ({ start, end }, juce::sendNotificationAsync);
}
