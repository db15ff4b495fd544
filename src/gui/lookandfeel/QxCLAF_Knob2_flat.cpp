/*
 * Paints a rotary slider from its own local bounds and ignores the rectangle it is handed. The
 * geometry is settled first, as one centre and one radius from which ring, disc and pointer are
 * all scaled. Ring and disc are then painted in every state; the pointer comes last, and only for
 * an enabled slider with a real name.
 */
#include "QxCLAF_Knob2_flat.h"

#include "QxLookHelpers.h"

void QxCLAF_Knob2_flat::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float startAngle, float endAngle,
                                          juce::Slider& slider)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // A tall slider draws in a square of its width, a little below its top.
    auto area = slider.getLocalBounds().toFloat();
    if (area.getHeight() > area.getWidth())
        area = { area.getX(), area.getY() + 0.04f * area.getHeight(), area.getWidth(), area.getWidth() };
    // Two pixels come off top and bottom, then 5 % of the rest: an area 44 high gives 40, then 38,
    // so radius 19. The centre lies 2 + 19 = 21 below the area's top, so the 5 % is left free at
    // the bottom.
    float size = juce::jmax (area.getHeight() - 4.0f, 0.0f);
    size -= juce::jmin (size, 0.05f * size);
    const float radius = 0.5f * size;
    if (! (radius > 0.0f) || ! (area.getWidth() > 0.0f))
        return;
    const juce::Point<float> centre (area.getCentreX(), area.getY() + 2.0f + radius);

    const bool enabled = slider.isEnabled();
    const bool active = enabled && slider.getName() != qx::look::noChoiceText;
    const bool hovered = enabled && slider.isMouseOverOrDragging();

    juce::Path ring;
    ring.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, ringStartPi * pi, ringEndPi * pi, true);
    g.setColour (juce::Colour (hovered ? 0xff8a8a8a : 0xff454545));
    g.strokePath (ring, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The disc as a polygon with a vertex every 0.05 radian.
    juce::Path disc;
    const float discRadius = 0.62f * radius;
    disc.startNewSubPath (centre.getPointOnCircumference (discRadius, 0.0f));
    // The last vertex is i = 125, at 6.25 radians; closeSubPath spans the short remainder to 2 pi.
    for (int i = 1; (float) i * 0.05f < 2.0f * pi; ++i)
        disc.lineTo (centre.getPointOnCircumference (discRadius, (float) i * 0.05f));
    disc.closeSubPath();
    g.setColour (juce::Colour (0x1affffff));
    g.fillPath (disc);

    if (! active)
        return;

    // The pointer is built upright about the origin, so it must be rotated before it is moved to
    // the centre.
    const float angle = startAngle + qx::look::drawableProportion (sliderPos) * (endAngle - startAngle);
    juce::Path pointer;
    pointer.addRoundedRectangle (-0.115f * radius, -0.57f * radius, 0.23f * radius, 0.53f * radius, 2.0f);
    g.setColour (juce::Colour (hovered ? 0xffe9e9e9 : 0xffdddddd));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
}
