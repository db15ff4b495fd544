#pragma once

#include "QxCLAF_Base.h"

/** Previous and next buttons: the button filled with its off colour and a solid triangle pointing
    left (text "<") or right (any other text), in the on text colour while held down; a disabled
    button shows only the triangle's outline, 0.5 wide. Under the mouse a 1-pixel frame in the off
    text colour at half alpha rounds the button. Everything is drawn with the background;
    drawButtonText draws nothing. Shared instance: juce::SharedResourcePointer<QxCLAF_ArrowButton>. */
class QxCLAF_ArrowButton : public QxCLAF_Base
{
public:
    QxCLAF_ArrowButton() = default;
    ~QxCLAF_ArrowButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_ArrowButton)
};
