/*
 * Draws an envelope outline from four public control values. The owner sets attack, hold, decay
 * and shape and then calls createPath(), which reads them along with the area that resized() has
 * computed. A resize rebuilds the outline from the values last set, so the two can come in either
 * order.
 */
#include "EnvDispPanel.h"

#include <cmath>

namespace
{
// The fallbacks passed by createPath() equal the initial values of the members.
float held (float v, float fallback) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : fallback; }
} // namespace

EnvDispPanel::EnvDispPanel()
{
    setInterceptsMouseClicks (false, false);
    envPath.setFill (juce::Colour (lineColour));
    envPath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (envPath);
}

EnvDispPanel::~EnvDispPanel() = default;

void EnvDispPanel::resized()
{
    const float width = (float) getWidth(), height = (float) getHeight();
    const float mx = juce::jmax (0.05f * width, 2.0f);
    const float my = juce::jmax (0.07f * height, 2.0f);
    const float iw = juce::jmax (width - 2.0f * mx, 0.0f);
    const float ih = juce::jmax (height - 2.0f * my, 0.0f);
    // Headroom above the peak of at least 2 pixels, but no more than the inner height, so the area
    // cannot get a negative height. At a height of 100, my is 7 and t is 7.74, which puts the peak
    // at 14.74 and the zero level at 93.
    const float t = juce::jmin (ih, juce::jmax (0.09f * ih, 2.0f));
    area = { mx, my + t, iw, ih - t };
    topY = my + t;
    bottomY = my + ih;
    createPath();
}

void EnvDispPanel::createPath()
{
    ++numBuilds;
    const float a = held (attack, 0.0f), h = held (hold, 0.3f), d = held (decay, 0.5f), s = held (shape, 0.5f);

    // Shape 0 bends the segments most (the control points pulled towards the corners), shape 1
    // leaves them nearly straight.
    const float c = (1.0f - s) * 0.949999f + 0.000001f;
    const float x = area.getX(), w = area.getWidth(), ht = area.getHeight();
    // Each segment starts where the one before ends. At a width of 200, attack 0.5, hold 0.3 and
    // decay 0.5 take 30, 21 and 35 pixels; at full length the three shares add up to the whole
    // width.
    const float ax = x + w * (0.3f * a);
    const float hx = ax + w * (0.35f * h);
    const float dx = hx + w * (0.35f * d);

    curve.clear();
    curve.startNewSubPath (x, bottomY);
    // The first control point equals the start point, so only the second one, moved by c, bends
    // the segment.
    curve.cubicTo (x, bottomY, x + (ax - x) * c, 0.5f * topY, ax, topY);
    curve.lineTo (hx, topY);
    curve.cubicTo (hx, topY, hx + (dx - hx) * c, bottomY + 0.03f * ht, dx, bottomY);

    juce::Path outline;
    // envPath fills its path, so the open curve is turned into a thin closed outline first.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, curve);
    envPath.setPath (outline);
}
