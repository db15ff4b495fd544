/*
 * Measures the frequency of a tone in a test signal to a fraction of an FFT bin; the caller must
 * supply at least start + 2^order samples.
 */
#pragma once

#include <cmath>
#include <vector>

#include <juce_dsp/juce_dsp.h>

namespace qxtest
{
/** The frequency of the strongest spectral peak of x[start, start + 2^order) (Hann window, FFT,
    parabolic interpolation between bins), searched between loHz and hiHz. */
inline double dominantFrequency (const std::vector<float>& x, int start, int order, double sampleRate,
                                 double loHz = 20.0, double hiHz = 20000.0)
{
    const int n = 1 << order;
    juce::dsp::FFT fft (order);
    // The transform works in place and needs room for 2n floats, though only the first n carry
    // input.
    std::vector<float> data ((size_t) (2 * n), 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (n - 1));
        data[(size_t) i] = (float) (w * x[(size_t) (start + i)]);
    }
    fft.performFrequencyOnlyForwardTransform (data.data());
    const double binHz = sampleRate / n;
    // These bounds skip the DC bin and keep both neighbours of the best bin inside the spectrum.
    const int lo = std::max (1, (int) (loHz / binHz)), hi = std::min (n / 2 - 2, (int) (hiHz / binHz));
    int best = lo;
    for (int k = lo; k <= hi; ++k)
        if (data[(size_t) k] > data[(size_t) best])
            best = k;
    // The tiny addend keeps the logarithm finite for an empty bin.
    const double a = std::log (data[(size_t) best - 1] + 1e-20), b = std::log (data[(size_t) best] + 1e-20),
                 c = std::log (data[(size_t) best + 1] + 1e-20);
    const double denom = a - 2.0 * b + c;
    // With a = 1, b = 2, c = 1.5 the offset is about +0.17, towards the stronger neighbour.
    const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return (best + offset) * binHz;
}
} // namespace qxtest
