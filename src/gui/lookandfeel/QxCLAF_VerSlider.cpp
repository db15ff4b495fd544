/*
 * Draws a linear slider as three layers: the full track, the value line from the track's start to
 * the thumb, and the thumb disc over both. isHorizontal picks the axis once, and the start, end,
 * limits and thumb position all follow from it. The bubble methods hand the popup's look to shared
 * helpers and place it below the slider.
 */
#include "QxCLAF_VerSlider.h"

#include <cmath>

#include "QxLookHelpers.h"

bool QxCLAF_VerSlider::isHorizontal (juce::Slider::SliderStyle style) noexcept
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar || style == juce::Slider::TwoValueHorizontal
           || style == juce::Slider::ThreeValueHorizontal;
}

void QxCLAF_VerSlider::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    qx::look::drawKnobBubble (g, tip, body);
}

juce::Font QxCLAF_VerSlider::getSliderPopupFont (juce::Slider&)
{
    return qx::look::knobPopupFont();
}

int QxCLAF_VerSlider::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}

void QxCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool horizontal = isHorizontal (style);
    const float left = (float) x, top = (float) y, w = (float) width, h = (float) height;
    // The start is the minimum end: the left edge, or the bottom edge for a vertical slider,
    // because y grows downwards.
    const juce::Point<float> start = horizontal ? juce::Point<float> (left, top + 0.5f * h) : juce::Point<float> (left + 0.5f * w, top + h);
    const juce::Point<float> end = horizontal ? juce::Point<float> (left + w, top + 0.5f * h) : juce::Point<float> (left + 0.5f * w, top);
    // A slider 20 across gets a track 5 thick; from 24 upwards the thickness stays at 6.
    const float thickness = juce::jmin (0.25f * (horizontal ? h : w), 6.0f);
    // Written as a negation so that NaN stops here as well as zero and negative sizes.
    if (! (thickness > 0.0f))
        return;
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.startNewSubPath (start);
    track.lineTo (end);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (track, stroke);

    if (! slider.isEnabled())
        return;

    // A position that is not a number stands at the track's start (the range minimum); one beyond
    // the track is held to it.
    const float lo = horizontal ? left : top, hi = horizontal ? left + w : top + h;
    // jlimit cannot repair a NaN, hence the finite test first. For a vertical slider the fallback
    // is hi, the bottom edge, where the value line starts; the line then has no length.
    const float p = std::isfinite (sliderPos) ? juce::jlimit (lo, hi, sliderPos) : (horizontal ? lo : hi);
    const juce::Point<float> thumb = horizontal ? juce::Point<float> (p, top + 0.5f * h) : juce::Point<float> (left + 0.5f * w, p);

    juce::Path value;
    value.startNewSubPath (start);
    value.lineTo (thumb);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (value, stroke);

    auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    if (slider.isMouseOverOrDragging())
        thumbColour = thumbColour.brighter (0.5f);
    // The disc is centred on the position, so at either end of the track it reaches 6.5 pixels
    // past it. The given rectangle needs that much room around it for the thumb to show whole.
    const auto disc = juce::Rectangle<float> (13.0f, 13.0f).withCentre (thumb);
    g.setColour (thumbColour);
    g.fillEllipse (disc);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.drawEllipse (disc, 0.5f);
}
