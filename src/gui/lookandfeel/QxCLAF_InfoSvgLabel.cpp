/*
 * Draws one icon in place of a label's text, its box held to size 0 when the label is under 2
 * pixels.
 */
#include "QxCLAF_InfoSvgLabel.h"

#include "QxIcons.h"

void QxCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    qx::icons::drawIcon (g, qx::icons::infoSvgData, { 1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f) },
                         label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xe6));
}
