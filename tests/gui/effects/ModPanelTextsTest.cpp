/*
 * Checks the value texts shared by the modulation panels. The first test runs a table of text
 * functions, control values and exact strings, including values outside the range and not a
 * number. The second takes the free-rate text, reads the number back out of it and compares that
 * with the lookup table the units' own code fills. A change to either the display or the sound
 * curve alone therefore shows up here.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "effects/ModUnitCurves.h"
#include "gui/effects/ModPanelTexts.h"
#include "gui/rack/TimeData.h"
#include "platform/QxText.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// One row of the table. The text is a std::function, not a plain pointer, because the synced and
// free rows use lambdas that capture the note names.
struct TextCase
{
    const char* name;
    std::function<juce::String (double)> text;
    double v;
    const char* expected;
};
} // namespace

// The shared value texts: the figures the units play, the panels' formats, stored junk shown
// as the nearest end (not a number as 0).
TEST (ModPanelTexts, Table)
{
    using namespace qx::modtext;
    // Must outlive the two lambdas below, which hold it by reference.
    juce::SharedResourcePointer<TimeData> names;
    // Both lambdas use a span of 2.9 and a minimum of 0.1, so the free text ends at 2.9 + 0.1 =
    // "3.00 Hz", while the synced one runs through the names from "64" to "1/64".
    auto synced = [&] (double v) { return syncedRate (v, true, 2.9, 0.1, *names); };
    auto free = [&] (double v) { return syncedRate (v, false, 2.9, 0.1, *names); };
    // Values written as (double) 0.8f carry the float's rounding, which a plain 0.8 would not. The
    // sign survives rounding: gain at 0.499 is 24 * 0.499 - 12 = -0.024 and reads "-0.0 dB". The
    // three-range format cuts digits and doesn't round, so 1095 reads "1.09 kHz". The phaser
    // centre at 0.5 agrees: sqrt (100 * 12000) = 1095.4 Hz, also "1.09 kHz".
    const TextCase cases[] = {
        { "HP", highPass, 0.0, "20.0Hz" },
        { "HP", highPass, 1.0, "1000.0Hz" },
        { "HP", highPass, -3.0, "20.0Hz" },
        { "LP", lowPass, (double) 0.8f, "10506.1Hz" },
        { "LP", lowPass, 0.0, "800.0Hz" },
        { "LP", lowPass, 1.0, "20000.0Hz" },
        { "LP", lowPass, (double) 0.9f, "14495.6Hz" },
        { "gain", signedGain, 0.499, "-0.0 dB" },
        { "gain", signedGain, 0.5, "0.0 dB" },
        { "gain", signedGain, 1.0, "+12.0 dB" },
        { "gain", signedGain, 0.0, "-12.0 dB" },
        { "gain", signedGain, notANumber, "-12.0 dB" },
        { "percent", percent, (double) 0.4f, "40 %" },
        { "percent", percent, 1.7, "100 %" },
        { "percent", percent, notANumber, "0 %" },
        { "hundred", plainHundred, 0.25, "25" },
        { "signed %", signedPercent, 0.5, "0 %" },
        { "signed %", signedPercent, (double) 0.8f, "+60 %" },
        { "signed %", signedPercent, (double) 0.85f, "+70 %" },
        { "signed %", signedPercent, 0.0, "-100 %" },
        { "tone", signedHundred, 0.5, "0" },
        { "tone", signedHundred, 0.501, "+0" },
        { "tone", signedHundred, 0.0, "-100" },
        { "tone", signedHundred, 1.0, "+100" },
        { "delay", modDelay, 0.0, "2 ms" },
        { "delay", modDelay, (double) 0.2f, "2.7 ms" },
        { "delay", modDelay, 0.5, "5.2 ms" },
        { "delay", modDelay, 1.0, "19.9 ms" },
        { "3 ranges", threeRange, 999.99, "999.9 Hz" },
        { "3 ranges", threeRange, 1000.0, "1 kHz" },
        { "3 ranges", threeRange, 99.999, "99.99 Hz" },
        { "3 ranges", threeRange, 1095.0, "1.09 kHz" },
        { "synced", synced, 0.2, "6" },
        { "synced", synced, (double) 0.25f, "4" },
        { "synced", synced, 1.0, "1/64" },
        { "synced", synced, 0.0, "64" },
        { "synced", synced, notANumber, "64" },
        { "synced", synced, 9.0, "1/64" },
        { "free", free, 0.0, "0.10 Hz" },
        { "free", free, 1.0, "3.00 Hz" },
        { "release", releaseTime, (double) 0.5f, "141.9 ms" },
        { "release", releaseTime, 0.0, "20 ms" },
        { "release", releaseTime, 1.0, "1.5 s" },
        { "pre-delay", preDelay, 0.0, "0 ms" },
        { "fine gain", fineGain, 0.0, "-12 dB" },
        { "fine gain", fineGain, 1.0, "12 dB" },
        { "reverb LP", reverbLowPass, 0.0, "300 Hz" },
        { "reverb HP", reverbHighPass, 0.0, "20 Hz" },
        { "centre", phaserCentre, 0.0, "100 Hz" },
        { "centre", phaserCentre, (double) 0.481f, "1 kHz" },
        { "centre", phaserCentre, 0.5, "1.09 kHz" },
        { "centre", phaserCentre, 1.0, "12 kHz" },
        { "comb", [] (double v) { return combDelay (v, false); }, 0.0, "1 ms" },
        { "comb", [] (double v) { return combDelay (v, false); }, (double) 0.3f, "3.6 ms" },
        { "comb long", [] (double v) { return combDelay (v, true); }, 0.0, "1 ms" },
        { "comb long", [] (double v) { return combDelay (v, true); }, (double) 0.3f, "23.92 ms" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.v), juce::String (c.expected)) << c.name << " at " << c.v;
}

// The free-rate texts show the rate curve the units build (their rate tables), to the
// hundredth, over the whole knob: chorus, tri chorus, flanger and BBP 0.1..3 Hz, vibrato
// 0.1..10 Hz, phaser 0.05..20 Hz.
TEST (ModPanelTexts, FreeRatesFollowTheUnits)
{
    // The rate at the top of the knob is span + minimum, so 19.95 and 0.05 stand for 0.05..20 Hz.
    struct Curve
    {
        float span, minimum;
    };
    for (const auto& c : { Curve { 2.9f, 0.1f }, Curve { 9.9f, 0.1f }, Curve { 19.95f, 0.05f } })
    {
        juce::dsp::LookupTableTransform<float> table;
        // Filled by the units' function and not by a formula repeated here, so the test follows
        // the curve that is played.
        qx::modcurves::initRateTable (table, c.span, c.minimum);
        for (int i = 0; i <= 100; ++i)
        {
            const double v = i / 100.0;
            // getDoubleValue reads the leading number and stops at the " Hz".
            const double shown = qx::modtext::freeRate (v, c.span, c.minimum).getDoubleValue();
            // 0.0051 covers half of the last printed digit, and the 0.2 % share leaves room for
            // differences that grow with the rate. At 3 Hz the two may differ by 0.0111.
            EXPECT_NEAR (shown, (double) table.processSample ((float) v), 0.0051 + 0.002 * shown) << c.span << " at " << v;
        }
        // The top end gets no tolerance: the text has to be exactly the sum, "20.00 Hz" for the
        // last curve.
        EXPECT_EQ (qx::modtext::freeRate (1.0, c.span, c.minimum), qx::text::fixed (c.span + c.minimum, 2) + " Hz");
    }
}
