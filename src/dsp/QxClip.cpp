#include "QxClip.h"

#include <cmath>

#include "QxSinCos.h"

namespace
{
/** Antiderivative of the clip to -1..1. */
inline float clipAntiderivative (float x) noexcept
{
    if (x > 1.0f)
        return x - 0.5f;
    if (x < -1.0f)
        return -0.5f - x;
    return 0.5f * x * x;
}
} // namespace

void QxClip::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    path.prepare (spec.numChannels, spec.maximumBlockSize);
    reset();
}

void QxClip::reset()
{
    previous.fill (0.0f);
    path.reset();
}

void QxClip::shape (int curve, float* x, size_t n, float& prev) noexcept
{
    switch (curve)
    {
        case 0:
        {
            float p = prev;
            for (size_t i = 0; i < n; ++i)
            {
                const float v = x[i];
                const float d = v - p;
                // Where the step is too small for the difference quotient, the clip itself.
                x[i] = std::abs (d) < 1.0e-7f ? juce::jlimit (-1.0f, 1.0f, v)
                                               : (clipAntiderivative (v) - clipAntiderivative (p)) / d;
                p = v;
            }
            prev = p;
            break;
        }
        case 1:
            for (size_t i = 0; i < n; ++i)
                x[i] = x[i] / std::sqrt (x[i] * x[i] + 1.0f);
            break;
        case 2:
            // The limits and the cubic in passes of their own, each several samples at a time.
            for (size_t i = 0; i < n; ++i)
            {
                const float above = x[i] < -1.0f ? -1.0f : x[i];
                x[i] = above > 1.0f ? 1.0f : above;
            }
            for (size_t i = 0; i < n; ++i)
            {
                const float c = x[i];
                x[i] = c - c * c * c * 0.33333334f;
            }
            break;
        case 3:
            // The limits in one pass and the sine through qx::sin (within 1e-7, inline and free
            // of branches) in another, each running several samples at a time.
            for (size_t i = 0; i < n; ++i)
            {
                const float a = x[i] * 1.570796f;
                const float above = a < -3.236068f ? -3.236068f : a;
                x[i] = above > 3.236068f ? 3.236068f : above;
            }
            for (size_t i = 0; i < n; ++i)
                x[i] = 0.9f * qx::sin (x[i]);
            break;
        default:
            break;
    }
}

void QxClip::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    path.process (context, [this] (juce::dsp::AudioBlock<float>& up) noexcept
    {
        jassert (up.getNumChannels() <= previous.size());
        const size_t channels = juce::jmin (up.getNumChannels(), previous.size());
        for (size_t ch = 0; ch < channels; ++ch)
            shape (curve, up.getChannelPointer (ch), up.getNumSamples(), previous[ch]);
    });
}
