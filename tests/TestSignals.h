#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// Signals and measurements shared by the tests.
namespace qxtest
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double freqHz, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    std::vector<float> x ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        x[(size_t) i] = amplitude * (float) std::sin (2.0 * pi * freqHz * i / sampleRate);
    return x;
}

inline std::vector<float> impulse (int numSamples, int at = 0, float amplitude = 1.0f)
{
    std::vector<float> x ((size_t) numSamples, 0.0f);
    x[(size_t) at] = amplitude;
    return x;
}

/** Complex amplitude of a frequency over samples [start, start + n) (single-bin DFT). */
inline std::complex<double> bin (const float* x, int start, int n, double freqHz, double sampleRate)
{
    std::complex<double> acc (0.0, 0.0);
    for (int i = start; i < start + n; ++i)
        acc += (double) x[i] * std::exp (std::complex<double> (0.0, -2.0 * pi * freqHz * i / sampleRate));
    return acc * (2.0 / n);
}

/** Complex gain out/in at a frequency, measured over samples [start, start + n). Choose n as a
    whole number of periods. */
inline std::complex<double> gainAt (const float* in, const float* out, int start, int n, double freqHz, double sampleRate)
{
    return bin (out, start, n, freqHz, sampleRate) / bin (in, start, n, freqHz, sampleRate);
}

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1e-12)); }

inline double rms (const float* x, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += (double) x[i] * x[i];
    return std::sqrt (s / std::max (1, n));
}

inline float peak (const float* x, int n)
{
    float p = 0.0f;
    for (int i = 0; i < n; ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

inline bool allFinite (const float* x, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (x[i]))
            return false;
    return true;
}

inline int indexOfPeak (const float* x, int n)
{
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}

/** Frequency response of the first-order allpass (a + z^-1) / (1 + a z^-1) whose coefficient
    a = (t - 1) / (t + 1), t = tan (pi fc / fs), has its -90 degree point at fc. */
inline std::complex<double> allpassResponse (double fcHz, double freqHz, double sampleRate)
{
    const double t = std::tan (pi * fcHz / sampleRate);
    const double a = (t - 1.0) / (t + 1.0);
    const auto z1 = std::exp (std::complex<double> (0.0, -2.0 * pi * freqHz / sampleRate));
    return (a + z1) / (1.0 + a * z1);
}
} // namespace qxtest
