#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged crossover handle on its track: the left edge is held between limit x and
    limit x + limit width, the top at limit y; the size is never changed. Bounds without area
    are left alone. */
class MyConstrainer2 : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    /** Where the left edge may go: x from limitX to limitX + limitW, y fixed at limitY. A
        negative width counts as 0. */
    int limitX = 0, limitY = 0, limitW = 0, limitH = 0;
};
