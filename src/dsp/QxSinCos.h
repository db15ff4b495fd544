#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Sine and cosine without a library call, for loops that evaluate them per sample: inline and
// free of branches, so a loop of them can run several samples at once.
namespace qx
{
namespace trig_detail
{
inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

inline float floatOf (std::uint32_t b) noexcept
{
    float x;
    std::memcpy (&x, &b, sizeof (x));
    return x;
}

/** x reduced by the nearest multiple k of pi / 2 (pi / 2 taken in three parts, so that r keeps
    its precision), and k. */
inline float reduceQuarter (float x, int& k) noexcept
{
    // Adding and taking away 1.5 x 2^23 rounds to the nearest integer (no library call).
    const float q = (x * 0.636619747f + 12582912.0f) - 12582912.0f;
    k = (int) q;
    return ((x - q * 1.5703125f) - q * 4.83751297e-4f) - q * 7.54979013e-8f;
}

/** Taylor series of sin and cos on |r| <= pi / 4 (remainders below 2e-9). */
inline float sinPoly (float r) noexcept
{
    const float r2 = r * r;
    return r + r * r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f + r2 * (1.0f / 362880.0f))));
}

inline float cosPoly (float r) noexcept
{
    const float r2 = r * r;
    return 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f + r2 * (-1.0f / 3628800.0f)))));
}
} // namespace trig_detail

/** sin (x) and cos (x) of a float: within 1e-7 of the exact values for |x| up to 200 (the float
    library functions: 3e-8); the error grows slowly with |x| beyond. */
inline void sinCos (float x, float& s, float& c) noexcept
{
    int k;
    const float r = trig_detail::reduceQuarter (x, k);
    const float sr = trig_detail::sinPoly (r), cr = trig_detail::cosPoly (r);
    // sin (r + k pi / 2) cycles through sin r, cos r, -sin r, -cos r. The choice is made on
    // the bits (a mask and the sign bit), so that a loop of these has no branch.
    using trig_detail::bitsOf;
    using trig_detail::floatOf;
    const auto u = (std::uint32_t) k;
    const std::uint32_t swap = 0u - (u & 1u);
    const std::uint32_t sb = bitsOf (sr), cb = bitsOf (cr);
    s = floatOf (((sb & ~swap) | (cb & swap)) ^ ((u & 2u) << 30));
    c = floatOf (((cb & ~swap) | (sb & swap)) ^ (((u + 1u) & 2u) << 30));
}

inline float sin (float x) noexcept
{
    float s, c;
    sinCos (x, s, c);
    return s;
}

inline float cos (float x) noexcept
{
    float s, c;
    sinCos (x, s, c);
    return c;
}
} // namespace qx
