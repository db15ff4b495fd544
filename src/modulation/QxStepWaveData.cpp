/*
 * Draws the shape icons as paths, either by sampling a formula at 100 points or by joining fixed
 * points. createWavePath sets the frame first, because the helpers read it from the object they
 * are given. Formula icons are built from sub-paths that cover the whole width or one half, at
 * full or half height. An icon is known by its index alone, so the order in which indices are
 * handed out is part of the contract with the holders.
 */
#include "QxStepWaveData.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The part of the frame a sub-path covers. A half holds the whole curve squeezed to half the
// width, not a cut-off piece of it.
enum class Span
{
    full,
    left,
    right
};

enum class Sampling
{
    accumulated, // u = 0.01, 0.02, ... summed in single precision, ending just below 1
    indexed      // u = 0.01 i for i = 0..99, ending at 0.99
};

float arch (float u, int) { return std::sin (pi * u); }
// Rises to 1 at u = 0.5 and falls back: 0.25 and 0.75 both give 0.5.
float triangle (float u, int) { return 2.0f * u <= 1.0f ? 2.0f * u : 2.0f - 2.0f * u; }

float spike (float u, int)
{
    float s = std::sin (pi * u);
    // Four squarings raise the sine to its 16th power, which narrows the arch to a spike: 0.9
    // drops to about 0.19.
    for (int k = 0; k < 4; ++k)
        s *= s;
    return s;
}

// The three weights make the ends 0 (0.425 - 0.5 + 0.075) and the middle 1 (0.425 + 0.5 + 0.075).
float bell (float u, int) { return 0.425f - 0.5f * std::cos (2.0f * pi * u) + 0.075f * std::cos (4.0f * pi * u); }

// Works from the index, not u, so that i = 0 and i = 99 both land on 0. The peak lies between i =
// 49 and i = 50, where the exponential holds the value to about 0.975.
float decayingBell (float, int i)
{
    return std::exp (-2.5f * (float) std::abs (99 - 2 * i) / 99.0f) * (1.0f - std::cos (2.0f * pi * (float) i / 99.0f)) / 2.0f;
}

using Shape = float (*) (float u, int i);

/** Appends one sub-path of a curve over a span. */
void addCurve (juce::Path& path, const QxStepWaveData& f, Span span, bool halfHeight, Sampling sampling, Shape shape)
{
    const float k = halfHeight ? 0.5f : 1.0f;
    auto spanX = [&] (float u) {
        switch (span)
        {
            case Span::left: return f.x + 0.5f * f.w * u;
            case Span::right: return f.x + f.w * (0.5f * u + 0.5f);
            case Span::full: break;
        }
        return f.x + f.w * u;
    };
    // Each sub-path starts on the bottom edge of its span, so the right half begins at the middle
    // of the frame and is not joined to the left one.
    path.startNewSubPath (span == Span::right ? f.x + 0.5f * f.w : f.x, f.y + f.h);
    float u = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        if (sampling == Sampling::accumulated)
            u += 0.01f;
        else
            u = 0.01f * (float) i;
        // Screen y grows downwards, hence 1 minus the value. In the 100-high frame a peak of 1
        // lies at y = 0, or at y = 50 at half height.
        path.lineTo (spanX (u), f.y + f.h * (1.0f - k * shape (u, i)));
    }
}

/** The soft square: its end points are drawn at half value and zero, the height in double. */
void addSoftSquare (juce::Path& path, const QxStepWaveData& f, Span span, bool halfHeight)
{
    const double k = halfHeight ? 0.5 : 1.0;
    path.startNewSubPath (span == Span::right ? f.x + 0.5f * f.w : f.x, f.y + f.h);
    for (int i = 0; i < 100; ++i)
    {
        const float u = 0.01f * (float) i;
        const float a = (i == 1 || i == 98) ? 0.5f : (i == 99 ? 0.0f : 1.0f);
        // A power below 1 lifts the low values and so flattens the arch: at i = 10 the sine of
        // 0.31 becomes about 0.67. The sine is not negative for i = 0..99, which the fractional
        // power requires.
        const float s = a * std::pow (std::sin (pi * 0.01f * (float) i), 0.34482756f);
        const float px = span == Span::left ? f.x + 0.5f * f.w * u : (span == Span::right ? f.x + f.w * (0.5f * u + 0.5f) : f.x + f.w * u);
        path.lineTo (px, (float) ((double) f.y + (double) f.h * (1.0 - k * (double) s)));
    }
}

/** sin (pi cos (u)^k), u taken as an angle in radians. */
template <int K>
float cosinePower (float u, int)
{
    // The peak lies where the power of the cosine is 0.5: at u of about 0.79 for K = 2 and 0.29
    // for K = 16, so a larger K moves it to the left. K = 2 does not return to 0 but ends near
    // 0.81.
    return std::sin (pi * std::pow (std::cos (u), (float) K));
}

/** A polyline through points given as fractions of the frame. */
void addPolyline (juce::Path& path, const QxStepWaveData& f, std::initializer_list<juce::Point<float>> fractions)
{
    bool first = true;
    for (auto p : fractions)
    {
        const float px = f.x + p.x * f.w, py = f.y + p.y * f.h;
        if (first)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
        first = false;
    }
}
} // namespace

