#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a band handle of the three-band EQ display inside its band's region: a proposed
    position is held so that the whole handle (size x size) stays in the region; the size is not
    changed. Message thread only. */
class MyConstrainer3 : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits, bool isStretchingTop,
                      bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    /** The proposed bounds held to the region (nothing changes for an empty proposal). */
    static juce::Rectangle<int> constrain (juce::Rectangle<int> bounds, juce::Rectangle<int> region, int size) noexcept;

    juce::Rectangle<int> region;
    int size = 14;
};
