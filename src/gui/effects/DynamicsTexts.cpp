/*
 * Turns normalised control values into the texts shown on the dynamics panels. A value is first
 * made finite and usually held to 0..1, then mapped to dB, a ratio or milliseconds, mostly by the
 * engines' own functions, and finally cut to the decimals to show. Numbers are generally cut down
 * rather than rounded. The functions keep no state of their own apart from one shared compressor
 * instance used for its curves.
 */
#include "DynamicsTexts.h"

#include <cmath>

#include "dsp/QxCompressor.h"
#include "effects/CompEngine.h"
#include "effects/GateEngine.h"
#include "effects/LimiterEngine.h"
#include "platform/QxText.h"

namespace
{
// 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0, so the mappings below get an argument within
// 0..1.
float unitValue (double v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : 0.0f; }

/** The compressor's curves, from an instance of the unit's own processor (its tables are built
    once, on first use). */
const QxCompressor& compCurves()
{
    // Built on the first call and kept until the program ends, so later texts reuse the same
    // instance.
    static const QxCompressor curves;
    return curves;
}

/** floor (x * 10^decimals) / 10^decimals, a thousandth of a step over float noise so that exact
    steps print as themselves. */
double cut (double x, double scale) { return std::floor (x * scale + 1.0e-6) / scale; }
} // namespace

namespace qx::dyn
{
juce::String msText (double ms, bool twoSteps)
{
    if (! std::isfinite (ms))
        ms = 0.0;
    // The range is chosen from the uncut time, so 99.999 stays in this branch and reads 99.99 ms.
    // Further up, 345.67 reads 345.6 ms, and 1234.5 reads 1234 ms, or 1234.5 ms with twoSteps.
    if (ms < 100.0)
        return qx::text::general (cut (ms, 100.0)) + " ms";
    if (ms < 1000.0 || twoSteps)
        return qx::text::general (cut (ms, 10.0)) + " ms";
    return qx::text::general (std::floor (ms)) + " ms";
}

juce::String ratioText (double ratio) { return qx::text::general (cut (ratio, 100.0)) + "  :  1"; }

// Goes to the nearest integer instead of cutting: 0.256 reads 26 %.
juce::String mixText (double v) { return qx::text::nearest (100.0 * (std::isfinite (v) ? v : 0.0)) + " %"; }

//==============================================================================
float compAttackMs (double v) noexcept { return compCurves().attackMsFor (unitValue (v)); }
float compReleaseMs (double v) noexcept { return compCurves().releaseMsFor (unitValue (v)); }
float compRatio (double v) noexcept { return compCurves().ratioFor (unitValue (v)); }

juce::String compThreshText (double v) { return qx::text::general (cut (CompEngine::thresholdDbFor (unitValue (v)), 100.0)) + " dB"; }
juce::String compRatioText (double v) { return ratioText (compRatio (v)); }

juce::String compGainText (double v)
{
    const float x = unitValue (v);
    const double db = cut (24.0 * (double) x - 12.0, 100.0);
    // Values below the middle bring their own minus sign, so only the plus is added here: 0.75
    // reads +6 dB, 0.25 reads -6 dB and exactly 0.5 reads 0 dB without a sign.
    return (x > 0.5f ? "+" : "") + qx::text::general (db) + " dB";
}

// Attack times keep a decimal from 1000 ms upwards, whereas release times go over to whole
// milliseconds there.
juce::String compAttackText (double v) { return msText (compAttackMs (v), true); }
juce::String compReleaseText (double v) { return msText (compReleaseMs (v)); }

//==============================================================================
float gateRatio (double v) noexcept { return 1.0f + 9.0f * unitValue (v); }

juce::String gateThreshText (double v) { return qx::text::general (cut (GateEngine::thresholdDbFor (unitValue (v)), 100.0)) + " dB"; }
juce::String gateRatioText (double v) { return ratioText (gateRatio (v)); }
juce::String gateAttackText (double v) { return msText (GateEngine::attackMsFor (unitValue (v)), true); }
juce::String gateReleaseText (double v) { return msText (GateEngine::releaseMsFor (unitValue (v))); }

//==============================================================================
juce::String emphasisText (double v)
{
    const float x = unitValue (v);
    // The span of 201 lets the cast reach both ends: 0 gives -100.5 and so -100, 1 gives 100.5 and
    // so 100, and 0.75 gives 50.25 and so 50.
    const int n = (int) (201.0 * (double) x - 100.5); // cut towards zero
    return (x > 0.5f ? "+" : "") + juce::String (n);
}

//==============================================================================
juce::String limThreshText (double v)
{
    const float x = unitValue (v);
    // floor() goes towards the lower value, also below zero: 0.33 maps to -4.02 dB and reads -4.1
    // dB. The small addend keeps an exact tenth from slipping a step down.
    const float db = (float) std::floor (10.0 * (6.0 * (double) x - 6.0) + 1.0e-6) * 0.1f;
    return qx::text::general ((double) db) + " dB";
}

juce::String limGainText (double v)
{
    const float x = unitValue (v);
    // The decimal is kept even when it is zero, so 0.75 reads +6.0 dB here.
    return (x > 0.5f ? "+" : "") + qx::text::fixed (24.0 * (double) x - 12.0, 1) + " dB";
}

juce::String limReleaseText (double v) { return msText (LimiterEngine::releaseMsFor (unitValue (v))); }
} // namespace qx::dyn
