/*
 * Paints a title-bar button in two layers: the window's background colour first, then one of two
 * shapes, chosen by the toggle state and fitted into a centred square.
 */
#include "LookAndFeel_V4_DocumentWindowButton.h"

LookAndFeel_V4_DocumentWindowButton::LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour c,
                                                                          const juce::Path& normal, const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void LookAndFeel_V4_DocumentWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                       bool shouldDrawButtonAsDown)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The window's own widget background, so that the button sits flush in its title bar.
    auto background = juce::Colour (0xff808080);
    // The grey above remains when no parent is a ResizableWindow or its look is not a
    // LookAndFeel_V4.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* look = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = look->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    g.fillAll (background);

    // Disabled or held down takes precedence over the pointer highlight; 0x99 is 60 % opacity.
    if (! isEnabled() || shouldDrawButtonAsDown)
        g.setColour (colour.withAlpha ((juce::uint8) 0x99));
    else
        g.setColour (shouldDrawButtonAsHighlighted ? colour.brighter (0.5f) : colour);

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    // The square follows the height alone: at 30 high it is 30, less 3 on each side, so 24.
    const float side = (float) getHeight();
    const auto square = juce::Rectangle<float> (side, side).withCentre (getLocalBounds().toFloat().getCentre()).reduced (0.1f * side);
    if (! shape.isEmpty() && ! square.isEmpty())
        g.fillPath (shape, shape.getTransformToScaleToFit (square, true));
}
