#pragma once

#include "QxCLAF_Base.h"

/** A lane strip's menu button: three bars ("svgname" "menu"; anything else draws nothing) with no
    background, in the on text colour while toggled on or held down and enabled, moved three
    sevenths of the way to white under the mouse. A disabled button still shows its icon.
    Everything is drawn with the background; drawButtonText draws nothing.
    Shared instance: juce::SharedResourcePointer<QxCLAF_MenuButton2>. */
class QxCLAF_MenuButton2 : public QxCLAF_Base
{
public:
    QxCLAF_MenuButton2() = default;
    ~QxCLAF_MenuButton2() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_MenuButton2)
};
