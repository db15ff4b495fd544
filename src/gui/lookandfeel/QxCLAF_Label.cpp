/*
 * Draws a label's text through drawTxt, with typeface and size read from the label's properties.
 * The colour and text steps are static, so another look can reuse them with a text of its own.
 */
#include "QxCLAF_Label.h"

#include "QxLafProps.h"

juce::Colour QxCLAF_Label::textColourFor (const juce::Label& label)
{
    // withAlpha replaces the colour's own alpha.
    return label.findColour (juce::Label::textColourId).withAlpha (label.isEnabled() ? 1.0f : 0.38f);
}

void QxCLAF_Label::drawLabelText (juce::Graphics& g, const juce::Label& label, const juce::String& text)
{
    drawTxt (g, text, qx::props::getText (label, qx::props::fontface, "Medium"), label.getLocalBounds().toFloat(),
             qx::props::getFloat (label, qx::props::fnth, 14.0f), textColourFor (label), label.getJustificationType(), 1.0f);
}

void QxCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (label.isBeingEdited())
        return;
    drawLabelText (g, label, label.getText());
}
