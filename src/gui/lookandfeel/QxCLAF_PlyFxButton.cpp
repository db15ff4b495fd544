/*
 * Paints a button as a plain plate with a preview shape fitted into it. The button's properties
 * choose the shape, whose path comes from the shared data objects the look holds.
 */
#include "QxCLAF_PlyFxButton.h"

#include "QxLafProps.h"
#include "QxShapeDrawing.h"

void QxCLAF_PlyFxButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                               bool shouldDrawButtonAsDown)
{
    const bool lit = button.getToggleState() || shouldDrawButtonAsDown;
    // One pixel less in each direction, starting at 0.5, leaves half a pixel free on every side.
    const float w = juce::jmax ((float) button.getWidth() - 1.0f, 0.0f), h = juce::jmax ((float) button.getHeight() - 1.0f, 0.0f);
    g.setColour (button.findColour (lit ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, w, h));

    // Without a matching shape the plate painted above stays as the whole picture.
    const auto choice = qx::shapes::choiceForButton (qx::props::getInt (button, qx::props::typ, 0), qx::props::getInt (button, qx::props::wave, 0));
    if (! choice)
        return;
    qx::shapes::strokeFitted (g, qx::shapes::pathOf (*waves, *curves, *dirs, choice->family, choice->index),
                              qx::shapes::area (0.5f, 0.5f + choice->inset, w, h - 2.0f * choice->inset), choice->stroke,
                              button.findColour (lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}

// The empty override replaces the inherited text drawing, so no caption covers the shape.
void QxCLAF_PlyFxButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
