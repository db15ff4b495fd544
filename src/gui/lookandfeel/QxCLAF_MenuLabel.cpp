#include "QxCLAF_MenuLabel.h"

#include "platform/QxFonts.h"

void QxCLAF_MenuLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    const juce::Rectangle<float> inner (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    if (inner.isEmpty())
        return;
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (inner, 3.0f);

    // One line: a line break in a preset name must not start a second one.
    auto text = label.getText();
    if (text.containsAnyOf ("\r\n"))
        text = text.replaceCharacters ("\r\n", "  ");
    if (text.isEmpty())
        return;

    // Medium whatever the style flags: the face is chosen by its name alone.
    const auto font = juce::Font (qx::typeface (qx::FontWeight::medium)).withHeight (0.9f * inner.getHeight());
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, inner.getX(), inner.getY(), (float) juce::roundToInt (inner.getWidth()),
                          (float) juce::roundToInt (inner.getHeight()), label.getJustificationType(), 1, 0.5f);
    g.setColour (label.findColour (juce::Label::textColourId));
    glyphs.draw (g);
}
