/*
 * Computes the LFO's wave shapes as functions of phase and samples each into its lookup table. A
 * few base curves over 0..1 are used directly, run twice per cycle through half, or run twice with
 * separate heights through twice; shapeFunction picks the combination by shape number. The
 * constructor evaluates it at every table point, so the trigonometry is paid for at construction
 * and not at each read.
 */
#include "WaveTables.h"

#include <cmath>

namespace
{
constexpr double piD = juce::MathConstants<double>::pi;
constexpr float piF = juce::MathConstants<float>::pi;

// Curves over u in 0..1 from which the shapes are made.
float bump (float u) noexcept // 0 at the ends, 1 in the middle; single precision, clamped
{
    // The weights cancel at the ends (0.46 - 0.5 + 0.04 = 0) and add up to 1 in the middle (0.46 +
    // 0.5 + 0.04); the clamp removes what single-precision rounding leaves outside 0..1.
    const float v = 0.46f - 0.5f * std::cos (2.0f * piF * u) + 0.04f * std::cos (4.0f * piF * u);
    return juce::jlimit (0.0f, 1.0f, v);
}

float wideBump (float u) noexcept // 0 at the ends, 1 in the middle; double precision
{
    return (float) (0.41 - 0.5 * std::cos (2.0 * piD * u) + 0.09 * std::cos (4.0 * piD * u));
}

float triangle (float u) noexcept // 0 -> 1 -> 0
{
    const double x = 2.0 * (double) u;
    return (float) (x <= 1.0 ? x : 2.0 - x);
}

// The even power keeps the result from going negative at u = 1, where sin (piF * u) rounds to just
// below 0.
float narrowHump (float u) noexcept { return std::pow (std::sin (piF * u), 6.0f); }
float halfSine (float u) noexcept { return std::sin (piF * u); }

/** Position within the current half cycle. */
float half (float p) noexcept { return p < 0.5f ? 2.0f * p : 2.0f * p - 1.0f; }

/** f over both halves, the first (lowHalf) or second half at half height. */
template <typename F>
float twice (F f, float p, float firstScale, float secondScale) noexcept
{
    return (p < 0.5f ? firstScale : secondScale) * f (half (p));
}

float cosinePower (float p, int k) noexcept // p taken as an angle in radians
{
    // The peak lies where cos (p) to the power k is 0.5, so a larger k moves it earlier: p is
    // about 0.79 for k = 2 and 0.29 for k = 16.
    return std::sin (piF * std::pow (std::cos (p), (float) k));
}
} // namespace

float WaveTables::shapeFunction (int s, float p) noexcept
{
    switch (s)
    {
        case 1: return bump (p);
        case 2: return bump (half (p));
        case 3: return twice (bump, p, 0.5f, 1.0f);
        case 4: return twice (bump, p, 1.0f, 0.5f);
        case 5: return triangle (p);
        case 6: return triangle (half (p));
        case 7: return twice (triangle, p, 0.5f, 1.0f);
        case 8: return twice (triangle, p, 1.0f, 0.5f);
        case 9: return narrowHump (p);
        case 10: return narrowHump (half (p));
        case 11: return twice (narrowHump, p, 0.5f, 1.0f);
        case 12: return twice (narrowHump, p, 1.0f, 0.5f);
        case 13: return p;
        case 14: return 1.0f - p;
        case 15:
            // Rises to 0.65 at p = 0.35, falls to 0.35 at p = 0.65, then rises to 1. The three
            // pieces meet only with these slopes and this offset, so change them together.
            if (p < 0.35f)
                return 1.85714f * p;
            return p < 0.65f ? 1.0f - p : 1.85714f * p - 0.85714f;
        case 16:
        {
            const double x = p;
            if (p < 0.35f)
                return (float) (1.0 - 1.85714f * x);
            return (float) (p < 0.65f ? x : 1.0 - (1.85714f * x - 0.85714f));
        }
        case 17: return p < 0.5f ? 0.0f : 1.0f;
        case 18: return p < 0.5f ? 1.0f : 0.0f;
        case 19: return p < 0.333333f ? 0.0f : (p < 0.666666f ? 0.5f : 1.0f);
        case 20: return p < 0.333333f ? 1.0f : (p < 0.666666f ? 0.5f : 0.0f);
        case 21: return p < 0.25f ? 0.0f : (p < 0.5f ? 0.333333f : (p < 0.75f ? 0.666666f : 1.0f));
        case 22: return p < 0.25f ? 1.0f : (p < 0.5f ? 0.666666f : (p < 0.75f ? 0.333333f : 0.0f));
        case 23: return p < 0.333333f ? 0.0f : (p < 0.666666f ? (p - 0.333333f) / 0.333333f : 1.0f);
        case 24: return p < 0.333333f ? 1.0f : (p < 0.666666f ? 1.0f - (p - 0.333333f) / 0.333333f : 0.0f);
        case 25: return twice (halfSine, p, 0.5f, 1.0f);
        case 26:
        case 27:
        case 28:
        case 29: return halfSine (half (p));
        case 30: return 0.5f * wideBump (half (p));
        case 31: return twice (wideBump, p, 0.5f, 1.0f);
        case 32: return wideBump (half (p));
        case 33: return 0.5f * narrowHump (half (p));
        case 34: return twice (narrowHump, p, 0.5f, 1.0f);
        case 35: return narrowHump (half (p));
        case 36: return cosinePower (p, 2);
        case 37: return cosinePower (p, 4);
        case 38: return cosinePower (p, 8);
        case 39: return cosinePower (p, 16);
        case 40: return p;
        default: return 0.0f;
    }
}

WaveTables::WaveTables()
{
    // Both ends of the range are sampled. At p = 1 half gives 1 and not 0, so a doubled shape ends
    // on the end of its curve.
    for (int s = 1; s <= numShapes; ++s)
        tables[(size_t) s - 1].initialise ([s] (float p) { return shapeFunction (s, p); }, 0.0f, 1.0f, numPoints);
}
