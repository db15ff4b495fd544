#pragma once

#include "QxCLAF_Base.h"

/** Mode selectors: the button filled with its off colour, an inset plate (corners 1.0) in the on
    colour while toggled on, a 1-pixel outline of that plate in the on colour under the mouse, and
    the text in "fontface" ("Medium") at "fnth" (12), in the on text colour only while toggled on.
    A disabled button shows its off colour only. Shared instance:
    juce::SharedResourcePointer<QxCLAF_ModeButton>. */
class QxCLAF_ModeButton : public QxCLAF_Base
{
public:
    QxCLAF_ModeButton() = default;
    ~QxCLAF_ModeButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_ModeButton)
};
