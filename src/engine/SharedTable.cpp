/*
 * Computes the conversion curves once, in the constructor, so that later conversions are table
 * lookups. Each curve is a small function handed to build, which samples it over its input range;
 * expRange and warped make the functions for the frequency, rate and time ranges, while the plain
 * shapes are written in place. The constructor also names the 128 notes, with octave numbers that
 * depend on the detected host.
 */
#include "SharedTable.h"

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using Table = SharedTable::Table;

void build (Table& table, std::function<float (float)> f, float lo = 0.0f, float hi = 1.0f)
{
    table.initialise (std::move (f), lo, hi, SharedTable::numPoints);
}

/** lo * (hi/lo)^x, computed as exp (ln lo + x (ln hi - ln lo)) in single precision. */
std::function<float (float)> expRange (float lo, float hi)
{
    // Both ends must be above 0 for the logarithm. Equal steps of x give equal ratios: for 20 to
    // 1000, x = 0.5 gives about 141 Hz, the geometric mean.
    const float lnLo = std::log (lo), lnHi = std::log (hi);
    return [lnLo, lnHi] (float x) { return std::exp (lnLo + x * (lnHi - lnLo)); };
}

/** lo + span * (r^x - 1) / (r - 1) */
std::function<float (float)> warped (float lo, float span, float r)
{
    // The second argument is the span, not the upper end: 0.01 and 19.99 end at 20. r must not be
    // 1, and a larger r keeps the curve low for longer; with r = 300, x = 0.5 gives about 1.1 on
    // that range.
    return [lo, span, r] (float x) { return lo + span * (std::pow (r, x) - 1.0f) / (r - 1.0f); };
}
} // namespace

SharedTable::SharedTable()
{
    build (rateTo20, warped (0.01f, 19.99f, 300.0f));
    build (rateTo10, warped (0.01f, 9.99f, 300.0f));
    build (rateTo64, warped (0.01f, 63.99f, 300.0f));
    build (timeTo05, warped (0.0001f, 0.4999f, 600.0f));
    build (timeTo1A, warped (0.0001f, 0.9999f, 40.0f));
    build (timeTo1B, warped (0.005f, 0.995f, 600.0f));
    build (timeTo1C, warped (0.01f, 0.99f, 10.0f));
    build (linDown, [] (float x) { return 1.0f - x; });
    // The divisor is 1 - 2^-5.3, which brings the curve to 0 at x = 1. It drops early: x = 0.5 is
    // already down to about 0.14.
    build (expDownFast, [] (float x) { return 1.0f + (std::exp2 (-5.3f * x) - 1.0f) / 0.9746171f; });
    build (expDownSlow, [] (float x) { return 1.0f + (std::exp2 (5.3f * x) - 1.0f) / -38.396626f; });
    build (linUp, [] (float x) { return x; });
    build (expUpSlow, [] (float x) { return (std::exp2 (5.3f * x) - 1.0f) / 38.396626f; });
    build (expUpFast, [] (float x) { return (std::exp2 (-5.3f * x) - 1.0f) / -0.9746171f; });
    // x * |x| keeps the sign, and the rest maps -1..1 to 0..1: x = -0.5 gives 0.375.
    build (bipolarSquare, [] (float x) { return (float) (((double) (x * std::abs (x)) + 1.0) / 2.0); }, -1.0f, 1.0f);
    build (sqrtCurve, [] (float x) { return std::sqrt (x); });
    // Falls from about 1.333 at x = 0 towards 0.67 near the middle and climbs back to about 1.333
    // at x = 1, with a cubic on each side.
    build (vCurve, [] (float x) {
        float v = 1.0f;
        if (x < 0.5f)
            v = 1.0f - std::pow (2.0f * x, 3.0f);
        else if (x > 0.5f)
            v = std::pow (2.0f * x - 1.0f, 3.0f);
        return 0.67f + 0.66333336f * v;
    });
    build (pow18, [] (float x) { return std::pow (x, 1.8f); });
    build (smoothStep, [] (float x) { return 3.0f * x * x - 2.0f * x * x * x; });
    build (exp300, [] (float x) { return (std::pow (300.0f, x) - 1.0f) / 299.0f; });
    build (exp20, [] (float x) { return (juce::dsp::FastMathApproximations::exp (x * std::log (20.0f)) - 1.0f) / 19.0f; });
    build (smoothTime, warped (0.005f, 0.375f, 6.0f));
    // The sign is put back separately because pow of a negative base with a fractional exponent is
    // NaN.
    build (bipolarPow095, [] (float x) { return (x < 0.0f ? -1.0f : 1.0f) * std::pow (std::abs (x), 0.95f); }, -1.0f, 1.0f);
    build (bipolarPow23, [] (float x) { return (x < 0.0f ? -1.0f : 1.0f) * std::pow (std::abs (x), 2.3f); }, -1.0f, 1.0f);
    build (pow21, [] (float x) { return std::pow (x, 2.1f); });
    build (rate01To5, warped (0.1f, 4.9f, 64.0f));

    // The host is asked once, so the names stay fixed for the life of this object. Note 60 is
    // octave 5 before the offset: -2 makes it C3, -1 C4 and 0 C5.
    const int offset = noteOctaveOffset (juce::PluginHostType().type);
    for (int k = 0; k < 128; ++k)
        noteNames[(size_t) k] = makeNoteName (k, offset);

    build (hz20To1000, expRange (20.0f, 1000.0f));
    build (hz20To1200, expRange (20.0f, 1200.0f));
    build (hz20To800, expRange (20.0f, 800.0f));
    build (hz20To1500, expRange (20.0f, 1500.0f));
    build (hz20To1300, expRange (20.0f, 1300.0f));
    build (hz20To5000, expRange (20.0f, 5000.0f));
    build (hz500To21000, expRange (500.0f, 21000.0f));
    build (hz500To20000, expRange (500.0f, 20000.0f));
    build (hz800To20000, expRange (800.0f, 20000.0f));
    build (hz1000To20000, expRange (1000.0f, 20000.0f));
    build (hz100To21000, expRange (100.0f, 21000.0f));
    build (hz300To20000, expRange (300.0f, 20000.0f));
    build (hz50To20000, expRange (50.0f, 20000.0f));
    build (hz50To12000, expRange (50.0f, 12000.0f));
    build (hz50To500, expRange (50.0f, 500.0f));
}

int SharedTable::noteOctaveOffset (int hostType) noexcept
{
    using H = juce::PluginHostType;
    switch ((H::HostType) hostType)
    {
        case H::AvidProTools:
        case H::CakewalkSonar8:
        case H::CakewalkSonarGeneric:
        case H::CakewalkByBandlab:
        case H::Reaper:
            return -1;
        case H::FruityLoops:
            return 0;
        default:
            return -2;
    }
}

juce::String SharedTable::makeNoteName (int k, int octaveOffset)
{
    static const char* const pitchNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int octave = k / 12 + octaveOffset;
    // The minus sign goes in front of the pitch, so note 0 with offset -2 reads "-C2".
    return juce::String (octave < 0 ? "-" : "") + pitchNames[((k % 12) + 12) % 12] + juce::String (std::abs (octave));
}
