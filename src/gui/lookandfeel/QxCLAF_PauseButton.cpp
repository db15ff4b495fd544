/*
 * Paints transport buttons in two steps: the framework's button painting calls
 * drawButtonBackground first, then drawButtonText puts an icon on top in place of the caption.
 * Both take their state from the button itself and keep nothing between calls.
 */
#include "QxCLAF_PauseButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

void QxCLAF_PauseButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    if (! hasArea (button))
        return;
    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());
    if (shouldDrawButtonAsHighlighted && button.isEnabled())
    {
        juce::Path frame;
        frame.addRectangle (insetBounds (button, 0.5f));
        g.setColour (juce::Colour (0xff808080));
        g.strokePath (frame, hairline());
    }
}

void QxCLAF_PauseButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! hasArea (button) || ! button.isEnabled())
        return;
    // The property picks the icon by exact match, so an unlisted name leaves icon null and the
    // method ends before drawing.
    const auto key = qx::props::getText (button, qx::props::svgname, "pause");
    const char* icon = key == "pause"     ? "svgPause"
                       : key == "reverse" ? "svgRev"
                       : key == "repeat"  ? "svgRpt"
                       : key == "trig"    ? "svgTrig"
                                          : nullptr;
    if (icon == nullptr)
        return;
    // The margin is cut to whole pixels: a height of 24 gives 2.4, so 2 on each side, and heights
    // below 10 give none.
    const int m = (int) (0.1f * (float) button.getHeight());
    const bool lit = button.getToggleState() || button.isDown();
    qx::icons::drawIcon (g, icon, button.getLocalBounds().reduced (m).toFloat(),
                         button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}
