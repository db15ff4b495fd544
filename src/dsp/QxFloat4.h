#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

// Four floats worked on together: the compiler's vector type where it has one (SSE on x86, NEON
// on ARM), a plain array otherwise. Only what the filters here need: loads and stores of four
// floats from anywhere, a value in every lane, lane access, arithmetic, comparisons, selects and
// magnitudes. Every lane is computed exactly as the same scalar expression would be, so a filter
// that runs its channels or branches in lanes, or a curve worked out four samples at a time,
// gives the results of the scalar code.
namespace qx
{
struct Float4
{
#if defined(__GNUC__) || defined(__clang__)
    typedef float Native __attribute__ ((vector_size (16)));
    typedef int NativeMask __attribute__ ((vector_size (16)));
    Native v;

    /** Per lane: all bits set where a comparison holds, none where it does not (NaN: not). */
    struct Mask
    {
        NativeMask bits;
    };

    static Float4 broadcast (float x) noexcept { return { Native { x, x, x, x } }; }
    static Float4 of (float a, float b, float c, float d) noexcept { return { Native { a, b, c, d } }; }
    float operator[] (int i) const noexcept { return v[i]; }
    void set (int i, float x) noexcept { v[i] = x; }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { a.v + b.v }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { a.v - b.v }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { a.v * b.v }; }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return { a.v / b.v }; }
    friend Mask operator< (Float4 a, Float4 b) noexcept { return { a.v < b.v }; }
    friend Mask operator> (Float4 a, Float4 b) noexcept { return { a.v > b.v }; }
    friend Mask operator<= (Float4 a, Float4 b) noexcept { return { a.v <= b.v }; }
    friend Mask operator>= (Float4 a, Float4 b) noexcept { return { a.v >= b.v }; }

    /** Lane by lane: a where the mask holds, b elsewhere. */
    static Float4 select (Mask m, Float4 a, Float4 b) noexcept
    {
        const auto ai = (NativeMask) a.v, bi = (NativeMask) b.v;
        return { (Native) ((ai & m.bits) | (bi & ~m.bits)) };
    }

    /** Lane by lane magnitude: the sign bit cleared, as std::abs does. */
    Float4 abs() const noexcept { return { (Native) ((NativeMask) v & 0x7fffffff) }; }
#else
    float v[4];

    struct Mask
    {
        bool bits[4];
    };

    static Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static Float4 of (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    float operator[] (int i) const noexcept { return v[i]; }
    void set (int i, float x) noexcept { v[i] = x; }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { { a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3] } }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { { a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3] } }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { { a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3] } }; }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return { { a.v[0] / b.v[0], a.v[1] / b.v[1], a.v[2] / b.v[2], a.v[3] / b.v[3] } }; }
    friend Mask operator< (Float4 a, Float4 b) noexcept { return { { a.v[0] < b.v[0], a.v[1] < b.v[1], a.v[2] < b.v[2], a.v[3] < b.v[3] } }; }
    friend Mask operator> (Float4 a, Float4 b) noexcept { return { { a.v[0] > b.v[0], a.v[1] > b.v[1], a.v[2] > b.v[2], a.v[3] > b.v[3] } }; }
    friend Mask operator<= (Float4 a, Float4 b) noexcept { return { { a.v[0] <= b.v[0], a.v[1] <= b.v[1], a.v[2] <= b.v[2], a.v[3] <= b.v[3] } }; }
    friend Mask operator>= (Float4 a, Float4 b) noexcept { return { { a.v[0] >= b.v[0], a.v[1] >= b.v[1], a.v[2] >= b.v[2], a.v[3] >= b.v[3] } }; }

    static Float4 select (Mask m, Float4 a, Float4 b) noexcept
    {
        return { { m.bits[0] ? a.v[0] : b.v[0], m.bits[1] ? a.v[1] : b.v[1], m.bits[2] ? a.v[2] : b.v[2], m.bits[3] ? a.v[3] : b.v[3] } };
    }

    Float4 abs() const noexcept { return { { std::abs (v[0]), std::abs (v[1]), std::abs (v[2]), std::abs (v[3]) } }; }
#endif

    /** Four floats from p (no alignment needed). */
    static Float4 load (const float* p) noexcept
    {
        Float4 r;
        std::memcpy (&r.v, p, sizeof (r.v));
        return r;
    }

    /** The four lanes to p (no alignment needed). */
    void store (float* p) const noexcept { std::memcpy (p, &v, sizeof (v)); }

    static Float4 zero() noexcept { return broadcast (0.0f); }

    /** Lane by lane a < b ? a : b, to the bit: b where either is NaN, b where they compare
        equal (so min (x, hi) holds x to hi, and a NaN x passes). One instruction on SSE, where
        select takes three. */
    static Float4 min (Float4 a, Float4 b) noexcept
    {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE__)
        return { (Native) _mm_min_ps ((__m128) a.v, (__m128) b.v) };
#else
        return select (a < b, a, b);
#endif
    }

    /** Lane by lane a > b ? a : b, to the bit: b where either is NaN or they compare equal. */
    static Float4 max (Float4 a, Float4 b) noexcept
    {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__SSE__)
        return { (Native) _mm_max_ps ((__m128) a.v, (__m128) b.v) };
#else
        return select (a > b, a, b);
#endif
    }
};
} // namespace qx
