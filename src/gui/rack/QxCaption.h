#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/QxFonts.h"

/** Texts of the unit panels drawn as glyph outlines: a label or title is laid out once per
    layout with the framework's fitted-text layout in an embedded font, and the outlines are held
    by a DrawablePath child, so repainting draws a cached path. Message thread only. */
namespace qx::caption
{
/** How a caption is laid out in its box. */
struct Style
{
    FontWeight weight = FontWeight::regular;
    float pointHeight = 12.0f;
    juce::Justification justification = juce::Justification::centred;
    int maxLines = 1;
    float minHorizontalScale = 0.8f; // squeezed to no less than this, then cut
};

/** The outlines of a text fitted into a box (an empty path for an empty text or a box with no
    area). */
juce::Path fitted (const juce::String& text, juce::Rectangle<float> box, const Style& style);

/** The largest point height, from minPointHeight to maxPointHeight, at which every line of a
    text (lines split at "\n") is no wider than width; minPointHeight when none is. */
float heightToFit (const juce::String& text, FontWeight weight, float width, float maxPointHeight, float minPointHeight);

/** Gives a drawable the outlines of a text fitted into a box. */
void setFitted (juce::DrawablePath& drawable, const juce::String& text, juce::Rectangle<float> box, const Style& style);
} // namespace qx::caption
