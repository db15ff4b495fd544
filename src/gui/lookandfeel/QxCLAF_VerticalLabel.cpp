/*
 * Draws label text turned to read upwards. The text is first laid out horizontally as glyphs,
 * converted to a path, then rotated about the label's centre and filled in the colour QxCLAF_Label
 * supplies.
 */
#include "QxCLAF_VerticalLabel.h"

#include <cmath>

#include "QxCLAF_Label.h"
#include "QxLafProps.h"

juce::Font QxCLAF_VerticalLabel::fontFor (const juce::Label& label)
{
    // Bold is carried by the typeface name: the embedded weights have no synthetic bold.
    const auto weight = qx::weightForName (qx::props::getText (label, qx::props::fontface, "SemiBold"));
    // The width sets the size because, once turned, the letters' height runs across the label.
    const float height = qx::props::getFloat (label, qx::props::fontsize, 0.6f) * (float) label.getWidth();
    return juce::Font (qx::typeface (weight)).withHeight (juce::jmax (0.0f, height));
}

void QxCLAF_VerticalLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (label.isBeingEdited())
        return;
    const auto text = label.getText();
    const auto font = fontFor (label);
    const float w = juce::jmax (0.0f, (float) label.getWidth() - 1.0f), h = juce::jmax (0.0f, (float) label.getHeight() - 1.0f);
    if (text.isEmpty() || ! (font.getHeight() > 0.0f) || ! (w > 0.0f && h > 0.0f))
        return;

    juce::GlyphArrangement glyphs;
    // The wide box shares its centre with the rotation below, so the text stays centred after the
    // turn. With w = 20 it runs from -89.5 to 110.5, whose middle is 10.5, equal to 0.5 + 0.5 * w.
    glyphs.addFittedText (font, text, 0.5f - 4.5f * w, 0.5f, 10.0f * w, h, label.getJustificationType(), 1, 0.01f);
    juce::Path path;
    glyphs.createPath (path);
    path.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 0.5f + 0.5f * w, 0.5f + 0.5f * h));
    g.setColour (QxCLAF_Label::textColourFor (label));
    g.fillPath (path);
}
