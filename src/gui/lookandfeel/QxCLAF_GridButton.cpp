/*
 * Paints a button as a single dot on a filled rectangle, all in drawButtonBackground. The dot
 * takes its two fills from the button's text colours, as no text is drawn.
 */
#include "QxCLAF_GridButton.h"

#include "QxShapeDrawing.h"

float QxCLAF_GridButton::dotInset (float height) noexcept
{
    // A height of 40 gives 3.6; the lower limit holds up to about 11 high, the upper from about
    // 111.
    return juce::jlimit (1.0f, 10.0f, 0.09f * height);
}

void QxCLAF_GridButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());

    const float d = dotInset (h);
    // The same inset comes off both dimensions, so the dot is a circle only on a square button.
    const auto dotArea = qx::shapes::area (d, d, w - 2.0f * d, h - 2.0f * d);
    if (dotArea.isEmpty())
        return;
    juce::Path dot;
    dot.addEllipse (dotArea);

    const bool enabled = button.isEnabled();
    const bool lit = (button.getToggleState() || shouldDrawButtonAsDown) && enabled;
    g.setColour (button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.fillPath (dot);
    if (enabled && shouldDrawButtonAsHighlighted)
    {
        g.setColour (lit ? juce::Colour (0xff000000) : button.findColour (juce::TextButton::buttonOnColourId).brighter (0.5f));
        g.strokePath (dot, juce::PathStrokeType (1.0f));
    }
}

// Left empty so that the inherited version does not paint the button's text over the dot.
void QxCLAF_GridButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
