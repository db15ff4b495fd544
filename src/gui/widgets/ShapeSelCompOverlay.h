#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The transparent layer over a shape selector's combo box that takes its clicks: any press
    opens the selector's grid of shape previews in a call-out box inside the editor. It does
    nothing outside a ShapeSelComp inside an editor. Its tooltip is empty unless the owner of the
    selector sets one. Message thread only. */
class ShapeSelCompOverlay : public juce::Component,
                            public juce::SettableTooltipClient
{
public:
    ShapeSelCompOverlay();
    ~ShapeSelCompOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeSelCompOverlay)
};
