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

/** The weight a widget's typeface name asks for, matched case-sensitively: "Thin", "Light" and
    "Regular" give regular; "SemiBold" semiBold; "Bold" and "Black" bold; "Medium", "Numb" and
    every other name (the empty name and the framework's default names included) medium. */
FontWeight weightForName (const juce::String& typefaceName) noexcept;

/** The weight of a font: by its typeface name as above, or, for a font made from one of the
    embedded typefaces (whose name is the family's), by its style. Looks nothing up in the
    framework's typeface cache. */
FontWeight weightOf (const juce::Font& font);
} // namespace qx
