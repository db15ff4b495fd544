/*
 * Turns a knob position from 0 to 1 into the text shown for it. Times and frequencies pass through
 * three stages: the position is held to its range, a curve or shared table maps it to milliseconds
 * or hertz, and a formatter cuts the number to the digits shown. The other texts are computed
 * straight from the position. Nothing here keeps state, so the functions can be called in any
 * order.
 */
#include "GlitchTexts.h"

#include <cmath>

#include "dsp/QxPade.h"
#include "engine/SharedTable.h"
#include "gui/rack/TimeData.h"
#include "platform/QxText.h"

namespace qx::glitch
{
namespace
{
    // The finite test comes first because clamping works by comparisons, which a NaN would pass
    // unchanged. An infinite value therefore reads as 0, not as the nearer end.
    double unit (double v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0; }

    /** (E(v ln 20) - 1) / 19, the rising curve the three engines share. */
    float rise (double v) noexcept { return qx::pade::exp20Curve ((float) unit (v)); }

    // Cuts rather than rounds: 173.9 reads 173.
    juce::String wholeNumber (double x) { return juce::String ((juce::int64) std::floor (x)); }
} // namespace

float sliceMs (double v) noexcept { return rise (v) * 995.0f + 5.0f; }
float stopMs (double v) noexcept { return rise (v) * 3995.0f + 5.0f; }
float attackMs (double v) noexcept { return rise (v) * 499.0f + 1.0f; }
float holdMs (double v) noexcept { return rise (v) * 1000.0f; }
float decayMs (double v) noexcept { return rise (v) * 995.0f + 5.0f; }

float highpassHz (double v, const SharedTable& table) noexcept { return SharedTable::lookup (table.hz20To5000, (float) unit (v)); }
float lowpassHz (double v, const SharedTable& table) noexcept { return SharedTable::lookup (table.hz50To20000, (float) unit (v)); }

// The factor 17.5 leaves the last index half the travel of the others: 0.5 gives 8.75, so 8, and
// 17 starts near 0.971.
int sliceNoteIndex (double v) noexcept { return juce::jlimit (0, 17, (int) (17.5f * (float) unit (v))); }
// Adding 2 skips the first two names: 0 gives 2, 0.5 gives 7 + 2 = 9, and 1 gives 15 + 2 = 17.
int stopNoteIndex (double v) noexcept { return juce::jlimit (2, 17, (int) (15.5f * (float) unit (v)) + 2); }

juce::String frequencyText (float hz)
{
    // The curves land a few millionths below their round ends (4999.998 Hz for 5 kHz): that much
    // is let through before the digits are cut, far below the last digit shown.
    const double f = std::isfinite (hz) ? (double) hz * (1.0 + 1.0e-5) : 0.0;
    // The unit is chosen after the allowance, so 999.995 Hz already reads in kilohertz.
    if (f < 1000.0)
        return qx::text::general (std::floor (10.0 * f) * 0.1) + " Hz";
    return qx::text::general (std::floor (0.1 * f) * 0.01) + " kHz";
}

juce::String highpassText (double v, const SharedTable& table) { return frequencyText (highpassHz (v, table)); }
juce::String lowpassText (double v, const SharedTable& table) { return frequencyText (lowpassHz (v, table)); }

juce::String sliceText (double v, bool synced, const TimeData& names)
{
    if (synced)
        return TimeData::entry (names.lengthNames, sliceNoteIndex (v));
    return wholeNumber (sliceMs (v)) + " ms";
}

juce::String stopText (double v, bool synced, const TimeData& names)
{
    if (synced)
        return TimeData::entry (names.lengthNames, stopNoteIndex (v));
    return wholeNumber (stopMs (v)) + " ms";
}

juce::String speedText (double v)
{
    v = unit (v);
    if (v == 0.5)
        return "x1.0";
    // Two straight lines meet at the centre, counted in hundredths: 0.75 gives 250 (2.5), 0.25
    // gives 62.5, cut to 62 (0.62).
    const double hundredths = v > 0.5 ? std::floor ((v - 0.5) * 300.0 * 2.0 + 100.0) : std::floor (v * 75.0 * 2.0 + 25.0);
    return "x" + qx::text::general (hundredths * 0.01);
}

juce::String volumeText (double v) { return wholeNumber (200.0 * unit (v)); }

juce::String mixText (double v) { return qx::text::nearest (100.0 * unit (v)) + " %"; }

juce::String panText (double v)
{
    v = unit (v);
    if (v == 0.5)
        return "C";
    // Just off centre the side already shows with a zero: 0.501 reads "R: 0".
    return (v > 0.5 ? "R: " : "L: ") + wholeNumber (std::abs (200.0 * v - 100.0));
}

juce::String envTimeText (float ms)
{
    const double t = std::isfinite (ms) ? (double) ms : 0.0;
    if (t < 1.0)
        return qx::text::fixed (t, 2) + " ms";
    if (t < 100.0)
        return qx::text::fixed (t, 1) + " ms";
    return wholeNumber (t) + " ms";
}

juce::String attackText (double v) { return envTimeText (attackMs (v)); }
juce::String holdText (double v) { return envTimeText (holdMs (v)); }
juce::String decayText (double v) { return envTimeText (decayMs (v)); }

juce::String shapeText (double v) { return wholeNumber (100.0 * unit (v)); }

juce::String gainText (double v)
{
    v = unit (v);
    // The sign is added by hand for the upper half only; the lower half brings its own minus.
    return juce::String (v > 0.5 ? "+" : "") + qx::text::fixed (24.0 * v - 12.0, 1) + "dB";
}
} // namespace qx::glitch
