/*
 * Draws a text button as a plate with selectable round corners and a caption over it. The plate
 * follows the toggle state, while the caption also lights up as long as the button is held down.
 */
#include "QxCLAF_TxtButton.h"

#include "QxButtonLookHelpers.h"

using namespace qx::buttonlook;

void QxCLAF_TxtButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! hasArea (button))
        return;
    // Both conditions only hold back the on colour; the plate is still filled, so a bar of joined
    // buttons shows no gap.
    const bool active = button.isEnabled() && ! isNoChoice (button);
    const auto shape = plate (insetBounds (button, 0.0f), cornerSize (button, 1.0f), qx::props::getCorners (button, qx::props::cnrflg));
    g.setColour (button.findColour (active && button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                      : juce::TextButton::buttonColourId));
    g.fillPath (shape);
}

void QxCLAF_TxtButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button) || ! button.isEnabled())
        return;
    // No test for enabled is needed here, since a disabled button has already returned.
    const bool lit = button.getToggleState() || button.isDown();
    drawTxt (g, button.getButtonText(), "Medium", button.getLocalBounds().toFloat(), textSize (button, 14.0f),
             button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
             juce::Justification::centred, 0.9f);
}
