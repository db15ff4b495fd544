#pragma once

#include "QxFloat4.h"

// A tanh for saturators inside feedback loops, where the library call (a branchy exp-based
// routine) costs more than the loop around it.
namespace qx
{
/** tanh (x) as x P (x^2) / Q (x^2), P and Q of degree 4, fitted for the smallest largest error on
    0..9 (beyond 9, tanh rounds to 1 in single precision, so the argument is held there).
    In single precision it stays within 4e-7 of the exact tanh for every float (the library's
    float tanh: 1e-7); it is odd, never exceeds 1 in magnitude, tends to x near 0 and passes NaN
    through. */
inline float rationalTanh (float x) noexcept
{
    x = x < -9.0f ? -9.0f : (x > 9.0f ? 9.0f : x);
    const float t = x * x;
    const float p = (((1.3336577e-8f * t + 2.0595249e-5f) * t + 3.4947192e-3f) * t + 0.13380289f) * t + 1.0f;
    const float q = (((7.7689190e-7f * t + 3.2842320e-4f) * t + 2.5873656e-2f) * t + 0.46713606f) * t + 1.0f;
    const float y = x * p / q;
    return y > 1.0f ? 1.0f : (y < -1.0f ? -1.0f : y);
}

/** rationalTanh of four values in vector lanes, each lane computed exactly as rationalTanh
    computes it. */
inline Float4 rationalTanh (Float4 x) noexcept
{
    const Float4 one = Float4::broadcast (1.0f);
    const auto c = [] (float k) { return Float4::broadcast (k); };
    x = Float4::max (c (-9.0f), x); // a NaN passes
    x = Float4::min (c (9.0f), x);
    const Float4 t = x * x;
    const Float4 p = (((c (1.3336577e-8f) * t + c (2.0595249e-5f)) * t + c (3.4947192e-3f)) * t + c (0.13380289f)) * t + one;
    const Float4 q = (((c (7.7689190e-7f) * t + c (3.2842320e-4f)) * t + c (2.5873656e-2f)) * t + c (0.46713606f)) * t + one;
    const Float4 y = x * p / q;
    return Float4::min (one, Float4::max (c (-1.0f), y));
}

/** rationalTanh of n values, in into out (which may be in): four at a time in vector lanes, each
    lane computed exactly as rationalTanh computes it. */
inline void rationalTanh (const float* in, float* out, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        rationalTanh (Float4::load (in + i)).store (out + i);
    for (; i < n; ++i)
        out[i] = rationalTanh (in[i]);
}
} // namespace qx
