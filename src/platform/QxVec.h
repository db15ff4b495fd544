#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Block arithmetic on float arrays. A thin layer over juce::FloatVectorOperations so that DSP code
// reads the same on every platform; `clip` is our own because it must also catch NaN.
namespace qx::vec
{
using FVO = juce::FloatVectorOperations;

/** dst[i] = 0 */
inline void clear (float* dst, int n) noexcept { FVO::clear (dst, n); }
/** dst[i] = value */
inline void fill (float* dst, float value, int n) noexcept { FVO::fill (dst, value, n); }
/** dst[i] = src[i] */
inline void copy (float* dst, const float* src, int n) noexcept { FVO::copy (dst, src, n); }
/** dst[i] += src[i] */
inline void add (float* dst, const float* src, int n) noexcept { FVO::add (dst, src, n); }
/** dst[i] = a[i] + b[i] */
inline void add (float* dst, const float* a, const float* b, int n) noexcept { FVO::add (dst, a, b, n); }
/** dst[i] += value */
inline void addScalar (float* dst, float value, int n) noexcept { FVO::add (dst, value, n); }
/** dst[i] -= src[i] */
inline void subtract (float* dst, const float* src, int n) noexcept { FVO::subtract (dst, src, n); }
/** dst[i] = a[i] - b[i] */
inline void subtract (float* dst, const float* a, const float* b, int n) noexcept { FVO::subtract (dst, a, b, n); }
/** dst[i] *= src[i] */
inline void multiply (float* dst, const float* src, int n) noexcept { FVO::multiply (dst, src, n); }
/** dst[i] = a[i] * b[i] */
inline void multiply (float* dst, const float* a, const float* b, int n) noexcept { FVO::multiply (dst, a, b, n); }
/** dst[i] *= k */
inline void scale (float* dst, float k, int n) noexcept { FVO::multiply (dst, k, n); }
/** dst[i] = src[i] * k */
inline void scale (float* dst, const float* src, float k, int n) noexcept { FVO::copyWithMultiply (dst, src, k, n); }
/** dst[i] += src[i] * k */
inline void multiplyAdd (float* dst, const float* src, float k, int n) noexcept { FVO::addWithMultiply (dst, src, k, n); }
/** dst[i] = |src[i]| */
inline void abs (float* dst, const float* src, int n) noexcept { FVO::abs (dst, src, n); }
/** dst[i] = max (a[i], b[i]) */
inline void max (float* dst, const float* a, const float* b, int n) noexcept { FVO::max (dst, a, b, n); }

/** dst[i] = src[i] limited to lo..hi; NaN becomes 0, infinities become the nearer limit. */
inline void clip (float* dst, const float* src, float lo, float hi, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float x = src[i];
        dst[i] = x >= lo ? (x <= hi ? x : hi) : (x < lo ? lo : 0.0f);
    }
}

/** In-place form of clip. */
inline void clip (float* data, float lo, float hi, int n) noexcept { clip (data, data, lo, hi, n); }
} // namespace qx::vec
