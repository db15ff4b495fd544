/*
 * Draws two wave shapes side by side and swaps their bright and dim colours with the toggle state.
 */
#include "QxCLAF_WaveButton.h"

#include "QxShapeDrawing.h"

void QxCLAF_WaveButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const juce::Colour bright (0xffeeeeee), dim (0xff404040);
    const bool secondSelected = button.getToggleState();
    // Each half keeps a margin of 4 pixels: on a button 100 wide the shapes occupy x from 4 to 46
    // and from 54 to 96.
    qx::shapes::strokeFitted (g, waves->paths[(size_t) firstShape], qx::shapes::area (4.0f, 4.0f, 0.5f * w - 8.0f, h - 8.0f), 1.0f,
                              secondSelected ? dim : bright);
    qx::shapes::strokeFitted (g, waves->paths[(size_t) secondShape], qx::shapes::area (0.5f * w + 4.0f, 4.0f, 0.5f * w - 8.0f, h - 8.0f),
                              1.0f, secondSelected ? bright : dim);
}

void QxCLAF_WaveButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
