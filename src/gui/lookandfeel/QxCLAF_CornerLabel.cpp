#include "QxCLAF_CornerLabel.h"

#include "QxIcons.h"

void QxCLAF_CornerLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    // The strip of 21 % at the top stays free, so that the grip sits low, by the window's corner.
    // The artwork's dots already fill the lower-right half of its box, pointing at that corner,
    // so it is drawn as it stands, not turned.
    qx::icons::drawIcon (g, qx::icons::cornerSvgData, { 0.0f, 0.21f * h, w, 0.79f * h }, label.findColour (juce::Label::textColourId));
}
