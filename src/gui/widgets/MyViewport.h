#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The racks' scrolling container: both its scroll bars are MyScrollBar, and moving a bar moves
    the viewed component to the bar's new start. Message thread only. */
class MyViewport : public juce::Viewport
{
public:
    MyViewport();
    ~MyViewport() override;

    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

protected:
    juce::ScrollBar* createScrollBarComponent (bool isVertical) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyViewport)
};
