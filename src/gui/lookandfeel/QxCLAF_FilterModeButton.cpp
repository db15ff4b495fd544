/*
 * Draws filter response curves as stroked icons. The constructor builds each curve once through
 * createIcon and keeps it in a map under its button text; when painting, drawButtonBackground
 * draws the fill and frame, then drawButtonText looks the text up and strokes the stored path to
 * fit. The curves are laid out with y growing downwards, so a small y is a high level.
 */
#include "QxCLAF_FilterModeButton.h"

#include <initializer_list>

#include "QxShapeDrawing.h"

namespace
{
using Pt = juce::Point<float>;

void addPolyline (juce::Path& path, std::initializer_list<Pt> points)
{
    bool first = true;
    for (auto p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
}

juce::Path rounded (const juce::Path& path) { return path.createPathWithRoundedCorners (16.0f); }

// Maps x to 100 - x: the bend of LP near x = 70 comes out near x = 30 for HP. HI is made from LO
// in the same way.
juce::Path mirroredAndRounded (juce::Path path)
{
    path.applyTransform (juce::AffineTransform (-1.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f));
    return rounded (path);
}
} // namespace

juce::Path QxCLAF_FilterModeButton::createIcon (const juce::String& text)
{
    juce::Path p;
    if (text == "LP" || text == "HP")
    {
        addPolyline (p, { { 0, 20 }, { 70, 20 }, { 100, 100 } });
        return text == "LP" ? rounded (p) : mirroredAndRounded (rounded (p));
    }
    if (text == "LO" || text == "HI")
    {
        // Two open lines that meet at (60, 50), from where a single line runs on to the right
        // edge.
        addPolyline (p, { { 0, 10 }, { 30, 10 }, { 60, 50 } });
        addPolyline (p, { { 0, 90 }, { 30, 90 }, { 60, 50 }, { 100, 50 } });
        return text == "LO" ? rounded (p) : mirroredAndRounded (rounded (p));
    }
    if (text == "BP")
        addPolyline (p, { { 0, 100 }, { 30, 15 }, { 70, 15 }, { 100, 100 } });
    else if (text == "NOTCH")
        addPolyline (p, { { 0, 0 }, { 20, 0 }, { 40, 100 }, { 60, 100 }, { 80, 0 }, { 100, 0 } });
    else if (text == "BELL")
    {
        addPolyline (p, { { 0, 50 }, { 25, 50 }, { 40, 10 }, { 60, 10 }, { 75, 50 } });
        addPolyline (p, { { 25, 50 }, { 40, 90 }, { 60, 90 }, { 75, 50 }, { 100, 50 } });
    }
    else
        return p;
    return rounded (p);
}

QxCLAF_FilterModeButton::QxCLAF_FilterModeButton()
{
    // This list has to name the texts createIcon handles: drawButtonText reads the map alone, so a
    // text added only to createIcon would show no icon.
    for (const char* text : { "LP", "BP", "HP", "NOTCH", "LO", "BELL", "HI" })
        icons[text] = createIcon (text);
}

float QxCLAF_FilterModeButton::iconThickness (float height) noexcept
{
    // A height of 26 gives 25 x 0.08 = 2; the lower limit holds up to 13.5 high, the upper from
    // 51.
    return juce::jlimit (1.0f, 4.0f, (height - 1.0f) * 0.08f);
}

void QxCLAF_FilterModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    g.setColour (button.findColour (juce::TextButton::buttonColourId));
    g.fillRect (button.getLocalBounds());
    if (! button.isEnabled() || ! (w > 1.0f && h > 1.0f))
        return;

    juce::Path frame;
    // Inset by half a pixel so that the 1 pixel outline, centred on this edge, stays inside the
    // button.
    frame.addRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 1.0f);
    g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
    if (button.getToggleState())
        g.fillPath (frame);
    if (shouldDrawButtonAsHighlighted)
        g.strokePath (frame, juce::PathStrokeType (1.0f));
}

void QxCLAF_FilterModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;
    // Unlike operator[], find adds no entry to the map for an unknown text.
    const auto icon = icons.find (button.getButtonText());
    if (icon == icons.end())
        return;

    const int w = button.getWidth(), h = button.getHeight();
    // Taken from the height for all four sides: 24 high gives 4.8, cut to 4, which leaves 16 of
    // the height.
    const int inset = (int) (0.2f * (float) h);
    const auto area = qx::shapes::area ((float) inset, (float) inset, (float) (w - 2 * inset), (float) (h - 2 * inset));
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (! button.getToggleState() && button.isMouseOver())
        colour = colour.brighter (0.7f);
    qx::shapes::strokeFitted (g, icon->second, area, iconThickness ((float) h), colour);
}
