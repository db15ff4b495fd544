/*
 * Paints the button's icon in the background pass and leaves the text pass empty, so the button's
 * own text is not drawn over it.
 */
#include "QxCLAF_MenuButton2.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

void QxCLAF_MenuButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    if (! hasArea (button) || qx::props::getText (button, qx::props::svgname, {}) != "menu")
        return;
    // The enabled test covers both cases: a disabled button that is still toggled on takes the off
    // colour.
    const bool lit = (button.getToggleState() || button.isDown()) && button.isEnabled();
    auto colour = button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (shouldDrawButtonAsHighlighted)
        colour = towardsWhite (colour, 3, 7);

    const auto area = insetBounds (button, 0.5f);
    // An area 20 high loses 0.2 and then 1 on each side.
    const auto target = area.reduced (0.01f * area.getHeight()).reduced (1.0f);
    qx::icons::drawIcon (g, "svgMenu2", target, colour);
}

void QxCLAF_MenuButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
