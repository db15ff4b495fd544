#pragma once

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define QX_STEREO_PAIR_SSE 1
#else
 #define QX_STEREO_PAIR_SSE 0
#endif

// The left and right sample of one frame side by side, for recursive filters whose two channels
// run the same arithmetic on states of their own: one instruction then advances both channels,
// which halves the work and keeps every state in a register. On SSE the pair lives in the low
// half of a vector register; elsewhere it is two floats. Either way each lane computes exactly
// what the same scalar expression would (one IEEE operation per operator, no fused multiply-add).
namespace qx
{
#if QX_STEREO_PAIR_SSE
struct StereoPair
{
    __m128 v;

    static StereoPair both (float x) noexcept { return { _mm_set1_ps (x) }; }
    static StereoPair of (float left, float right) noexcept { return { _mm_setr_ps (left, right, 0.0f, 0.0f) }; }
    float left() const noexcept { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    friend StereoPair operator+ (StereoPair a, StereoPair b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend StereoPair operator- (StereoPair a, StereoPair b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend StereoPair operator* (StereoPair a, StereoPair b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
};

/** Frames i .. i + 3 of two channels as four pairs. */
inline void loadFourFrames (const float* left, const float* right, StereoPair (&frames)[4]) noexcept
{
    const __m128 l = _mm_loadu_ps (left), r = _mm_loadu_ps (right);
    const __m128 lo = _mm_unpacklo_ps (l, r), hi = _mm_unpackhi_ps (l, r); // l0 r0 l1 r1, l2 r2 l3 r3
    frames[0].v = lo;
    frames[1].v = _mm_movehl_ps (lo, lo);
    frames[2].v = hi;
    frames[3].v = _mm_movehl_ps (hi, hi);
}

/** Four pairs back into frames i .. i + 3 of two channels. */
inline void storeFourFrames (float* left, float* right, const StereoPair (&frames)[4]) noexcept
{
    const __m128 a = _mm_movelh_ps (frames[0].v, frames[1].v); // l0 r0 l1 r1
    const __m128 b = _mm_movelh_ps (frames[2].v, frames[3].v); // l2 r2 l3 r3
    _mm_storeu_ps (left, _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
    _mm_storeu_ps (right, _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
}
#else
struct StereoPair
{
    float l, r;

    static StereoPair both (float x) noexcept { return { x, x }; }
    static StereoPair of (float left, float right) noexcept { return { left, right }; }
    float left() const noexcept { return l; }
    float right() const noexcept { return r; }

    friend StereoPair operator+ (StereoPair a, StereoPair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend StereoPair operator- (StereoPair a, StereoPair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend StereoPair operator* (StereoPair a, StereoPair b) noexcept { return { a.l * b.l, a.r * b.r }; }
};

inline void loadFourFrames (const float* left, const float* right, StereoPair (&frames)[4]) noexcept
{
    for (int k = 0; k < 4; ++k)
        frames[k] = { left[k], right[k] };
}

inline void storeFourFrames (float* left, float* right, const StereoPair (&frames)[4]) noexcept
{
    for (int k = 0; k < 4; ++k)
    {
        left[k] = frames[k].l;
        right[k] = frames[k].r;
    }
}
#endif

/** Runs perFrame (StereoPair in, StereoPair (&out)[numOutputs]) over n frames of the two input
    channels and writes each output to its pair of channels. Inputs may be outputs (in place). */
template <int numOutputs, typename PerFrame>
inline void forEachStereoFrame (const float* inLeft, const float* inRight, float* const (&outLeft)[numOutputs],
                                float* const (&outRight)[numOutputs], int n, PerFrame&& perFrame) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        StereoPair in[4], out[numOutputs][4];
        loadFourFrames (inLeft + i, inRight + i, in);
        for (int k = 0; k < 4; ++k)
        {
            StereoPair y[numOutputs];
            perFrame (in[k], y);
            for (int o = 0; o < numOutputs; ++o)
                out[o][k] = y[o];
        }
        for (int o = 0; o < numOutputs; ++o)
            storeFourFrames (outLeft[o] + i, outRight[o] + i, out[o]);
    }
    for (; i < n; ++i)
    {
        StereoPair y[numOutputs];
        perFrame (StereoPair::of (inLeft[i], inRight[i]), y);
        for (int o = 0; o < numOutputs; ++o)
        {
            outLeft[o][i] = y[o].left();
            outRight[o][i] = y[o].right();
        }
    }
}
} // namespace qx
