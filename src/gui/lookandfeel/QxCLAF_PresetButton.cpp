/*
 * Paints the plate of a button and then either an icon or its text on it. The button text doubles
 * as the key: drawButtonText looks it up in a fixed table and falls back to writing it out when no
 * entry matches. Both methods read the button's state afresh and share only the small darkening
 * helpers.
 */
#include "QxCLAF_PresetButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

namespace
{
// The darkenings of the bar, as exact fractions: 1 / 1.38, 1 / 1.2, 1 / 1.55 and 1 / 1.8.
juce::Colour disabledOnPlate (juce::Colour c) { return scaledRgb (c, 50, 69); }
juce::Colour hoveredOnPlate (juce::Colour c) { return scaledRgb (c, 5, 6); }
// A channel of 100 becomes 64 here, as 100 x 20 / 31 is 64.5 and the fraction is dropped.
juce::Colour hoveredOffPlate (juce::Colour c) { return scaledRgb (c, 20, 31); }
juce::Colour disabledText (juce::Colour c) { return scaledRgb (c, 5, 9); }

// One row of the lookup from button text to icon. The text must match exactly, capitals included.
struct IconKey
{
    const char* text;
    const char* icon;
    float margin; // part of the height kept free at the top and at the bottom
};

constexpr IconKey iconKeys[] = {
    { "<", "arrowLeftSvgData", 0.25f },  { ">", "arrowRightSvgData", 0.25f }, { "Menu", "menuSvgData", 0.25f },
    { "Undo", "undoSvgData", 0.17f },    { "Redo", "redoSvgData", 0.17f },
};
} // namespace

void QxCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    // Half a pixel is taken off each side, so a size of 1 would leave no box.
    if (button.getWidth() <= 1 || button.getHeight() <= 1)
        return;
    const bool enabled = button.isEnabled(), toggled = button.getToggleState();
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto box = plate (insetBounds (button, 0.5f), 4.0f, cornersOfConnectedEdges (button));

    // Only the toggled plate changes when disabled; the off plate keeps its colour.
    g.setColour (toggled ? (enabled ? onColour : disabledOnPlate (onColour)) : offColour);
    g.fillPath (box);

    // The hover fill covers the plate painted above with the same path. A disabled button under
    // the mouse takes the other branch and keeps the dark outline.
    if (shouldDrawButtonAsHighlighted && enabled)
    {
        g.setColour (toggled ? hoveredOnPlate (onColour) : hoveredOffPlate (offColour));
        g.fillPath (box);
        g.setColour (onColour);
        g.strokePath (box, juce::PathStrokeType (1.0f));
    }
    else
    {
        g.setColour (juce::Colour (0xff101010));
        g.strokePath (box, juce::PathStrokeType (0.5f));
    }
}

void QxCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button))
        return;
    const bool toggled = button.getToggleState();
    auto colour = button.findColour (button.isDown() || toggled ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = disabledText (colour);
    // This comes after the disabled darkening and overrides it, so a toggled button shows the
    // property's colour undarkened even when disabled.
    if (toggled)
        colour = qx::props::getColour (button, qx::props::svgoncolor, juce::Colour (0xff616263));

    const auto text = button.getButtonText();
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    for (const auto& key : iconKeys)
    {
        if (text == key.text)
        {
            // The margin is cut to whole pixels: a height of 30 with 0.25 gives 7, leaving the
            // icon 16 high across the full width.
            const float q = (float) (int) (h * key.margin);
            qx::icons::drawIcon (g, key.icon, { 0.0f, q, w, juce::jmax (0.0f, h - 2.0f * q) }, colour);
            return;
        }
    }
    drawTxt (g, text, "Regular", { 0.0f, 0.0f, w, h }, 12.0f, colour, juce::Justification::centred, 0.3f);
}
