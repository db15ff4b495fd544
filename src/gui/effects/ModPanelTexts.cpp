/*
 * Turns stored control values into the strings the panels' knobs and number boxes show. A control
 * value first goes through held, then through a curve and a rounding or cutting step, and last
 * gets its unit. Where the sound units have their own mapping, as for the delay times, the modverb
 * rate and the phaser centre, the number is taken from it, so text and sound agree. hertz and
 * threeRange take a frequency instead of a control value and do their own finite check. No state
 * is kept between calls.
 */
#include "ModPanelTexts.h"

#include <cmath>

#include "dsp/QxDualComb.h"
#include "dsp/QxPhaser.h"
#include "effects/ModUnitCurves.h"
#include "effects/ModverbEngine.h"
#include "gui/rack/TimeData.h"
#include "platform/QxText.h"

namespace qx::modtext
{
// The finite test comes first because jlimit would pass a NaN through. Infinity fails it too and
// reads 0, not the nearest end.
double held (double v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0, 1.0, v) : 0.0; }

namespace
{
// Gives only the plus; a minus comes with the formatted number itself.
juce::String sign (double v) { return held (v) > 0.5 ? "+" : ""; }
} // namespace

juce::String percent (double v) { return text::nearest (100.0 * held (v)) + " %"; }

juce::String plainHundred (double v) { return text::nearest (100.0 * held (v)); }

juce::String signedPercent (double v) { return sign (v) + text::nearest ((2.0 * held (v) - 1.0) * 100.0) + " %"; }

juce::String signedHundred (double v) { return sign (v) + text::nearest (200.0 * held (v) - 100.0); }

// 20 x 50^v, so the middle position v = 0.5 reads 141.4Hz.
juce::String highPass (double v) { return text::fixed (20.0 * std::pow (50.0, held (v)), 1) + "Hz"; }

juce::String lowPass (double v) { return text::fixed (800.0 * std::pow (25.0, held (v)), 1) + "Hz"; }

juce::String signedGain (double v) { return sign (v) + text::fixed (24.0 * held (v) - 12.0, 1) + " dB"; }

juce::String modDelay (double v)
{
    const double ms = (double) qx::modcurves::delayTimeMs ((float) held (v));
    // The small addend keeps a product a hair under a whole tenth from losing one: 49.9999995 is
    // cut to 50 and shows 5, not 4.9.
    return text::general (std::floor (10.0 * ms + 1.0e-6) * 0.1) + " ms";
}

double rateHz (double v, double spanHz, double minimumHz) noexcept
{
    // exp (v ln 64) is 64^v. v = 0 gives the minimum, v = 1 the minimum plus the whole span, and v
    // = 0.5 gives (8 - 1) / 63, a ninth of the span.
    return (std::exp (held (v) * std::log (64.0)) - 1.0) / 63.0 * spanHz + minimumHz;
}

juce::String hertz (double hz) { return text::fixed (std::isfinite (hz) ? hz : 0.0, 2) + " Hz"; }

juce::String freeRate (double v, double spanHz, double minimumHz) { return hertz (rateHz (v, spanHz, minimumHz)); }

juce::String noteValue (double v, const TimeData& names)
{
    // With 25.5 the top position reaches index 25 by itself, and v = 0.5 gives 12.75, cut to 12.
    const int index = juce::jlimit (0, 25, (int) ((float) held (v) * 25.5f));
    return TimeData::entry (names.rateNames, index);
}

juce::String syncedRate (double v, bool synced, double spanHz, double minimumHz, const TimeData& names)
{
    return synced ? noteValue (v, names) : freeRate (v, spanHz, minimumHz);
}

juce::String modverbRate (double v)
{
    // The unit's float curve lands a hair below whole hundredths at its ends (5 Hz as 4.9999998).
    const double hz = (double) ModverbEngine::modRateHz ((float) held (v));
    // 4.9999998 Hz gives 499.99998, which the addend lifts over 500 before the cut.
    auto number = text::general (std::floor (100.0 * hz + 1.0e-4) * 0.01);
    while (number.length() < 5)
        number << " ";
    return number + "Hz";
}

juce::String threeRange (double hz)
{
    if (! std::isfinite (hz))
        hz = 0.0;
    if (hz < 100.0)
        return text::general (std::floor (100.0 * hz) * 0.01) + " Hz";
    if (hz < 1000.0)
        return text::general (std::floor (10.0 * hz) * 0.1) + " Hz";
    // 12345 Hz becomes 1234 after the cut and shows 12.34 kHz.
    return text::general (std::floor (hz / 10.0) * 0.01) + " kHz";
}

juce::String reverbLowPass (double v) { return threeRange (std::exp (4.199676745089637 * held (v) + 5.703815807433991)); }

juce::String reverbHighPass (double v) { return threeRange (std::exp (4.1738873948539865 * held (v) + 2.996232148595642)); }

juce::String preDelay (double v)
{
    // t is in seconds, so 100000 t counts hundredths of a millisecond: 0.25 gives 25000 and shows
    // 250 ms.
    const double t = ((double) qx::modcurves::padeExp ((float) (held (v) * std::log (20.0))) - 1.0) / 19.0 * 0.50053;
    return text::general (std::floor (100000.0 * t) * 0.01) + " ms";
}

// floor cuts towards minus infinity, so a gain of -0.024 dB shows -0.01.
juce::String fineGain (double v) { return text::general (std::floor (2400.0 * held (v) - 1200.0) * 0.01) + " dB"; }

juce::String releaseTime (double v)
{
    // The exponent is ln 124, which makes the fraction run from 0 to 1 and t from 0.02 to 1.5
    // seconds.
    const double t = (std::exp (4.820281565605037 * held (v)) - 1.0) / 123.0 * 1.48 + 0.02;
    if (t < 1.0)
        return text::general (std::floor (10000.0 * t) * 0.1) + " ms";
    return text::general (std::floor (100.0 * t) * 0.01) + " s";
}

juce::String phaserCentre (double v)
{
    const double low = QxPhaser::lowestCutoffHz, top = QxPhaser::highestCutoffHz;
    // Cut to whole hertz before the range is chosen, so 999.9 stays 999 Hz. The middle position
    // gives 1095 and shows 1.09 kHz.
    const double hz = std::floor (low * std::exp (held (v) * std::log (top / low)) + 1.0e-6);
    if (hz < 1000.0)
        return text::general (hz) + " Hz";
    return text::general (std::floor (hz / 10.0) * 0.01) + " kHz";
}

juce::String combDelay (double v, bool longRange)
{
    const double seconds = (double) QxDualComb::timeForPosition ((float) held (v), longRange ? 1 : 0);
    return text::general (std::floor (100000.0 * seconds + 1.0e-6) * 0.01) + " ms";
}
} // namespace qx::modtext
