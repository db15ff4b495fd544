/*
 * Paints a step range as cells computed from the slider's own values and size, not from the
 * positions passed in. Layers go from back to front: centre line, band, then marks and edge lines,
 * which must come last to show on the band.
 */
#include "QxCLAF_RangeSlider.h"

#include <cmath>

namespace
{
/** A step value as a whole step of 0..15 (cut towards zero); not a number reads as 0. */
int wholeStep (double value) noexcept
{
    // The cast to int needs a finite number, so this test comes first; infinities also give 0. A
    // value of 7.9 gives step 7.
    if (! std::isfinite (value))
        return 0;
    return (int) juce::jlimit (0.0, 15.0, value);
}
} // namespace

void QxCLAF_RangeSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int height, float, float, float, juce::Slider::SliderStyle,
                                           juce::Slider& slider)
{
    if (height < 4)
        return;
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const auto t = slider.findColour (juce::Slider::thumbColourId);
    const auto b = slider.findColour (juce::Slider::backgroundColourId);

    g.setColour (t.withAlpha ((juce::uint8) 0x59));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.5f * H - 0.5f, W, 1.0f));

    // A single-value slider uses its value for both ends, so the range is one step.
    const bool twoValues = slider.isTwoValue() || slider.isThreeValue();
    const float u = cellWidth (slider.getWidth());
    const int l = wholeStep (twoValues ? slider.getMinValue() : slider.getValue());
    const int m = wholeStep (twoValues ? slider.getMaxValue() : slider.getValue());
    const float a = (float) l * u;
    // Counting from the right puts leftover pixels inside the band. At width 230 with 14 pixel
    // cells, step 5 starts at 70 as lower end but at 76 as upper end.
    const float e = W - (float) (16 - m) * u;

    if (e + u - a > 2.0f && slider.isEnabled())
    {
        const float k = slider.isMouseOverOrDragging() ? 1.0f : 0.5555556f;
        g.setColour (juce::Colour ((juce::uint8) (k * (float) t.getRed()), (juce::uint8) (k * (float) t.getGreen()),
                                   (juce::uint8) (k * (float) t.getBlue()), t.getAlpha()));
        g.fillRect (juce::Rectangle<float> (a, 0.0f, e + u - a, H));
    }

    const float c = 0.33f * H;
    // With H = 20, c is 6.6, so a 52 pixel cell gets a mark 38.8 by 6.8. On tall sliders the width
    // would turn negative without the limit.
    const float markW = juce::jmax (u - 2.0f * c, 0.0f), markH = juce::jmax (H - 2.0f * c, 0.0f);
    const float line = juce::jmin (u, 1.0f);
    g.setColour (b);
    g.fillRect (juce::Rectangle<float> (a + c, c, markW, markH));
    g.fillRect (juce::Rectangle<float> (e + c, c, markW, markH));
    g.fillRect (juce::Rectangle<float> (a + u - line, 0.0f, line, H));
    g.fillRect (juce::Rectangle<float> (e, 0.0f, line, H));
}
