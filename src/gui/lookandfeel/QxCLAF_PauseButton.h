#pragma once

#include "QxCLAF_Base.h"

/** Trigger buttons: the button filled with its off colour, outlined in 0xff808080 under the mouse,
    and the transport icon "svgname" names ("pause", the default, "reverse", "repeat", "trig";
    anything else draws none) inside a margin of a tenth of the height, in the on text colour
    while toggled on or held down. A disabled button shows its background only.
    Shared instance: juce::SharedResourcePointer<QxCLAF_PauseButton>. */
class QxCLAF_PauseButton : public QxCLAF_Base
{
public:
    QxCLAF_PauseButton() = default;
    ~QxCLAF_PauseButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PauseButton)
};
