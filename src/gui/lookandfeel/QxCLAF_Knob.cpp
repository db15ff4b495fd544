/*
 * Paints only the moving part of a knob, a pointer turned to the slider's value, and an optional
 * tick at the top centre. drawRotarySlider ignores the rectangle it is given and measures the
 * slider itself. The popup bubble and its font come from shared helpers.
 */
#include "QxCLAF_Knob.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

void QxCLAF_Knob::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    qx::look::drawKnobBubble (g, tip, body);
}

juce::Font QxCLAF_Knob::getSliderPopupFont (juce::Slider&)
{
    return qx::look::knobPopupFont();
}

int QxCLAF_Knob::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}

void QxCLAF_Knob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float startAngle, float endAngle,
                                    juce::Slider& slider)
{
    // The knob group draws the rest of the knob; 12 pixels at the bottom belong to it.
    const float w = (float) slider.getWidth(), h = (float) juce::jmax (slider.getHeight() - 12, 0);
    const float size = juce::jmin (w, h);
    if (! (size > 0.0f) || ! slider.isEnabled() || slider.getName() == qx::look::noChoiceText)
        return;

    // The tick is 1 wide and 4 high, centred on the width, and marks the top of the knob.
    if (qx::props::getInt (slider, qx::props::cent, 0) != 0)
    {
        g.setColour (juce::Colour (0xffcccccc));
        g.fillRect (juce::Rectangle<float> (0.5f * w - 0.5f, 0.0f, 1.0f, 4.0f));
    }

    // With 60 x 72 pixels, size is 60 and u is 28.2: the pointer runs from 3.1 to 18.3 pixels out
    // from the centre.
    const float u = 0.47f * size;
    const float angle = startAngle + qx::look::drawableProportion (sliderPos) * (endAngle - startAngle);
    juce::Path pointer;
    pointer.addRoundedRectangle (-0.14f * u, -0.65f * u, 0.28f * u, 0.54f * u, 2.0f);
    // The shape is built pointing up from the origin, so it is turned first and then moved to the
    // centre.
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (0.5f * w, 0.5f * h));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (pointer);
    g.setColour (juce::Colour (0xff101010));
    g.strokePath (pointer, juce::PathStrokeType (1.0f));
}
