/*
 * Paints a modulation depth knob and supplies the look of its value popup. A lit indicator paints
 * its own disc and returns at once. Otherwise an enabled knob with a source gets its disc and
 * depth band, and the outline goes on last, so a knob that is disabled or has no source is an
 * outline alone.
 */
#include "QxCLAF_ModKnob.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

void QxCLAF_ModKnob::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                 const juce::Rectangle<float>& body)
{
    qx::look::drawKnobBubble (g, tip, body);
}

juce::Font QxCLAF_ModKnob::getSliderPopupFont (juce::Slider&)
{
    return qx::look::knobPopupFont();
}

int QxCLAF_ModKnob::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::below;
}

void QxCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                                       float endAngle, juce::Slider& slider)
{
    const int side = juce::jmin (width, height);
    if (side <= 0)
        return;
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    // The largest circle that fits, centred in the given rectangle when that is not square.
    const auto circle = juce::Rectangle<float> ((float) side, (float) side).withCentre (bounds.getCentre());
    const auto inset = circle.reduced (1.0f);

    // The lit blink phase: a bright disc on black, nothing else.
    if (qx::props::getInt (slider, qx::props::indicator, 0) > 0)
    {
        g.setColour (juce::Colours::black);
        g.fillEllipse (circle);
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).brighter (0.7f).withAlpha ((juce::uint8) 0xe6));
        g.fillEllipse (inset);
        return;
    }

    // The fallback "-" makes a knob without the property count as having no source.
    if (qx::props::getText (slider, qx::props::modsrc, "-") != "-" && slider.isEnabled())
    {
        const auto track = slider.findColour (juce::Slider::trackColourId);
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId).darker (0.1f));
        g.fillEllipse (circle);
        g.setColour (track.withAlpha ((juce::uint8) 0x33));
        g.fillEllipse (inset);

        // The depth as a band between r and 1.5 r, from the top.
        const auto centre = bounds.getCentre();
        // With side 100, r is 29.4 and the band reaches out to 44.1, inside the inset disc's
        // radius of 49. The 1.5 passed to addPieSegment is above 1, so its second edge lies
        // outside box.
        const float r = 0.6f * 0.49f * (float) side;
        const auto box = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre);
        const float p = qx::look::drawableProportion (sliderPos);
        // The signed angle from the middle of the travel: p 0.75 over a sweep of 4.8 radians gives
        // 1.2.
        const float d = (p - 0.5f) * (endAngle - startAngle);

        juce::Path band;
        if (qx::props::getInt (slider, qx::props::polindex, 0) != 0)
        {
            if (d != 0.0f)
            {
                // The band spreads 0.8 d to both sides of the top, so d = 2 covers -1.6 to 1.6. A
                // negative d only swaps the two ends and gives the same band, hence the mirroring
                // below to show the sign.
                band.addPieSegment (box, -0.8f * d, 0.8f * d, 1.5f);
                if (slider.getValue() < 0.0)
                    band.applyTransform (juce::AffineTransform::scale (1.0f, -1.0f, centre.x, centre.y));
            }
        }
        else if (p > 0.5f)
        {
            // The band begins 0.1 radian away from the top on the side of its sign. At exactly 0.5
            // no band is added.
            band.addPieSegment (box, 0.1f, d, 1.5f);
        }
        else if (p < 0.5f)
        {
            band.addPieSegment (box, -0.1f, d, 1.5f);
        }

        if (! band.isEmpty())
        {
            g.setColour (track.brighter (0.05f).brighter (0.8f));
            g.fillPath (band);
        }
    }

    g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
    g.drawEllipse (inset, 1.0f);
}
