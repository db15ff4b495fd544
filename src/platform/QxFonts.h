#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qx
{
/** The four embedded Arimo weights. */
enum class FontWeight
{
    regular,
    medium,
    semiBold,
    bold
};

/** The embedded typeface of a weight; created once, on first use (message thread). */
juce::Typeface::Ptr typeface (FontWeight weight);

/** A font of the embedded typeface at a point height (in place of JUCE 8's FontOptions). */
juce::Font font (FontWeight weight, float pointHeight);
} // namespace qx
