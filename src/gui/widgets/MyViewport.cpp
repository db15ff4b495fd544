/*
 * Supplies custom scroll bars to a viewport and turns a bar's movement into a new view position,
 * leaving the other axis where it was.
 */
#include "MyViewport.h"

#include <cmath>

#include "MyScrollBar.h"

MyViewport::MyViewport()
{
    // The base constructor made its bars before this class existed: make ours.
    recreateScrollbars();
}

MyViewport::~MyViewport() = default;

juce::ScrollBar* MyViewport::createScrollBarComponent (bool isVertical)
{
    return new MyScrollBar (isVertical);
}

void MyViewport::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (getViewedComponent() == nullptr || ! std::isfinite (newRangeStart))
        return;
    // Limited before rounding so that a huge start still fits an int.
    const int start = juce::roundToInt (juce::jlimit (-1.0e9, 1.0e9, newRangeStart));
    if (bar == &getHorizontalScrollBar())
        setViewPosition (start, getViewPositionY());
    else if (bar == &getVerticalScrollBar())
        setViewPosition (getViewPositionX(), start);
}
