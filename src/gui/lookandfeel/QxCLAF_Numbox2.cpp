/*
 * Paints a rotary slider as a flat box that fills the whole bounds, with a value bar and a centred
 * text of fixed size. Bar and text are worked out from the slider, not from the position and
 * angles passed in. Background and optional outline come first and are all that a disabled slider
 * shows; the hover frame goes over everything else.
 */
#include "QxCLAF_Numbox2.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

void QxCLAF_Numbox2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const float w = (float) slider.getWidth(), h = (float) slider.getHeight();
    if (! (w > 0.0f && h > 0.0f))
        return;
    const float innerW = juce::jmax (w - 2.0f, 0.0f), innerH = juce::jmax (h - 2.0f, 0.0f);
    const juce::Rectangle<float> box (0.0f, 0.0f, w, h);

    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (box);
    if (qx::props::getInt (slider, qx::props::outline, 0) == 1)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
        g.drawRect (box, 1.0f);
    }
    if (! slider.isEnabled())
        return;

    const float p = qx::look::proportionOfValue (slider);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);
    if (! (qx::props::getNumber (slider, qx::props::biflag, 0.0) > 0.0))
    {
        // With w 82 and p 0.5, innerW is 80 and the bar runs from 1 to 41, with its end mark from
        // 40 to 41.
        const float b = p * innerW, mark = juce::jmin (b, 1.0f);
        // The alpha 0x66 (0.4) replaces the thumb colour's own, while the centred bars below keep
        // theirs.
        g.setColour (thumb.withAlpha ((juce::uint8) 0x66));
        g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, b, innerH));
        g.setColour (thumb.brighter (0.4f).withAlpha ((juce::uint8) 0xb2));
        g.drawRect (juce::Rectangle<float> (1.0f + b - mark, 1.0f, mark, innerH), 1.0f);
    }
    else
    {
        // The middle of the inner strip: with w 82 it runs from 1 to 81 and x0 is 41. A p of 0.25
        // then gives b 20 and a bar from 21 to 41.
        const float x0 = 0.5f * w, top = 1.0f;
        if (p > 0.5f)
        {
            const float b = (p - 0.5f) * innerW, mark = juce::jmin (b, 1.0f);
            g.setColour (thumb);
            g.fillRect (juce::Rectangle<float> (x0, top, b, innerH));
            g.setColour (thumb.withAlpha ((juce::uint8) 0x80));
            g.drawRect (juce::Rectangle<float> (x0 + b - mark, top, mark, innerH), 1.0f);
        }
        else if (p < 0.5f)
        {
            const float b = (0.5f - p) * innerW, mark = juce::jmin (b, 1.0f);
            g.setColour (thumb);
            g.fillRect (juce::Rectangle<float> (x0 - b, top, b, innerH));
            g.setColour (thumb.withAlpha ((juce::uint8) 0x80));
            g.drawRect (juce::Rectangle<float> (x0 - b, top, mark, innerH), 1.0f);
        }
    }

    // The text keeps 3 pixels free at each side; a box 6 wide or less leaves it no width, which
    // jmax holds at 0.
    drawTxt (g, slider.getTextFromValue (qx::look::valueInRange (slider)), "Regular", { 3.0f, 1.0f, juce::jmax (w - 6.0f, 0.0f), innerH },
             12.0f, juce::Colour (0xffdddddd), juce::Justification::centred, 0.9f);

    if (slider.isMouseOverOrDragging())
    {
        // This frame replaces the look of the optional outline, as it has the same rectangle and
        // thickness.
        g.setColour (juce::Colour (0xffa0a0a0));
        g.drawRect (box, 1.0f);
    }
}
