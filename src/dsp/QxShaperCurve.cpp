#include "QxShaperCurve.h"

#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
float finiteOr0 (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }
} // namespace

int QxShaperCurve::repair (Point* p, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        p[i].x = juce::jlimit (0.0f, 1.0f, finiteOr0 (p[i].x));
        p[i].y = juce::jlimit (0.0f, 1.0f, finiteOr0 (p[i].y));
        p[i].curve = juce::jlimit (-1.0f, 1.0f, finiteOr0 (p[i].curve));
    }
    // Insertion sort: stable, no allocation, and a single pass over a list that is already sorted.
    for (int i = 1; i < n; ++i)
    {
        const Point moving = p[i];
        int j = i - 1;
        while (j >= 0 && p[j].x > moving.x)
        {
            p[j + 1] = p[j];
            --j;
        }
        p[j + 1] = moving;
    }
    return n;
}

void QxShaperCurve::setPoints (const Point* p, int n) noexcept
{
    numPoints = juce::jlimit (0, maxPoints, n);
    for (int i = 0; i < numPoints; ++i)
        points[(size_t) i] = p[i];
    segment.index = -1;
}

float QxShaperCurve::curveFactor (float c) noexcept
{
    const float a = std::abs (c);
    const float f = 3.0f * c * c - 2.0f * a * a * a;
    return c < 0.0f ? -f : f;
}

float QxShaperCurve::steepnessOf (float factor) noexcept
{
    // k = 0.91 (1.2 |f|)^0.41 stays below 0.981 for |f| <= 1, so s = k / (1 - k) <= 50.6.
    const float f = std::isfinite (factor) ? juce::jlimit (-1.0f, 1.0f, factor) : 0.0f;
    const double k = 0.91 * std::pow (1.2 * ((double) std::abs (f) + 1.0e-20), 0.41);
    return (float) (k / (1.0 - k));
}

int QxShaperCurve::findSegment (float phase) const noexcept
{
    // The last point at or before the phase; a phase before the first point uses the first segment.
    for (int i = numPoints - 1; i >= 0; --i)
        if (points[(size_t) i].x <= phase)
            return i;
    return 0;
}

void QxShaperCurve::enterSegment (int i) noexcept
{
    const auto& start = points[(size_t) i];
    const bool isLast = i == numPoints - 1;
    segment.index = i;
    segment.startX = start.x;
    segment.startY = start.y;
    segment.endX = isLast ? 1.0f : points[(size_t) i + 1].x;
    segment.endY = isLast ? points[0].y : points[(size_t) i + 1].y;

    const float f = juce::jlimit (-1.0f, 1.0f, curveFactor (start.curve));
    if (std::abs (f) < 0.001f)
    {
        segment.kind = 0;
        return;
    }
    segment.kind = f > 0.0f ? 1 : -1;
    segment.steepness = steepnessOf (f);
    segment.denominator = std::exp (segment.steepness) - 1.0f;
}

float QxShaperCurve::evaluate (float phase) const noexcept
{
    const float xPos = 1000.0f * phase;
    const float startPos = 1000.0f * segment.startX;
    const float endPos = 1000.0f * juce::jmax (segment.endX, phase);
    const float width = juce::jmax (endPos - startPos, 1.0f);
    const float rise = segment.endY - segment.startY;
    // Inside its segment an exponent never exceeds the steepness (50.6); before the first point
    // (a curve that does not start at 0) it could overflow, so it is held where e^x stays finite.
    constexpr float maxExponent = 80.0f;
    float v;
    if (segment.kind == 0)
        v = segment.startY + rise * (xPos - startPos) / width;
    else if (segment.kind > 0)
        v = segment.startY + rise * (std::exp (juce::jmin (maxExponent, segment.steepness * (xPos - startPos) / width)) - 1.0f) / segment.denominator;
    else
        v = segment.endY - rise * (std::exp (juce::jmin (maxExponent, segment.steepness * (endPos - xPos) / width)) - 1.0f) / segment.denominator;
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; // NaN reads 0
}

void QxShaperCurve::render (float* x, int n) noexcept
{
    if (numPoints < 2 || n < 1)
        return;
    if (numPoints == 2 && points[0].y == points[1].y)
    {
        juce::FloatVectorOperations::fill (x, juce::jlimit (0.0f, 1.0f, points[0].y), n);
        return;
    }
    enterSegment (findSegment (x[0]));
    float previous = x[0];
    for (int i = 0; i < n; ++i)
    {
        const float phase = x[i];
        // Past the segment's end, or wrapped round to the cycle's start: find the segment again.
        if (phase > segment.endX || phase < previous)
        {
            const int index = findSegment (phase);
            if (index != segment.index)
                enterSegment (index);
        }
        previous = phase;
        x[i] = evaluate (phase);
    }
}

float QxShaperCurve::valueAt (float phase) noexcept
{
    float x = phase;
    render (&x, 1);
    return x;
}
