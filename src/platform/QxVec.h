#pragma once

#include <cstdint>
#include <cstring>

#include <juce_audio_basics/juce_audio_basics.h>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define QX_VEC_SSE2 1
#endif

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
    int i = 0;
#if QX_VEC_SSE2
    // max (lo, x) and min (hi, .) keep x itself where it equals a limit (a signed zero too) and
    // pass a NaN on, which the ordered mask then turns into +0: the scalar expression below, bit
    // for bit.
    const __m128 l = _mm_set1_ps (lo), h = _mm_set1_ps (hi);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 x = _mm_loadu_ps (src + i);
        const __m128 c = _mm_min_ps (h, _mm_max_ps (l, x));
        _mm_storeu_ps (dst + i, _mm_and_ps (c, _mm_cmpord_ps (x, x)));
    }
#endif
    for (; i < n; ++i)
    {
        const float x = src[i];
        dst[i] = x >= lo ? (x <= hi ? x : hi) : (x < lo ? lo : 0.0f);
    }
}

/** In-place form of clip. */
inline void clip (float* data, float lo, float hi, int n) noexcept { clip (data, data, lo, hi, n); }

/** NaN and infinite samples set to +0 in place; finite ones (denormals too) keep their bits. */
inline void zeroNonFinite (float* data, int n) noexcept
{
    int i = 0;
#if QX_VEC_SSE2
    // A sample is finite when its exponent bits are not all set.
    const __m128i exponent = _mm_set1_epi32 (0x7f800000);
    for (; i + 4 <= n; i += 4)
    {
        const __m128i x = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (data + i));
        const __m128i nonFinite = _mm_cmpeq_epi32 (_mm_and_si128 (x, exponent), exponent);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (data + i), _mm_andnot_si128 (nonFinite, x));
    }
#endif
    for (; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, data + i, sizeof bits);
        if ((bits & 0x7f800000u) == 0x7f800000u)
            data[i] = 0.0f;
    }
}
} // namespace qx::vec
