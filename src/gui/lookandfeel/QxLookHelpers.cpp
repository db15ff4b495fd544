/*
 * Turns slider state into values a look can draw, and draws the knobs' value bubble. Values that
 * are not finite are sorted out before any clamping, because NaN fails both comparisons of jlimit
 * and would come through unchanged.
 */
#include "QxLookHelpers.h"

#include <cmath>

#include "platform/QxFonts.h"

namespace qx::look
{
float drawableProportion (double proportion) noexcept
{
    if (! std::isfinite (proportion))
        return 0.0f;
    return (float) juce::jlimit (0.0, 1.0, proportion);
}

float proportionOfValue (juce::Slider& slider)
{
    const double value = slider.getValue();
    // Written as a negated "greater than" so that a NaN limit is caught along with an empty range.
    if (! std::isfinite (value) || ! (slider.getMaximum() > slider.getMinimum()))
        return 0.0f;
    const double clamped = juce::jlimit (slider.getMinimum(), slider.getMaximum(), value);
    return drawableProportion (slider.valueToProportionOfLength (clamped));
}

double valueInRange (const juce::Slider& slider)
{
    const double low = slider.getMinimum(), high = slider.getMaximum();
    const double value = slider.getValue();
    // Equal limits pass here and the clamp then gives that one value.
    if (! std::isfinite (value) || ! (high >= low))
        return low;
    return juce::jlimit (low, high, value);
}

void drawKnobBubble (juce::Graphics& g, const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const juce::Rectangle<float> tipArea (tip.x, tip.y, 1.0f, 1.0f);
    juce::Path path;
    // The permitted area spans body and tip. An empty body is left out of the union, as its
    // position would still stretch the area.
    path.addBubble (body, body.isEmpty() ? tipArea : body.getUnion (tipArea), tip, 0.0f, 5.0f);
    g.setColour (juce::Colour (0xff101010));
    g.fillPath (path);
    g.setColour (juce::Colour (0xff909090));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font knobPopupFont()
{
    return juce::Font (qx::typeface (qx::FontWeight::medium)).withHeight (14.0f);
}

bool isFinite (juce::Rectangle<float> r) noexcept
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
}
} // namespace qx::look
