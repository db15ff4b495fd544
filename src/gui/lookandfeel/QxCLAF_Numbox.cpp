/*
 * Paints a rotary slider as a flat box with a bar and text, ignoring the position and angles it is
 * handed: bar and text are both worked out from the slider itself. The layers go on in the order
 * background, outline, bar, text, hover frame. A disabled slider returns after the outline, so it
 * shows no hover frame either.
 */
#include "QxCLAF_Numbox.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

void QxCLAF_Numbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const float w = (float) slider.getWidth(), h = (float) slider.getHeight();
    if (! (w > 0.0f && h > 0.0f))
        return;
    const float innerW = juce::jmax (w - 2.0f, 0.0f), innerH = juce::jmax (h - 2.0f, 0.0f);
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);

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
    // Read as a number, not an integer, so a fraction such as 0.5 also selects the centred bar.
    if (! (qx::props::getNumber (slider, qx::props::biflag, 0.0) > 0.0))
    {
        // With w 102 and p 0.25, innerW is 100 and the bar runs from 1.5 to 26.5, its end mark
        // from 25.5 to 26.5. A bar under one pixel narrows the mark to its own width, so the mark
        // cannot stick out at the left.
        const float b = p * innerW, mark = juce::jmin (b, 1.0f);
        g.setColour (thumb);
        g.fillRect (juce::Rectangle<float> (1.5f, 1.5f, b, innerH));
        g.setColour (thumb.withMultipliedAlpha (0.5f));
        g.drawRect (juce::Rectangle<float> (1.5f + b - mark, 1.5f, mark, innerH), 1.0f);
    }
    else
    {
        // The middle of the inner strip, which starts at 1.5: with w 102 it runs to 101.5 and x0
        // is 51.5. At exactly 0.5 neither branch draws a bar.
        const float x0 = 0.5f * w + 0.5f, top = 1.5f;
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
            // This bar grows leftwards, so its end mark sits at the left edge.
            g.drawRect (juce::Rectangle<float> (x0 - b, top, mark, innerH), 1.0f);
        }
    }

    const juce::Colour textColour (0xffdddddd);
    const auto valueText = slider.getTextFromValue (qx::look::valueInRange (slider));
    const float valueSize = qx::props::getFloat (slider, qx::props::fnth, 11.0f);
    const float textW = juce::jmax (w - 4.0f, 0.0f);
    const auto caption = qx::props::getText (slider, qx::props::preval, {});
    if (caption.isNotEmpty())
    {
        // With textW 100 a one-character caption takes 15 and leaves the value 85; a longer one
        // takes 40 and leaves 60. The value's box starts where the caption's ends, so the two do
        // not overlap.
        const float captionW = juce::jmin (textW, (caption.length() == 1 ? 0.15f : 0.4f) * textW);
        drawTxt (g, caption, "Regular", { 2.5f, 1.5f, captionW, innerH }, 11.0f, textColour, juce::Justification::centredLeft, 0.9f);
        drawTxt (g, valueText, "Regular", { captionW + 2.5f, 1.5f, textW - captionW, innerH }, valueSize, textColour,
                 juce::Justification::centredRight, 0.9f);
    }
    else
    {
        drawTxt (g, valueText, "Regular", { 2.5f, 1.5f, textW, innerH }, valueSize, textColour, juce::Justification::centred, 0.9f);
    }

    if (slider.isMouseOverOrDragging())
    {
        // Drawn last on the same rectangle as the optional outline, so it covers that while the
        // mouse is over the box.
        g.setColour (juce::Colour (0xffa0a0a0));
        g.drawRect (box, 1.0f);
    }
}
