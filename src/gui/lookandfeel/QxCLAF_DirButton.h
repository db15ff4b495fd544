#pragma once

#include "QxCLAF_Base.h"

/** Small navigation and choice buttons. A plate inset by half a pixel with corner size "cnr"
    (2.0), square where an edge joins a neighbour, in the on colour while toggled on or held down
    (and enabled). On it, inside a margin of the integer part of 0.08 x the height, either an icon
    for one of the codes "<", ">", "<<", ">>", "?", "??", "Menu", "><1", "><2", or any other text in
    "fontface" ("Medium") at "fnth" (12). A disabled button shows its off plate only.

    The U-turn arrow of "<<" and ">>" is turned (and mirrored) once, when the look is built, and
    kept; every other icon is parsed at each paint.
    Shared instance: juce::SharedResourcePointer<QxCLAF_DirButton>. */
class QxCLAF_DirButton : public QxCLAF_Base
{
public:
    QxCLAF_DirButton();
    ~QxCLAF_DirButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The margin of a button h pixels high: the integer part of 0.08 h. */
    static int marginFor (int height) noexcept;

    /** Where "><1" and "><2" put their digit, for the inner rectangle r (the button less its
        margin): the right 30 % of r, from 10 pixels below its top. */
    static juce::Rectangle<float> digitBox (juce::Rectangle<float> r) noexcept;

    /** The U-turn arrow pointing left ("<<") and its mirror (">>"), in design units. */
    const juce::Path& skipBackPath() const noexcept { return skipBack; }
    const juce::Path& skipForwardPath() const noexcept { return skipForward; }

private:
    void drawDigit (juce::Graphics&, const juce::String& digit, juce::Rectangle<float> area, juce::Colour colour) const;

    juce::Path skipBack, skipForward;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_DirButton)
};
