#include "PitchUtilTexts.h"

#include <cmath>

#include "dsp/QxGrainShifter5.h"
#include "effects/FrqShftrEngine.h"
#include "effects/HaasEngine.h"
#include "engine/SharedTable.h"
#include "gui/effects/ModPanelTexts.h"
#include "platform/QxText.h"

namespace qx::pitchtext
{
using qx::modtext::held;

namespace
{
juce::String plusAbove (double v) { return held (v) > 0.5 ? "+" : ""; }

/** floor(x), with x nudged up by a hair so that products like 2400 x 0.3 that land a rounding
    error below a whole number are not cut to the number below. */
double cut (double x) { return std::floor (x + 1.0e-9); }
} // namespace

juce::String semitones (double v)
{
    // In single precision, as the unit turns the knob into whole semitones.
    const int t = (int) std::trunc (49.0f * (float) held (v) - 24.5f);
    return (t > 0 ? "+" : "") + juce::String (t) + " st";
}

juce::String cents (double v)
{
    const int c = (int) std::trunc (101.0 * held (v) - 50.5);
    return plusAbove (v) + juce::String (c) + " cent";
}

juce::String grain (double v)
{
    return text::fixed (1000.0 * (double) QxGrainShifter5::grainSecondsFor ((float) held (v)), 1) + " ms";
}

juce::String coarseShift (double v)
{
    const double h = held (v);
    if (h == 0.5)
        return "0 Hz";
    const double hz = (double) FrqShftrEngine::coarseShiftHz ((float) h);
    const juce::String sign = h > 0.5 ? "+" : "-";
    const double a = std::abs (hz);
    if (a < 100.0)
        return sign + text::general (cut (100.0 * a) * 0.01) + "Hz";
    if (a < 1000.0)
        return sign + text::general (cut (10.0 * a) * 0.1) + "Hz";
    return sign + text::general (cut (a * 0.1) * 0.01) + "kHz";
}

juce::String fineShift (double v)
{
    const double h = held (v);
    if (h == 0.5)
        return "0 Hz";
    const double d = (double) FrqShftrEngine::fineShiftHz ((float) h);
    return (d > 0.0 ? "+" : "") + text::fixed (d, 1) + " Hz";
}

float shownShift (float published) noexcept { return std::isfinite (published) ? published + 0.0f : 0.0f; }

juce::String pitchReadout (float s)
{
    s = shownShift (s);
    return (s > 0.0f ? "+" : "") + text::fixed ((double) s, 2) + " st";
}

juce::String freqReadout (float s)
{
    s = shownShift (s);
    return (s > 0.0f ? "+" : "") + text::fixed ((double) s, 1) + " Hz";
}

juce::String utilGain (double v) { return plusAbove (v) + text::general (cut (2400.0 * held (v) - 1200.0) * 0.01) + " dB"; }

juce::String pan (double v)
{
    const double h = held (v);
    if (h == 0.5)
        return "C";
    return juce::String (h > 0.5 ? "R: " : "L: ") + text::general (cut (std::abs (200.0 * h - 100.0)));
}

juce::String width (double v) { return text::nearest (200.0 * held (v)) + " %"; }

juce::String haasDelay (double v)
{
    const double h = held (v);
    if (h == 0.5)
        return "---";
    // The unit delays one side by up to maxDelaySeconds, in proportion to the distance from 0.5.
    const double maxMs = std::round (1000.0 * (double) HaasEngine::maxDelaySeconds);
    return juce::String (h > 0.5 ? "R: " : "L: ") + text::general (cut (maxMs * std::abs (2.0 * h - 1.0))) + " ms";
}

juce::String bassMonoFreq (double v, const SharedTable& table)
{
    const double hz = (double) SharedTable::lookup (table.hz50To500, (float) held (v));
    if (hz < 100.0)
        return text::general (cut (10.0 * hz) * 0.1) + " Hz";
    return text::general (cut (hz)) + " Hz";
}

juce::String bassGain (double v) { return plusAbove (v) + text::general (cut (240.0 * held (v) - 120.0) * 0.1) + " dB"; }

float zoomFactor (double v) noexcept
{
    // A zoom that is no number shows the default magnification of 1.
    return std::isfinite (v) ? 4.0f * (float) juce::jlimit (0.0, 1.0, v) : 1.0f;
}

juce::String zoom (double v) { return "x" + text::fixed ((double) zoomFactor (v), 2); }
} // namespace qx::pitchtext
