#pragma once

#include <algorithm>
#include <cmath>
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

/** x held to -1..1. */
inline double clampUnit (double x) { return std::min (1.0, std::max (-1.0, x)); }

/** The clipper's curves as documented: 0 hard clip, 1 x / sqrt (x^2 + 1), 2 the cubic
    c - c^3 / 3 of x held to -1..1, 3 0.9 sin (pi/2 x) with the angle held to +-3.236068. */
inline double clipCurve (int curve, double x)
{
    switch (curve)
    {
        case 0: return clampUnit (x);
        case 1: return x / std::sqrt (x * x + 1.0);
        case 2: { const double v = clampUnit (x); return v - v * v * v / 3.0; }
        default: return 0.9 * std::sin (std::min (3.236068, std::max (-3.236068, x * 1.570796)));
    }
}

/** The overdrive's curves at a drive d as documented: mode 0 ("OD") sin (Y x) / sin (min (Y,
    pi/2)) with Y = (15.9 d^2 + 0.1) x 0.1 pi; otherwise ("Satu") the soft knee
    t + (z - t) / (1 + ((z - t) / (1 - t))^2) above t = 1 - d, (t + 1) / 2 beyond full scale. */
inline std::function<double (double)> driveCurve (int mode, double d)
{
    if (mode == 0)
    {
        const double y = (15.9 * d * d + 0.1) * 0.1 * pi;
        return [y] (double x) { return std::sin (y * x) / std::sin (std::min (std::max (y, 0.01), pi / 2)); };
    }
    const double t = 1.0 - d;
    return [t] (double x)
    {
        const double z = std::abs (x);
        const double v = z <= t ? z : z <= 1.0 ? t + (z - t) / (1.0 + std::pow ((z - t) / (1.0 - t), 2.0)) : (t + 1.0) / 2.0;
        return x < 0 ? -v : v;
    };
}
} // namespace qxtest
