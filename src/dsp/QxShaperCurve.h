#pragma once

#include <array>
#include <cstddef>

/** A drawn modulation curve over one cycle: points (x, y, curve) in ascending x, each starting a
    segment that runs to the next point, the last one to x = 1 where it ends at the first point's
    level, so the curve is periodic. A segment's curve value (-1..1) bends it: 0 straight, above 0
    a slow start and a steep end, below 0 a steep start and a slow end (an exponential whose
    steepness grows with 3 c^2 - 2 |c|^3, up to e^50.6 at |c| = 1).

    `render` turns phases (0..1) into levels (0..1) in place; the segment constants are computed
    only when the phase enters another segment. `repair` makes any list playable. No allocation;
    audio thread safe once the points are set. */
class QxShaperCurve
{
public:
    struct Point
    {
        float x = 0.0f, y = 0.0f, curve = 0.0f;
    };

    static constexpr int maxPoints = 256;

    /** Makes a list from outside playable, in place: non-finite numbers become 0, x and y are held
        to 0..1, curves to -1..1, and the points are sorted by ascending x (stably, so points at the
        same x keep their order). Returns n. */
    static int repair (Point* points, int n) noexcept;

    /** Copies up to maxPoints points (already in ascending x). */
    void setPoints (const Point* points, int n) noexcept;

    int getNumPoints() const noexcept { return numPoints; }
    const Point& getPoint (int i) const noexcept { return points[(std::size_t) i]; }

    /** Replaces each phase x[i] (0..1) by the curve's level there. Fewer than two points leave
        the phases as they are; two points at one level give that level throughout. */
    void render (float* x, int n) noexcept;

    /** The curve's level at one phase (for tests and displays; not for per-sample use). */
    float valueAt (float phase) noexcept;

    /** The bend factor f = sign (c) (3 c^2 - 2 |c|^3) of a curve value c in -1..1. */
    static float curveFactor (float c) noexcept;

    /** The steepness s = k / (1 - k), k = 0.91 (1.2 |f|)^0.41, of a bend factor f (about 50.6 at
        |f| = 1): a bent segment runs along (e^(s t) - 1) / (e^s - 1) for t from 0 to 1. */
    static float steepnessOf (float factor) noexcept;

private:
    struct Segment
    {
        int index = -1;
        float startX = 0.0f, endX = 1.0f, startY = 0.0f, endY = 0.0f;
        int kind = 0; // 0 straight, 1 slow start, -1 steep start
        float steepness = 0.0f, denominator = 1.0f;
    };

    int findSegment (float phase) const noexcept;
    void enterSegment (int index) noexcept;
    float evaluate (float phase) const noexcept;

    std::array<Point, maxPoints> points {};
    int numPoints = 0;
    Segment segment;
};
