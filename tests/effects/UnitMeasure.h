#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "UnitHarness.h"

// Steady-state measurements through one unit.
namespace qxtest
{
/** Samples [start, start + length) spanning the most whole periods of f that fit in the second
    half of n samples. */
struct Window
{
    int start, length;
};

inline Window wholePeriods (int n, double f, double sampleRate)
{
    const int periods = (int) std::floor ((n / 2) * f / sampleRate);
    const int length = periods > 0 ? (int) std::round (periods * sampleRate / f) : n / 2;
    return { n - length, length };
}

/** Complex gain of a channel at f: a sine of the given amplitude on both inputs for `seconds`,
    measured over whole periods of its second half. */
inline std::complex<double> unitGainAt (UnitHarness& h, double f, int channel = 0, double seconds = 0.5, float amplitude = 0.25f)
{
    const int n = (int) (seconds * h.sampleRate);
    const auto x = sine (f, h.sampleRate, n, amplitude);
    const auto out = h.renderMono (x);
    const auto w = wholePeriods (n, f, h.sampleRate);
    return gainAt (x.data(), out[(size_t) channel].data(), w.start, w.length, f, h.sampleRate);
}

inline double unitGainDbAt (UnitHarness& h, double f, int channel = 0, double seconds = 0.5)
{
    return toDb (std::abs (unitGainAt (h, f, channel, seconds)));
}

/** Level in dB of frequency f in a signal, relative to a sine of amplitude `reference`, over the
    whole periods of its second half. */
inline double levelDbAt (const std::vector<float>& y, double f, double sampleRate, double reference)
{
    const auto w = wholePeriods ((int) y.size(), f, sampleRate);
    return toDb (std::abs (bin (y.data(), w.start, w.length, f, sampleRate)) / reference);
}

/** White noise in -amplitude..amplitude. */
inline std::vector<float> noise (int n, float amplitude, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = amplitude * (2.0f * r.nextFloat() - 1.0f);
    return x;
}
} // namespace qxtest
