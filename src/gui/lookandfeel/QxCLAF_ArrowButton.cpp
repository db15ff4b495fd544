/*
 * Paints a whole previous or next button in the background pass: a flat fill, an icon triangle
 * fitted into a target of whole pixels, then the hover frame on top, which leaves the text pass
 * with nothing to do.
 */
#include "QxCLAF_ArrowButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

void QxCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    if (! hasArea (button))
        return;
    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The inset stays at 1 pixel up to a height of 100. For a 30 x 20 button the target goes from
    // (1, 1, 28, 18) to (1.18, 1.18, 27.64, 17.64) and is then rounded back to (1, 1, 28, 18).
    auto target = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (juce::jmax (1.0f, 0.01f * h));
    target = target.reduced (0.01f * target.getHeight());
    // Placed on whole pixels, each of position and size rounded on its own.
    target = { (float) juce::roundToInt (target.getX()), (float) juce::roundToInt (target.getY()),
               (float) juce::roundToInt (target.getWidth()), (float) juce::roundToInt (target.getHeight()) };

    if (target.isEmpty())
        return; // no room for the triangle: an unfitted one would spill out at its design size

    auto triangle = qx::icons::loadIcon (button.getButtonText() == "<" ? "lArrowSvgData" : "rArrowSvgData");
    qx::icons::fitInto (triangle, target);
    const auto offColour = button.findColour (juce::TextButton::textColourOffId);
    if (! button.isEnabled())
    {
        g.setColour (offColour);
        g.strokePath (triangle, hairline (0.5f));
        return;
    }
    g.setColour (button.isDown() ? button.findColour (juce::TextButton::textColourOnId) : offColour);
    g.fillPath (triangle);

    if (shouldDrawButtonAsHighlighted)
    {
        // Replaces the colour's own alpha instead of scaling it. Disabled buttons have returned by
        // now and show no frame.
        g.setColour (offColour.withAlpha ((juce::uint8) 0x80));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

void QxCLAF_ArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
