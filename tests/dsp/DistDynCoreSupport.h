#pragma once

#include <functional>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "TestSignals.h"

// Running a DSP core on whole signals, and the Fourier series of a static curve.
namespace qxtest
{
using Signals = std::vector<std::vector<float>>;

/** Runs a prepared processor in place over every channel of a signal, in blocks. */
template <typename Processor>
Signals runCore (Processor& processor, Signals signal, int blockSize = 256)
{
    const size_t n = signal[0].size();
    std::vector<float*> pointers;
    for (auto& ch : signal)
        pointers.push_back (ch.data());
    for (size_t start = 0; start < n; start += (size_t) blockSize)
    {
        const auto len = std::min ((size_t) blockSize, n - start);
        juce::dsp::AudioBlock<float> block (pointers.data(), pointers.size(), start, len);
        juce::dsp::ProcessContextReplacing<float> context (block);
        processor.process (context);
    }
    return signal;
}

/** Prepares a processor for a rate, block size and channel count. */
template <typename Processor>
void prepareCore (Processor& processor, double rate, int blockSize = 256, int channels = 2)
{
    processor.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
}

/** Amplitude of harmonic k of curve (amplitude x sin t), from its Fourier series. */
inline double curveHarmonic (const std::function<double (double)>& curve, double amplitude, int k)
{
    constexpr int points = 8192;
    double s = 0.0, c = 0.0;
    for (int i = 0; i < points; ++i)
    {
        const double t = 2.0 * pi * i / points;
        const double y = curve (amplitude * std::sin (t));
        s += y * std::sin (k * t);
        c += y * std::cos (k * t);
    }
    return 2.0 / points * std::hypot (s, c);
}

/** Measured amplitude of harmonic k of a tone f0 in x over [start, start + n). */
inline double harmonicOf (const std::vector<float>& x, double f0, int k, double rate, int start, int n)
{
    return std::abs (bin (x.data(), start, n, k * f0, rate));
}
/** Amplitude of a sinusoid at freqHz in x over [start, start + n) through a Hann window, for
    frequencies that fall between analysis bins (its main lobe spans +-2 bins). */
inline double windowedLevel (const std::vector<float>& x, int start, int n, double freqHz, double rate)
{
    std::complex<double> acc (0.0, 0.0);
    double weight = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * i / n);
        acc += w * (double) x[(size_t) (start + i)] * std::exp (std::complex<double> (0.0, -2.0 * pi * freqHz * (start + i) / rate));
        weight += w;
    }
    return 2.0 * std::abs (acc) / weight;
}
} // namespace qxtest
