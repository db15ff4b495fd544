#include "FormantBp2.h"

#include <cmath>

#include "platform/QxMath.h"

namespace
{
/** tan (w) for 0 <= w < pi / 2 by a rational approximation (positive up to 0.49 pi). */
inline float rationalTan (float w) noexcept
{
    const float w2 = w * w, w4 = w2 * w2, w6 = w4 * w2;
    return w * (w6 - 378.0f * w4 + 17325.0f * w2 - 135135.0f) / (28.0f * w6 - 3150.0f * w4 + 62370.0f * w2 - 135135.0f);
}

inline float flushed (float v) noexcept { return (std::abs (v) > 1e-8f && std::isfinite (v)) ? v : 0.0f; }
} // namespace

void FormantBp2::prepare (double newSampleRate, int levelRampSamples, int qRampSlices) noexcept
{
    sampleRate = (float) juce::jmax (1000.0, newSampleRate);
    sampleRateInv = 1.0f / sampleRate;
    level.reset (juce::jmax (0, levelRampSamples));
    q.reset (juce::jmax (0, qRampSlices));
    reset();
}

void FormantBp2::reset() noexcept
{
    level.setCurrentAndTargetValue (level.getTargetValue());
    q.setCurrentAndTargetValue (q.getTargetValue());
    s1.fill (0.0f);
    s2.fill (0.0f);
}

void FormantBp2::processBlock (juce::dsp::AudioBlock<const float> input, juce::dsp::AudioBlock<float> output) noexcept
{
    const auto numChannels = juce::jmin (input.getNumChannels(), output.getNumChannels(), (size_t) 2);
    const auto numSamples = juce::jmin (input.getNumSamples(), output.getNumSamples());
    const float topHz = qx::maxCutoffHz (sampleRate);

    for (size_t start = 0; start < numSamples; start += sliceLength)
    {
        const size_t n = juce::jmin ((size_t) sliceLength, numSamples - start);
        centreHz += (targetHz - centreHz) * glideCoefficient;
        const float qNow = juce::jmax (0.01f, q.getNextValue());
        const float w = juce::MathConstants<float>::pi * juce::jlimit (0.0f, topHz, centreHz) * sampleRateInv;
        g = rationalTan (w);
        k = 1.0f / qNow;
        h = 1.0f / (g * g + k * g + 1.0f);
        const float gh = g * h, kg = k + g, twoG = 2.0f * g;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float* x = input.getChannelPointer (ch) + start;
            float* y = output.getChannelPointer (ch) + start;
            float a = s1[ch], b = s2[ch];
            for (size_t i = 0; i < n; ++i)
            {
                const float v = gh * (x[i] - kg * a - b);
                const float bp = a + v;
                a = bp + v;
                b += twoG * bp;
                y[i] = bp;
            }
            s1[ch] = a;
            s2[ch] = b;
        }
    }

    auto out = output.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    out.multiplyBy (level);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        s1[ch] = flushed (s1[ch]);
        s2[ch] = flushed (s2[ch]);
    }
}
