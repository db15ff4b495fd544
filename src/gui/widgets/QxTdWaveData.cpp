/*
 * Computes six closed parametric curves once, in the constructor, and afterwards only hands out
 * references to the stored outlines. Data runs from curvePoint, a pure formula, through
 * createCurve, which samples and scales it, to the outlining helper.
 */
#include "QxTdWaveData.h"

#include <cmath>

#include "gui/lookandfeel/QxShapeDrawing.h"

QxTdWaveData::QxTdWaveData()
{
    for (int i = 0; i < numPaths; ++i)
        paths[(size_t) i] = qx::shapes::outlined (createCurve (i), 1.0f);
}

const juce::Path& QxTdWaveData::getPath (int index) const noexcept
{
    return paths[(size_t) juce::jlimit (0, numPaths - 1, index)];
}

juce::Point<float> QxTdWaveData::curvePoint (int index, float t) noexcept
{
    constexpr float twoThirds = 0.666667f, oneThird = 0.333333f;
    const float c = std::cos (t), s = std::sin (t);
    switch (index)
    {
        case 0: return { s, std::sin (2.0f * t) };                                                                // figure eight
        case 1: return { c * c * c, s * s * s };                                                                  // astroid
        // The two weights add up to 1, which keeps both coordinates within -1..1.
        case 2: return { twoThirds * c + oneThird * std::cos (2.0f * t), twoThirds * s - oneThird * std::sin (2.0f * t) }; // hypocycloid
        case 3:
        {
            // At t = pi, r is -0.4 and c is -1, so the point lands at x = 0.4, inside the outer
            // loop.
            const float r = 0.3f + 0.7f * c; // limacon: the inner loop where r turns negative
            return { r * c, r * s };
        }
        case 5: return { 0.8f * c - 0.2f * std::cos (4.0f * t), 0.8f * s - 0.2f * std::sin (4.0f * t) };      // epicycloid
        default: break;
    }
    return { c, s }; // 4: circle
}

juce::Path QxTdWaveData::createCurve (int index)
{
    constexpr float twoPi = 6.2831855f;
    juce::Path curve;
    for (int i = 0; i <= 100; ++i)
    {
        const auto p = curvePoint (index, twoPi * 0.01f * (float) i);
        // Maps -1..1 to 0..100 and flips y: (0, 1) becomes (50, 0), the top of the box.
        const juce::Point<float> q (50.0f + 50.0f * p.x, 50.0f - 50.0f * p.y);
        if (i == 0)
            curve.startNewSubPath (q);
        else
            curve.lineTo (q);
    }
    curve.closeSubPath();
    return curve;
}
