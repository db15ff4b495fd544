/*
 * Turns text into glyph outlines fitted to a box, and finds the point height at which its widest
 * line fits a width.
 */
#include "QxCaption.h"

namespace qx::caption
{
juce::Path fitted (const juce::String& text, juce::Rectangle<float> box, const Style& style)
{
    juce::Path path;
    // The negated comparisons also reject NaN, which a test for <= 0 would let through.
    if (text.isEmpty() || ! (box.getWidth() > 0.0f) || ! (box.getHeight() > 0.0f) || ! (style.pointHeight > 0.0f))
        return path;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (style.weight, style.pointHeight), text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          style.justification, juce::jmax (1, style.maxLines), style.minHorizontalScale);
    glyphs.createPath (path);
    return path;
}

float heightToFit (const juce::String& text, FontWeight weight, float width, float maxPointHeight, float minPointHeight)
{
    const float top = juce::jmax (maxPointHeight, minPointHeight);
    if (! (width > 0.0f) || top <= 0.0f)
        return juce::jmax (0.0f, minPointHeight);
    const auto font = qx::font (weight, top);
    float widest = 0.0f;
    for (const auto& line : juce::StringArray::fromLines (text))
        widest = juce::jmax (widest, font.getStringWidthFloat (line));
    if (widest <= width)
        return top;
    return juce::jlimit (juce::jmax (0.0f, minPointHeight), top, top * width / widest);
}

void setFitted (juce::DrawablePath& drawable, const juce::String& text, juce::Rectangle<float> box, const Style& style)
{
    drawable.setPath (fitted (text, box, style));
}
} // namespace qx::caption
