/*
 * Draws an icon button entirely in the background pass: the button's "svgname" property is mapped
 * to a catalogue name, the icon is loaded as a fresh path, fitted and filled, and the hover frame
 * goes on top. The text pass is left empty so that the button's text does not cover the icon.
 */
#include "QxCLAF_SvgButton.h"

#include "QxButtonLookHelpers.h"
#include "QxIcons.h"

using namespace qx::buttonlook;

namespace
{
// "svgname" -> icon; "minimize" has one icon per toggle state.
const char* iconFor (const juce::String& key, bool toggledOn)
{
    struct Row
    {
        const char* key;
        const char* icon;
    };
    static constexpr Row rows[] = {
        { "power", "onoffSvgData2" }, { "power2", "onoffSvgData3" }, { "menu", "menuSvgData" },    { "<", "arrowLeftSvgData" },
        { ">", "arrowRightSvgData" }, { "mod", "modSvgData" },       { "show", "circleArrowSvgData" }, { "sync", "svgMetronome" },
        { "rev", "svgBack" },         { "lock", "svgLock" },         { "del", "svgClose2" },
    };
    // Handled ahead of the table because its icon depends on the toggle state, which a fixed row
    // cannot express.
    if (key == "minimize")
        return toggledOn ? "panelShowSvgData" : "panelHideSvgData";
    for (const auto& row : rows)
        if (key == row.key)
            return row.icon;
    return nullptr;
}
} // namespace

void QxCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool)
{
    if (! hasArea (button))
        return;
    const bool on = button.getToggleState() && button.isEnabled();
    const float w = (float) button.getWidth(), h = (float) button.getHeight();

    // The raw toggle state picks the icon while the colour uses "on", which also needs the button
    // enabled. A disabled, toggled "minimize" button therefore keeps its toggled icon but takes
    // the off colour.
    if (const char* icon = iconFor (qx::props::getText (button, qx::props::svgname, {}), button.getToggleState()))
    {
        const float scale = iconScale (button, 1.0f);
        if (scale > 0.0f)
        {
            auto path = qx::icons::loadIcon (icon);
            // The margin comes from the height on all four sides: a button 30 high loses 0.3 at
            // each edge.
            qx::icons::fitInto (path, juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.01f * h), scale);
            g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
            g.fillPath (path);
        }
    }

    // Kept outside the icon branch, so the frame also appears for a name without an icon.
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

void QxCLAF_SvgButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
