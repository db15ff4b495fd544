/*
 * Draws a button in two passes, the plate first and the text over it, both of which stop early for
 * a button without area. Toggled on and held down count alike as lit in both passes.
 */
#include "QxCLAF_StgButton.h"

#include "QxButtonLookHelpers.h"

using namespace qx::buttonlook;

void QxCLAF_StgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! hasArea (button))
        return;
    // Being enabled is part of the test because a disabled button still gets its plate, even when
    // its toggle is on.
    const bool on = (button.getToggleState() || button.isDown()) && button.isEnabled();
    g.setColour (button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillPath (plate (insetBounds (button, 0.5f), 2.0f, cornersOfConnectedEdges (button)));
}

void QxCLAF_StgButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button) || ! button.isEnabled())
        return;
    const bool lit = button.getToggleState() || button.isDown();
    drawTxt (g, button.getButtonText(), qx::props::getText (button, qx::props::fontface, "Medium"), button.getLocalBounds().toFloat(),
             textSize (button, 12.0f), button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId),
             juce::Justification::centred, 0.96f);
}
