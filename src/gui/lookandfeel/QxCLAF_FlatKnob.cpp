/*
 * Draws a rotary slider as a flat knob with its name below, and styles its popup bubble and value
 * editor. drawRotarySlider first splits the area into margin, knob square and label, then paints
 * from back to front: track, body, pointer, value arc, name. The track, pointer and value arc
 * share one centre and derive their sizes from the square's side, so the knob scales as a whole. A
 * disabled or "----" knob keeps its track, body and pointer but loses the arc.
 */
#include "QxCLAF_FlatKnob.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float gapHalfAngle = 0.08f * pi; // half the gap at the top of a centred knob's track
}

// The bubble and popup font come from the helpers that QxCLAF_Knob uses too, so a change there
// shows on both kinds of knob.
void QxCLAF_FlatKnob::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                  const juce::Rectangle<float>& body)
{
    qx::look::drawKnobBubble (g, tip, body);
}

juce::Font QxCLAF_FlatKnob::getSliderPopupFont (juce::Slider&)
{
    return qx::look::knobPopupFont();
}

int QxCLAF_FlatKnob::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}

void QxCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                                        float endAngle, juce::Slider& slider)
{
    // Layout: a top margin, the name label at the bottom, a small gap, the knob square above it.
    float w = (float) juce::jmax (width - 1, 0), h = (float) juce::jmax (height - 1, 0);
    // The half-pixel offset goes with the one pixel taken off the width and height: it leaves half
    // a pixel free on every side.
    const float x0 = (float) x + 0.5f;
    float y0 = (float) y + 0.5f;
    const float topMargin = 0.04f * h;
    y0 += topMargin;
    h -= topMargin;
    const float labelH = 0.31f * h;
    const juce::Rectangle<float> labelArea (x0, y0 + h - labelH, w, labelH);
    h -= labelH;
    // For a height of 101, h starts at 100: the margin takes 4, the label 29.76 and the gap 1.49,
    // which leaves 64.75 for the knob.
    h -= juce::jmin (h, 0.05f * labelH);

    const float diameter = juce::jmin (w, h), radius = 0.5f * diameter;
    // Without room for a knob nothing is drawn, not even the name. Written as a negation, the test
    // also stops on NaN.
    if (! (diameter > 0.0f))
        return;
    const juce::Point<float> centre (x0 + 0.5f * w, y0 + radius);
    const juce::Rectangle<float> square (centre.x - radius, y0, diameter, diameter);
    // The arcs are stroked along the square's inscribed circle, so half the thickness lies outside
    // it: 3.24 at a diameter of 64.75, which the top margin of 4 takes up.
    const float thickness = 0.1f * diameter;

    const bool enabled = slider.isEnabled();
    const bool active = enabled && slider.getName() != qx::look::noChoiceText;
    const bool hovered = enabled && slider.isMouseOverOrDragging();
    const bool fromCentre = qx::props::getInt (slider, qx::props::center, 0) == 1;
    const float p = qx::look::drawableProportion (sliderPos);
    // Angles run clockwise from the top: with a range of 1.3 pi to 2.7 pi, p = 0.5 gives 2 pi,
    // straight up.
    const float angle = startAngle + p * (endAngle - startAngle);
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Track, at fixed angles whatever the slider's rotary range.
    juce::Path track;
    if (fromCentre)
    {
        // The two arcs stop 0.06 pi short of the top on either side; the rounded stroke ends reach
        // a little into that gap.
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 1.3f * pi, 1.94f * pi, true);
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 2.06f * pi, 2.7f * pi, true);
    }
    else
    {
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 1.3f * pi, 2.7f * pi, true);
    }
    g.setColour (juce::Colour (0xff404040));
    g.strokePath (track, stroke);

    // Body, lightened by the hover fade, with a thin inner ring.
    const auto disc = square.reduced (2.0f * thickness);
    g.setColour (juce::Colour (0xff404040));
    g.fillEllipse (disc);
    // The limit matters for the cast below: a fade of 1.2 would give 306, which wraps round to an
    // alpha of 50.
    const float fade = juce::jlimit (0.0f, 1.0f, qx::props::getFloat (slider, qx::props::fade, 0.0f));
    g.setColour (juce::Colour (0xffc0c0c0).withAlpha ((juce::uint8) juce::roundToInt (fade * 255.0f)));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff101010));
    g.drawEllipse (disc.reduced (0.18f * disc.getWidth()), 1.0f);

    // Pointer.
    juce::Path pointer;
    // Built upright around the origin, from 0.35 to 0.65 of the radius above it, so the rotation
    // has to come before the move to the centre.
    pointer.addRoundedRectangle (-0.5f, -0.65f * radius, 1.0f, 0.3f * radius, 2.0f);
    g.setColour (juce::Colour (hovered ? 0xff404040 : 0xff101010));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));

    // Value arc.
    if (active)
    {
        juce::Path arc;
        if (fromCentre)
        {
            // The signed turn away from the middle, used directly as an angle from the top, so it
            // fits a rotary range symmetric about the top. Over a range of 1.4 pi, p = 0.75 gives
            // 0.35 pi and an arc from 0.08 pi to there; p within about 0.057 of the middle leaves
            // the arc empty.
            const float d = (p - 0.5f) * (endAngle - startAngle);
            if (d > gapHalfAngle)
                arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, gapHalfAngle, d, true);
            else if (d < -gapHalfAngle)
                arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -gapHalfAngle, d, true);
        }
        else
        {
            // Starts at the slider's own start angle, while the track is fixed, so the two line up
            // only for a range that starts at 1.3 pi.
            arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, angle, true);
        }
        g.setColour (juce::Colour (0xffdddddd));
        g.strokePath (arc, stroke);
    }

    // Name.
    auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    // The alpha is forced to full so that the darkened name stays opaque whatever the text
    // colour's alpha.
    if (! active)
        textColour = textColour.darker (0.9f).withAlpha ((juce::uint8) 0xff);
    drawTxt (g, slider.getName(), "Medium", labelArea, 10.0f, textColour, juce::Justification::centred, 1.0f);
}

void QxCLAF_FlatKnob::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The knob's value editor: its own background and outline, then the text as every label.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto outline = label.findColour (juce::Label::outlineColourId);
    if (! outline.isTransparent())
    {
        g.setColour (outline);
        g.drawRect (label.getLocalBounds());
    }
    // Has to come last, as the fill above would cover the text.
    QxCLAF_Base::drawLabel (g, label);
}
