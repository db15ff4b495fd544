#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Covers the editor with a blurred snapshot of it while a message window is shown: black, with
    the image (if any) stretched over the whole layer. The editor sets both fields before it
    shows the layer. Message thread only. */
class BlurComp : public juce::Component
{
public:
    BlurComp();
    ~BlurComp() override;

    void paint (juce::Graphics& g) override;

    /** The blurred snapshot of the editor; null shows plain black. */
    juce::Image image;

    /** The window scale factor at which the snapshot was taken (painting does not need it). */
    double scale = 1.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlurComp)
};
