/*
 * Paints a mode selector in two passes. The background pass builds up layers, from the base fill
 * over the plate to the hover outline; the text pass then tests the enabled and toggle states
 * again for itself. Both ignore the flag for a button held down.
 */
#include "QxCLAF_ModeButton.h"

#include "QxButtonLookHelpers.h"

using namespace qx::buttonlook;

void QxCLAF_ModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    if (! hasArea (button))
        return;
    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    // The fill comes before the enabled test, since it is all that a disabled button shows.
    g.fillRect (button.getLocalBounds());

    if (! button.isEnabled() || button.getWidth() < 2 || button.getHeight() < 2)
        return;
    // One path serves both the fill and the outline, so their edges coincide. Toggled on, both
    // also have the same colour.
    const auto inset = plate (insetBounds (button, 0.5f), 1.0f, { true, true, true, true });
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    if (button.getToggleState())
    {
        g.setColour (onColour);
        g.fillPath (inset);
    }
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (onColour);
        g.strokePath (inset, hairline());
    }
}

void QxCLAF_ModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button loses its text altogether instead of showing it dimmed.
    if (! hasArea (button) || ! button.isEnabled())
        return;
    // Holding the button down does not light its text: only the chosen mode is lit.
    drawTxt (g, button.getButtonText(), qx::props::getText (button, qx::props::fontface, "Medium"), button.getLocalBounds().toFloat(),
             textSize (button, 12.0f),
             button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
             juce::Justification::centred, 0.96f);
}
