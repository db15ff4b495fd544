#include "RoutingPath.h"

#include <cmath>

#include "platform/QxFonts.h"

RoutingPath::RoutingPath()
{
    setInterceptsMouseClicks (false, false);
    lines.setFill (juce::Colour (linesColour));
    captions.setFill (juce::Colour (captionColour));
    addAndMakeVisible (lines);
    addAndMakeVisible (captions);
}

RoutingPath::~RoutingPath() = default;

void RoutingPath::resized()
{
    juce::Path shape, text;
    const float w = (float) getWidth(), h = (float) getHeight();
    if (routingMode == 2 && w > 0.0f && h > 0.0f)
    {
        // Side column s on the left, m on the right; the boxes fill the middle column between.
        // Lines and box edges sit on whole pixels so that they stay crisp at the base size.
        const float s = juce::jmin (0.32f * w, w);
        const float m = juce::jmin (w - s, s);
        const float inX = std::round (0.5f * s - 0.5f), outX = std::round (w - 0.5f * m - 0.5f);
        const float midY = std::round (0.5f * h - 0.5f);
        const float topY = std::round (h / 6.0f - 0.5f), bottomY = std::round (5.0f * h / 6.0f - 0.5f);

        // One-pixel lines as thin rectangles: the through line, the top and bottom branches and
        // the two vertical splits.
        shape.addRectangle (0.0f, midY, w, 1.0f);
        shape.addRectangle (inX, topY, outX + 1.0f - inX, 1.0f);
        shape.addRectangle (inX, bottomY, outX + 1.0f - inX, 1.0f);
        shape.addRectangle (inX, topY, 1.0f, bottomY - topY);
        shape.addRectangle (outX, topY, 1.0f, bottomY - topY);

        // Input and output nodes, 9 across, centred on the through line.
        shape.addEllipse (inX - 4.0f, midY - 4.0f, 9.0f, 9.0f);
        shape.addEllipse (outX - 4.0f, midY - 4.0f, 9.0f, 9.0f);

        // The three lanes, top to bottom.
        juce::GlyphArrangement glyphs;
        const auto font = qx::font (qx::FontWeight::semiBold, 13.0f);
        const char* names[] = { "HIGH", "MID", "LOW" };
        const float middleW = juce::jmax (0.0f, w - m - s);
        float top = 0.0f;
        for (int row = 0; row < 3; ++row)
        {
            const float rowH = juce::jmin (h / 3.0f, h - top);
            const float boxTop = std::round (top + 4.0f), boxBottom = std::round (top + rowH - 4.0f);
            shape.addRectangle (std::round (s), boxTop, std::round (s + middleW) - std::round (s), juce::jmax (0.0f, boxBottom - boxTop));
            glyphs.addFittedText (font, names[row], s, top, middleW, rowH, juce::Justification::centred, 1, 1.0f);
            top += rowH;
        }
        glyphs.createPath (text);
    }
    lines.setPath (shape);
    captions.setPath (text);
}
