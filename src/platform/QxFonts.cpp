#include "QxFonts.h"

#include "QxFontData.h"

namespace qx
{
juce::Typeface::Ptr typeface (FontWeight weight)
{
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
} // namespace qx
