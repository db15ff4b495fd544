#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

// Parameter curves shared by the modulation and reverb units.
namespace qx::modcurves
{
/** [4/4] Pade approximant of e^y, in single precision (close to e^y over 0..ln 20). */
inline float padeExp (float y) noexcept
{
    const float y2 = y * y, y3 = y2 * y, y4 = y2 * y2;
    return (1680.0f + 840.0f * y + 180.0f * y2 + 20.0f * y3 + y4) / (1680.0f - 840.0f * y + 180.0f * y2 - 20.0f * y3 + y4);
}

/** (P (v ln n) - 1) / (n - 1): 0 at v = 0, 1 at v = 1, about (n^v - 1) / (n - 1) between. */
inline float padeCurve (float v, float n) noexcept { return (padeExp (v * std::log (n)) - 1.0f) / (n - 1.0f); }

/** LFO rate curve (e^(x ln 64) - 1) / 63 x span + minimum, in Hz, as a 128-point table over 0..1. */
inline void initRateTable (juce::dsp::LookupTableTransform<float>& table, float spanHz, float minimumHz)
{
    table.initialise ([spanHz, minimumHz] (float x) { return (std::exp (x * std::log (64.0f)) - 1.0f) / 63.0f * spanHz + minimumHz; },
                      0.0f, 1.0f, 128);
}

/** Chorus and flanger delay time: 2 ms at 0 to 19.98 ms at 1, held to 1..100 ms. */
inline float delayTimeMs (float v) noexcept { return juce::jlimit (1.0f, 100.0f, padeCurve (v, 20.0f) * 18.0f + 2.0f); }

/** A 0..1 gain control as 24 v - 12 dB, returned as a linear gain (0 at or below -100 dB). */
inline float gainFromControl (float v) noexcept { return juce::Decibels::decibelsToGain (24.0f * v - 12.0f); }
} // namespace qx::modcurves
