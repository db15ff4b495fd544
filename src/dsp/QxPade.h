#pragma once

// Rational approximations used by the delay and glitch units where a cheap, smooth curve is
// wanted instead of the exact function. Both are evaluated in single precision.
namespace qx::pade
{
/** The [4/4] Pade approximant of e^x: close to e^x for |x| up to about 3, tends to 1 for large
    |x|. The argument is held to +-1e4 so that no power of it overflows. */
inline float exp (float x) noexcept
{
    x = x < -1.0e4f ? -1.0e4f : (x > 1.0e4f ? 1.0e4f : x);
    const float x2 = x * x;
    const float even = 1680.0f + 180.0f * x2 + x2 * x2;
    const float odd = x * (840.0f + 20.0f * x2);
    return (even + odd) / (even - odd);
}

/** A rational tanh: x (x^6 + 378 x^4 + 17325 x^2 + 135135) / (28 x^6 + 3150 x^4 + 62370 x^2 + 135135).
    Its magnitude never exceeds |x|, which keeps a feedback loop through it from growing. */
inline float tanh (float x) noexcept
{
    const float x2 = x * x;
    const float num = x * (((x2 + 378.0f) * x2 + 17325.0f) * x2 + 135135.0f);
    const float den = ((28.0f * x2 + 3150.0f) * x2 + 62370.0f) * x2 + 135135.0f;
    return num / den;
}

/** (E(x ln 20) - 1) / 19 over 0..1, with E the approximant above: a curve from 0 to 1 that rises
    like 20^x. */
inline float exp20Curve (float x) noexcept { return (exp (2.9957323f * x) - 1.0f) / 19.0f; }
} // namespace qx::pade
