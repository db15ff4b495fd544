#pragma once

#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

/** A function tabulated over an input range and read with linear interpolation: the table and
    every value read are those of juce::dsp::LookupTableTransform<float> initialised with the same
    arguments, bit for bit (the same points, the same guard point, the same index arithmetic),
    but a whole block can be read at once: the indices of the block first (several samples at a
    time), then the table reads. Built on the message thread; reads never allocate. */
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
        table.resize (numPoints + 1);
        const float last = (float) (numPoints - 1);
        for (size_t i = 0; i < numPoints; ++i)
        {
            const float at = minInput + ((maxInput - minInput) * ((float) i - 0.0f)) / (last - 0.0f);
            table[i] = fn (juce::jlimit (minInput, maxInput, at));
        }
        table[numPoints] = table[numPoints - 1]; // guard point: the top input reads it with weight 0
    }

    /** The function at x, x held to the input range. */
    float processSample (float x) const noexcept
    {
        const float index = scaler * juce::jlimit (minValue, maxValue, x) + offset;
        const auto i = (unsigned int) index;
        const float f = index - (float) i;
        const float x0 = table[i], x1 = table[i + 1];
        return x0 + f * (x1 - x0);
    }

    /** processSample over n samples in place. */
    void process (float* data, int n) const noexcept
    {
        constexpr int run = 64;
        unsigned int at[run];
        float frac[run];
        const float* t = table.data();
        const float lo = minValue, hi = maxValue, sc = scaler, off = offset;
        for (int start = 0; start < n; start += run)
        {
            const int len = juce::jmin (run, n - start);
            float* x = data + start;
            for (int k = 0; k < len; ++k)
            {
                float held = x[k] < lo ? lo : x[k]; // jlimit (lo, hi, x) as two selects
                held = hi < held ? hi : held;
                const float index = sc * held + off;
                const int i = (int) index; // index >= 0, so the same as the unsigned conversion
                at[k] = (unsigned int) i;
                frac[k] = index - (float) i;
            }
            for (int k = 0; k < len; ++k)
            {
                const float x0 = t[at[k]], x1 = t[at[k] + 1];
                x[k] = x0 + frac[k] * (x1 - x0);
            }
        }
    }

private:
    std::vector<float> table = std::vector<float> (2, 0.0f);
    float minValue = 0.0f, maxValue = 1.0f, scaler = 0.0f, offset = 0.0f;
};
