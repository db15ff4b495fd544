/*
 * Draws a label's text as a single drawTxt call with a fixed weight and size, independent of the
 * font getLabelFont reports.
 */
#include "QxCLAF_TooltipLabel.h"

void QxCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawTxt (g, label.getText(), "Regular", label.getLocalBounds().toFloat(), 13.0f, label.findColour (juce::Label::textColourId),
             label.getJustificationType(), 1.0f);
}

juce::Font QxCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
