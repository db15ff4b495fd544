#pragma once

#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
#endif

/** A function tabulated over an input range and read with linear interpolation: the table and
    every value read are those of juce::dsp::LookupTableTransform<float> initialised with the same
    arguments, bit for bit (the same points, the same guard point, the same index arithmetic),
    but a whole block can be read at once: the indices of the block first (several samples at a
    time), then the table reads, four at a time. Each point is stored beside its step to the next
    (the difference the interpolation takes), so one read fetches both. A NaN input reads the
    bottom of the range (the framework's transform would read far outside its table). Built on
    the message thread; reads never allocate. */
class QxLookupTable
{
public:
    QxLookupTable() = default;

    /** Tabulates fn at numPoints (at least 2) evenly spaced inputs from minInput to maxInput; allocates. */
    void initialise (const std::function<float (float)>& fn, float minInput, float maxInput, size_t numPoints)
    {
        jassert (maxInput > minInput && numPoints >= 2);
        minValue = minInput;
        maxValue = maxInput;
        scaler = (float) (numPoints - 1) / (maxInput - minInput);
        offset = -minInput * scaler;
        std::vector<float> table (numPoints + 1);
        const float last = (float) (numPoints - 1);
        for (size_t i = 0; i < numPoints; ++i)
        {
            const float at = minInput + ((maxInput - minInput) * ((float) i - 0.0f)) / (last - 0.0f);
            table[i] = fn (juce::jlimit (minInput, maxInput, at));
        }
        table[numPoints] = table[numPoints - 1]; // guard point: the top input reads it with weight 0
        // Point i and its step to point i + 1: the top index is numPoints - 1.
        pairs.assign (2 * numPoints, 0.0f);
        for (size_t i = 0; i < numPoints; ++i)
        {
            pairs[2 * i] = table[i];
            pairs[2 * i + 1] = table[i + 1] - table[i];
        }
    }

    /** The function at x, x held to the input range. */
    float processSample (float x) const noexcept
    {
        const float index = scaler * held (x) + offset;
        const auto i = (unsigned int) index;
        const float f = index - (float) i;
        return pairs[2 * i] + f * pairs[2 * i + 1];
    }

    /** processSample over n samples in place. */
    void process (float* data, int n) const noexcept
    {
        constexpr int run = 64;
        unsigned int at[run];
        float frac[run];
        const float* p = pairs.data();
        const float lo = minValue, hi = maxValue, sc = scaler, off = offset;
        for (int start = 0; start < n; start += run)
        {
            const int len = juce::jmin (run, n - start);
            float* x = data + start;
            for (int k = 0; k < len; ++k)
            {
                float h = x[k] > lo ? x[k] : lo; // held as in held(), as two selects
                h = hi < h ? hi : h;
                const float index = sc * h + off;
                const int i = (int) index; // index >= 0, so the same as the unsigned conversion
                at[k] = (unsigned int) i;
                frac[k] = index - (float) i;
            }
            int k = 0;
#if defined(__SSE2__) || defined(_M_X64)
            // Four points and their steps in four 8-byte reads, gathered into two vectors.
            for (; k + 4 <= len; k += 4)
            {
                const __m128 p0 = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p + 2 * at[k]));
                const __m128 p1 = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p + 2 * at[k + 1]));
                const __m128 p2 = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p + 2 * at[k + 2]));
                const __m128 p3 = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p + 2 * at[k + 3]));
                const __m128 first = _mm_unpacklo_ps (p0, p1); // point 0, point 1, step 0, step 1
                const __m128 second = _mm_unpacklo_ps (p2, p3);
                const __m128 points = _mm_movelh_ps (first, second), steps = _mm_movehl_ps (second, first);
                _mm_storeu_ps (x + k, _mm_add_ps (points, _mm_mul_ps (_mm_loadu_ps (frac + k), steps)));
            }
#endif
            for (; k < len; ++k)
                x[k] = p[2 * at[k]] + frac[k] * p[2 * at[k] + 1];
        }
    }

private:
    /** x held to the input range; NaN to its bottom. */
    float held (float x) const noexcept
    {
        const float h = x > minValue ? x : minValue;
        return maxValue < h ? maxValue : h;
    }

    std::vector<float> pairs = std::vector<float> (4, 0.0f);
    float minValue = 0.0f, maxValue = 1.0f, scaler = 0.0f, offset = 0.0f;
};
