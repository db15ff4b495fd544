/*
 * Paints one sequencer step as an envelope shape stretched to the step's level and gate. The
 * constructor builds the shapes once in a fixed design box; each paint picks one and maps copies
 * of it into slider coordinates, once for the outline and once for the part filled. The tint goes
 * down first, then either the unipolar branch, which returns early, or one of the bipolar cases
 * above, below or at the centre.
 */
#include "QxCLAF_MSlider.h"

#include <cmath>

#include "QxLafProps.h"
#include "QxLookHelpers.h"

namespace
{
// The coordinate box of createStepShape; its numbers and this size must change together.
const juce::Rectangle<float> designBox (0.0f, 0.0f, 100.0f, 1000.0f);

/** Maps the design box onto box, stretching each way (the shapes span the design box). */
juce::Path mappedOnto (const juce::Path& shape, juce::Rectangle<float> box)
{
    juce::Path p (shape);
    // Scaling comes before the move, so the offset is not scaled: design point (100, 1000) lands
    // on the bottom right corner of box.
    p.applyTransform (juce::AffineTransform::scale (box.getWidth() / designBox.getWidth(), box.getHeight() / designBox.getHeight())
                          .translated (box.getX(), box.getY()));
    return p;
}
} // namespace

QxCLAF_MSlider::QxCLAF_MSlider()
{
    for (int i = 0; i < numShapes; ++i)
        shapes[(size_t) i] = createStepShape (i);
}

juce::Path QxCLAF_MSlider::createStepShape (int shape)
{
    juce::Path p;
    // The clamp means default handles only 4 to 6, and its last else only 6.
    switch (juce::jlimit (0, numShapes - 1, shape))
    {
        case 0:
            p.startNewSubPath (0, 1000);
            p.lineTo (0, 0);
            p.lineTo (100, 0);
            p.lineTo (100, 1000);
            break;
        case 1:
        case 2:
        case 3:
            // The falling shapes share the left edge and the baseline; only the way from the top
            // left back to the starting corner differs.
            p.startNewSubPath (100, 1000);
            p.lineTo (0, 1000);
            p.lineTo (0, 0);
            if (shape == 1)
                p.lineTo (100, 1000);
            else if (shape == 2)
                p.quadraticTo (0, 800, 100, 1000);
            else
                p.quadraticTo (100, 200, 100, 1000);
            break;
        default:
            p.startNewSubPath (100, 0);
            p.lineTo (100, 1000);
            p.lineTo (0, 1000);
            if (shape == 4)
                p.lineTo (100, 0);
            else if (shape == 5)
                p.quadraticTo (100, 800, 100, 0);
            else
                p.quadraticTo (0, 200, 100, 0);
            break;
    }
    p.closeSubPath();
    return p;
}

void QxCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int, int y, int width, int height, float sliderPos, float, float,
                                       juce::Slider::SliderStyle, juce::Slider& slider)
{
    // A gate is a share of the step: more than the whole step or less than none cannot be drawn.
    const float gate = juce::jlimit (0.0f, 1.0f, qx::props::getFloat (slider, qx::props::gate, 1.0f));
    // More than the whole shape cannot be filled.
    const float output = juce::jmin (1.0f, qx::props::getFloat (slider, qx::props::output, 1.0f));
    const bool bipolar = qx::props::getInt (slider, qx::props::biflag, 0) == 1;
    const int shapeIndex = juce::jlimit (0, numShapes - 1, qx::props::getInt (slider, qx::props::shape, 0));

    auto c = slider.findColour (juce::Slider::thumbColourId);
    if (! slider.isEnabled())
    {
        constexpr float k = 1.0f / 3.5f;
        // The cast drops the fraction, so a channel of 100 becomes 28. The alpha is carried over
        // unchanged.
        c = juce::Colour ((juce::uint8) (k * (float) c.getRed()), (juce::uint8) (k * (float) c.getGreen()),
                          (juce::uint8) (k * (float) c.getBlue()), c.getAlpha());
    }

    const float sw = (float) slider.getWidth(), sh = (float) slider.getHeight();
    g.setColour (c.withAlpha ((juce::uint8) 0x26));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, sw - 1.0f), juce::jmax (0.0f, sh - 1.0f)));

    // Half the width is always kept: a width of 20 gives 10 at gate 0, 15 at gate 0.5 and 20 at
    // gate 1.
    const float barW = juce::jmax (0.0f, 0.5f * (float) width + 0.5f * (float) width * gate);
    if (! std::isfinite (barW))
        return;
    const juce::PathStrokeType outline (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    const auto& shape = shapes[(size_t) shapeIndex];
    g.setColour (c);

    // A level that is not a number stands at the bottom of the track (the range minimum); one
    // beyond the track is held to it.
    const float top = (float) y, bottom = (float) (y + height);
    const float pos = std::isfinite (sliderPos) ? juce::jlimit (juce::jmin (top, bottom), juce::jmax (top, bottom), sliderPos) : bottom;

    if (! bipolar)
    {
        const float hv = bottom - pos;
        g.strokePath (mappedOnto (shape, { 0.0f, pos, barW, hv }), outline);
        if (hv > 0.0f && output > 0.0f)
        {
            // The cut is the unfilled top part: with hv 80 and output 0.25 it is 60, and the fill
            // takes the lowest 20. The whole shape is squeezed into that height rather than
            // clipped at it.
            const float cut = juce::jmin (hv, (1.0f - output) * hv);
            g.fillPath (mappedOnto (shape, { 0.0f, pos + cut, barW, hv - cut }));
        }
        return;
    }

    // The value's proportion picks the direction. The height of an upward shape then comes from
    // the slider position, that of a hanging one from this proportion.
    const float v = qx::look::proportionOfValue (slider);
    const float mid = 0.5f * sh;
    if (v > 0.5f)
    {
        const float upTop = juce::jmin (mid, pos), hu = mid - pos;
        g.strokePath (mappedOnto (shape, { 0.0f, upTop, barW, juce::jmax (0.0f, hu) }), outline);
        if (hu > 0.0f)
        {
            // Output is not tested here: at 0 or below, the cut is held to hu and the fill box has
            // no height.
            const float cut = juce::jmin (hu, (1.0f - output) * hu);
            g.fillPath (mappedOnto (shape, { 0.0f, upTop + cut, barW, hu - cut }));
        }
    }
    else if (v < 0.5f)
    {
        juce::Path hanging (shape);
        // The flip uses the design height, so it has to come before mappedOnto. It brings the
        // baseline to the top of the box, where it meets the centre line.
        hanging.applyTransform (juce::AffineTransform::verticalFlip (designBox.getHeight()));
        // With v 0.25 and sh 100 the shape hangs 25 down, from 50 to 75.
        const float hd = (0.5f - v) * sh;
        g.strokePath (mappedOnto (hanging, { 0.0f, mid, barW, juce::jmax (0.0f, hd) }), outline);
        if (hd > 0.0f)
        {
            const float cut = juce::jmin (hd, (1.0f - output) * hd);
            // The fill starts at the centre line, so the cut comes off the lower end.
            g.fillPath (mappedOnto (hanging, { 0.0f, mid, barW, hd - cut }));
        }
    }
    else
    {
        g.fillRect (juce::Rectangle<float> (0.0f, mid - 0.25f, barW, 0.5f));
    }
}
