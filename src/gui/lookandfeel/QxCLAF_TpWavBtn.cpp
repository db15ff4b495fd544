/*
 * Draws a wave-choice button in one pass, layering the hover outline, the lit fill and then the
 * wave shape taken from the shared QxStepWaveData. The text pass is empty because the button's
 * text serves as an index, not as a caption.
 */
#include "QxCLAF_TpWavBtn.h"

#include "QxShapeDrawing.h"

void QxCLAF_TpWavBtn::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool shouldDrawButtonAsDown)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    if (! button.isEnabled() || ! (w > 0.0f && h > 0.0f))
        return;

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    juce::Path frame;
    frame.addRoundedRectangle (qx::shapes::area (0.5f, 0.5f, w - 1.0f, h - 1.0f), 1.0f);
    if (button.isMouseOver())
    {
        g.setColour (on);
        g.strokePath (frame, juce::PathStrokeType (1.0f));
    }
    const bool lit = button.getToggleState() || shouldDrawButtonAsDown;
    if (lit)
    {
        g.setColour (on);
        g.fillPath (frame);
    }

    // The range check must come before the cast to size_t, since a negative index would turn into
    // a huge one. Returning here leaves the frame already drawn.
    const int index = qx::shapes::textAsInt (button.getButtonText());
    if (index < 0 || index >= (int) waves->paths.size())
        return;
    qx::shapes::strokeFitted (g, waves->paths[(size_t) index], qx::shapes::area (0.0f, 0.13f * h, w, 0.74f * h), 1.0f,
                              button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}

void QxCLAF_TpWavBtn::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
