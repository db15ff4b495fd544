/*
 * Loads the four embedded typefaces once and maps between weights, fonts and typeface names. font
 * builds on typeface, while weightOf compares a font with the embedded faces before falling back
 * to weightForName, so both routes end in one of the same four weights.
 */
#include "QxFonts.h"

#include "QxFontData.h"

namespace qx
{
juce::Typeface::Ptr typeface (FontWeight weight)
{
    // The order must follow FontWeight, whose numeric value is the index used below.
    static const juce::Typeface::Ptr faces[] = {
        juce::Typeface::createSystemTypefaceFor (QxFontData::Arimo_400Regular_ttf, (size_t) QxFontData::Arimo_400Regular_ttfSize),
        juce::Typeface::createSystemTypefaceFor (QxFontData::Arimo_500Medium_ttf, (size_t) QxFontData::Arimo_500Medium_ttfSize),
        juce::Typeface::createSystemTypefaceFor (QxFontData::Arimo_600SemiBold_ttf, (size_t) QxFontData::Arimo_600SemiBold_ttfSize),
        juce::Typeface::createSystemTypefaceFor (QxFontData::Arimo_700Bold_ttf, (size_t) QxFontData::Arimo_700Bold_ttfSize),
    };
    return faces[juce::jlimit (0, 3, (int) weight)];
}

juce::Font font (FontWeight weight, float pointHeight)
{
    return juce::Font (typeface (weight)).withPointHeight (pointHeight);
}

FontWeight weightForName (const juce::String& name) noexcept
{
    if (name == "Thin" || name == "Light" || name == "Regular")
        return FontWeight::regular;
    if (name == "SemiBold")
        return FontWeight::semiBold;
    if (name == "Bold" || name == "Black")
        return FontWeight::bold;
    return FontWeight::medium; // "Medium", "Numb" and anything else
}

FontWeight weightOf (const juce::Font& f)
{
    const auto& name = f.getTypefaceName();
    // The empty-name test comes first, so a nameless font goes straight to weightForName and gets
    // medium without loading the faces.
    if (name.isNotEmpty() && name == typeface (FontWeight::regular)->getName())
    {
        // Made from an embedded typeface: its style names the weight.
        const auto& style = f.getTypefaceStyle();
        for (auto weight : { FontWeight::regular, FontWeight::medium, FontWeight::semiBold, FontWeight::bold })
            if (style == typeface (weight)->getStyle())
                return weight;
        // A style that matches none of the four gets the same fallback as an unknown name.
        return FontWeight::medium;
    }
    return weightForName (name);
}
} // namespace qx
