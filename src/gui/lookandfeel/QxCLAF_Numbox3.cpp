/*
 * Paints a slider as a row of separate cells whose colours show its value. drawRotarySlider works
 * out the layout and asks isCellLit about each cell in turn, so the lighting rule has no part in
 * the geometry.
 */
#include "QxCLAF_Numbox3.h"

#include "QxLafProps.h"
#include "QxLookHelpers.h"

bool QxCLAF_Numbox3::isCellLit (int i, int n, double v, bool bipolar) noexcept
{
    // With 20 cells, 0.75 lights cells 11 to 15 in bipolar mode and 0.25 lights 5 to 9; exactly
    // 0.5 lights none. Otherwise 0 is tested apart, since cell 0 sits at position 0.
    const double position = (double) i / (double) n;
    if (! bipolar)
        return v > 0.0 && position <= v;
    if (v < 0.5)
        return v <= position && position < 0.5;
    if (v > 0.5)
        return 0.5 < position && position <= v;
    return false;
}

void QxCLAF_Numbox3::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const int n = juce::jmin (qx::props::getInt (slider, qx::props::numlines, 20), maxCells);
    const float w = (float) slider.getWidth(), h = (float) slider.getHeight();
    if (n < 1 || ! (w > 0.0f && h > 0.0f))
        return;

    const float innerW = juce::jmax (w - 2.0f, 0.0f), innerH = juce::jmax (h - 2.0f, 0.0f);
    const float cellW = innerW / (float) n, halfW = 0.5f * cellW;
    const bool enabled = slider.isEnabled();
    const bool bipolar = qx::props::getInt (slider, qx::props::bi, 0) != 0;
    const double v = qx::look::valueInRange (slider);

    // Each cell draws its right half; the last one ends at the inner right edge.
    for (int i = 0; i < n; ++i)
    {
        // Ending the last cell at innerW directly keeps rounding in cellW from shifting the bar's
        // right edge.
        const float end = i == n - 1 ? 1.0f + innerW : 1.0f + (float) (i + 1) * cellW;
        const juce::Rectangle<float> cell (end - halfW, 1.0f, halfW, innerH);
        g.setColour (juce::Colour (enabled ? (isCellLit (i, n, v, bipolar) ? 0xffeeeeee : 0xff404040) : 0xff303030));
        g.fillRect (cell);
    }
}
