/*
 * Gives button painting code its shapes, sizes and colours. The size functions read a property of
 * the component, with the caller's fallback, and hold the result to a limit; the colour functions
 * use integer arithmetic and leave alpha alone. No state is kept between calls.
 */
#include "QxButtonLookHelpers.h"

#include <cmath>

#include "QxLookHelpers.h"

namespace qx::buttonlook
{
bool hasArea (const juce::Component& c) noexcept
{
    return c.getWidth() > 0 && c.getHeight() > 0;
}

bool isNoChoice (const juce::Button& b)
{
    return b.getButtonText() == qx::look::noChoiceText;
}

qx::props::Corners cornersOfConnectedEdges (const juce::Button& b) noexcept
{
    const bool left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
    const bool top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();
    // A corner is round only if neither of its two edges is connected: a button joined on the left
    // alone keeps both right corners round.
    return { ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom) };
}

juce::Path plate (juce::Rectangle<float> area, float corner, qx::props::Corners corners)
{
    juce::Path path;
    if (! qx::look::isFinite (area) || area.isEmpty())
        return path;
    // A corner size that is zero, negative or not finite still gives a plate, with square corners;
    // only an unusable area gives an empty path.
    if (! (corner > 0.0f) || ! std::isfinite (corner)
        || ! (corners.topLeft || corners.topRight || corners.bottomLeft || corners.bottomRight))
    {
        path.addRectangle (area);
        return path;
    }
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, corners.topLeft,
                              corners.topRight, corners.bottomLeft, corners.bottomRight);
    return path;
}

juce::Rectangle<float> insetBounds (const juce::Component& c, float inset) noexcept
{
    const float w = (float) c.getWidth(), h = (float) c.getHeight();
    // An inset larger than half the size gives a zero extent, not a negative one: width 10 with
    // inset 6 becomes 0.
    return { inset, inset, juce::jmax (0.0f, w - 2.0f * inset), juce::jmax (0.0f, h - 2.0f * inset) };
}

float cornerSize (const juce::Component& c, float fallback)
{
    return juce::jmax (0.0f, qx::props::getFloat (c, qx::props::cnr, fallback));
}

float textSize (const juce::Component& c, float fallback)
{
    return juce::jmin (maxTextSize, qx::props::getFloat (c, qx::props::fnth, fallback));
}

float iconScale (const juce::Component& c, float fallback)
{
    return juce::jlimit (0.0f, maxIconScale, qx::props::getFloat (c, qx::props::scale, fallback));
}

juce::Colour scaledRgb (juce::Colour colour, int numerator, int denominator) noexcept
{
    jassert (numerator >= 0 && denominator > numerator);
    // The product is formed before the division, which cuts: 200 at 5/7 is 1000 / 7, so 142.
    const auto scale = [=] (juce::uint8 c) { return (juce::uint8) ((int) c * numerator / denominator); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

juce::Colour towardsWhite (juce::Colour colour, int numerator, int denominator) noexcept
{
    jassert (numerator >= 0 && denominator > numerator);
    // 255 - (255 - c) * k with k = 1 - n / d; the integer part of that is 255 - ceil ((255 - c) * k).
    const int keep = denominator - numerator;
    const auto lift = [=] (juce::uint8 c) {
        const int distance = 255 - (int) c;
        // Adding denominator - 1 rounds the distance up, so the channel is cut down: 101 at 1/5
        // has distance 154, 616 / 5 rounds up to 124, and the result is 131 (131.8 cut).
        return (juce::uint8) (255 - (distance * keep + denominator - 1) / denominator);
    };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}
} // namespace qx::buttonlook
