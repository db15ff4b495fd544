#include "QxCaption.h"

namespace qx::caption
{
juce::Path fitted (const juce::String& text, juce::Rectangle<float> box, const Style& style)
{
    juce::Path path;
    if (text.isEmpty() || ! (box.getWidth() > 0.0f) || ! (box.getHeight() > 0.0f) || ! (style.pointHeight > 0.0f))
        return path;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (style.weight, style.pointHeight), text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          style.justification, juce::jmax (1, style.maxLines), style.minHorizontalScale);
    glyphs.createPath (path);
    return path;
}

void setFitted (juce::DrawablePath& drawable, const juce::String& text, juce::Rectangle<float> box, const Style& style)
{
    drawable.setPath (fitted (text, box, style));
}
} // namespace qx::caption
