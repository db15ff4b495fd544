#pragma once

#include <functional>

#include "UnitHarness.h"
#include "dsp/DistDynCoreSupport.h"

// Measurements on whole units: steady gain at a frequency, harmonics of a steady tone.
namespace qxtest
{
/** The (P(x ln 20) - 1) / 19 curve as documented, with P the [4/4] Pade approximant of e^y. */
inline double padeCurve20 (double x)
{
    const double y = x * std::log (20.0);
    const double p = (1680 + 840 * y + 180 * y * y + 20 * y * y * y + y * y * y * y) / (1680 - 840 * y + 180 * y * y - 20 * y * y * y + y * y * y * y);
    return (p - 1.0) / 19.0;
}

/** Complex gain of a unit at an integer frequency: two seconds of a sine, measured over the
    second. */
inline std::complex<double> unitGainAt (UnitHarness& h, double freqHz, float amplitude = 0.1f, size_t channel = 0)
{
    const int n = (int) h.sampleRate;
    const auto x = sine (freqHz, h.sampleRate, 2 * n, amplitude);
    const auto out = h.renderMono (x);
    return gainAt (x.data(), out[channel].data(), n, n, freqHz, h.sampleRate);
}

inline double unitGainDb (UnitHarness& h, double freqHz, float amplitude = 0.1f) { return toDb (std::abs (unitGainAt (h, freqHz, amplitude))); }
} // namespace qxtest