QxStepWaveData::QxStepWaveData()
{
    createWavePath();
}

void QxStepWaveData::createWavePath()
{
    x = 0.0f;
    y = 0.0f;
    w = 100.0f;
    h = 100.0f;
    // Clearing first makes a rebuild start from empty paths; otherwise the helpers would append to
    // the old ones.
    paths.clear();
    paths.resize ((size_t) numPaths);

    const auto A = Sampling::accumulated, B = Sampling::indexed;
    auto curve = [this] (int index, Sampling sampling, Shape shape) { addCurve (paths[(size_t) index], *this, Span::full, false, sampling, shape); };
    // Two halves; halfLeft / halfRight draw that half at half height.
    auto halves = [this] (int index, Sampling sampling, Shape shape, bool halfLeft, bool halfRight) {
        addCurve (paths[(size_t) index], *this, Span::left, halfLeft, sampling, shape);
        addCurve (paths[(size_t) index], *this, Span::right, halfRight, sampling, shape);
    };
    // A zero-size rectangle at the top centre: no stroke, but the bounds reach the top edge.
    auto topMarker = [this] (int index) { paths[(size_t) index].addRectangle (x + 0.5f * w, y, 0.0f, 0.0f); };

    int index = 0;
    // Each shape takes four indices: arch 0..3, triangle 4..7, spike 8..11. The fixed indices
    // below rely on this count; a fourth shape here would draw into paths 12 to 15.
    for (Shape shape : { (Shape) arch, (Shape) triangle, (Shape) spike })
    {
        curve (index++, A, shape);
        halves (index++, A, shape, false, false);
        halves (index++, A, shape, true, false);
        halves (index++, A, shape, false, true);
    }

    const float third = 0.3333f, twoThirds = 0.6666f, lo = 0.35f, hi = 0.65f;
    const float fifty = 50.0f / w; // paths 16 and 17 use the fixed coordinate 50
    // Paths 12 to 23 come in pairs, the odd one being the even one upside down. The y fractions
    // count from the top, so { 0, 1 } is the bottom left corner.
    addPolyline (paths[12], *this, { { 0, 1 }, { 1, 0 } });
    addPolyline (paths[13], *this, { { 0, 0 }, { 1, 1 } });
    // Rises to value 0.65, dips to 0.35 and climbs to 1.
    addPolyline (paths[14], *this, { { 0, 1 }, { lo, lo }, { hi, hi }, { 1, 0 } });
    addPolyline (paths[15], *this, { { 0, 0 }, { lo, hi }, { hi, lo }, { 1, 1 } });
    addPolyline (paths[16], *this, { { 0, 1 }, { fifty, 1 }, { fifty, 0 }, { 1, 0 } });
    addPolyline (paths[17], *this, { { 0, 0 }, { fifty, 0 }, { fifty, 1 }, { 1, 1 } });
    // Two points with the same x draw a vertical edge, here making a staircase of three levels.
    addPolyline (paths[18], *this, { { 0, 1 }, { third, 1 }, { third, 0.5f }, { twoThirds, 0.5f }, { twoThirds, 0 }, { 1, 0 } });
    addPolyline (paths[19], *this, { { 0, 0 }, { third, 0 }, { third, 0.5f }, { twoThirds, 0.5f }, { twoThirds, 1 }, { 1, 1 } });
    addPolyline (paths[20], *this, { { 0, 1 }, { 0.25f, 1 }, { 0.25f, twoThirds }, { 0.5f, twoThirds }, { 0.5f, third }, { 0.75f, third }, { 0.75f, 0 }, { 1, 0 } });
    addPolyline (paths[21], *this, { { 0, 0 }, { 0.25f, 0 }, { 0.25f, third }, { 0.5f, third }, { 0.5f, twoThirds }, { 0.75f, twoThirds }, { 0.75f, 1 }, { 1, 1 } });
    addPolyline (paths[22], *this, { { 0, 1 }, { third, 1 }, { twoThirds, 0 }, { 1, 0 } });
    addPolyline (paths[23], *this, { { 0, 0 }, { third, 0 }, { twoThirds, 1 }, { 1, 1 } });

    halves (24, A, arch, true, false);
    topMarker (24);
    halves (25, A, arch, false, true);
    halves (26, A, arch, false, false);

    addSoftSquare (paths[27], *this, Span::left, true);
    addSoftSquare (paths[27], *this, Span::right, true);
    topMarker (27);
    addSoftSquare (paths[28], *this, Span::left, true);
    addSoftSquare (paths[28], *this, Span::right, false);
    addSoftSquare (paths[29], *this, Span::left, false);
    addSoftSquare (paths[29], *this, Span::right, false);

    // Both halves stop at mid-height. Without the marker the bounds would end there too, and a
    // holder fitting the path by its bounds would stretch it to full height.
    halves (30, B, bell, true, true);
    topMarker (30);
    halves (31, B, bell, true, false);
    halves (32, B, bell, false, false);

    halves (33, B, decayingBell, true, true);
    topMarker (33);
    halves (34, B, decayingBell, true, false);
    halves (35, B, decayingBell, false, false);

    curve (36, B, cosinePower<2>);
    curve (37, B, cosinePower<4>);
    curve (38, B, cosinePower<8>);
    curve (39, B, cosinePower<16>);
}
