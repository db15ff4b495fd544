/*
 * Checks the value texts of the glitch effect's controls, and the numbers behind them, against
 * fixed expectations. The parameterised test takes one row at a time, calls the row's text
 * function with a control value and compares the whole string. Functions that also need a lookup
 * table, the note names or a sync flag are wrapped so that they fit the row's one-argument
 * signature. The plain test then checks the same curves as numbers, since rounding in a text could
 * hide a drift.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/SharedTable.h"
#include "gui/effects/GlitchTexts.h"
#include "gui/rack/TimeData.h"

namespace
{
// One row of the table: the text function, the control value fed to it and the exact string it has
// to give.
struct TextCase
{
    const char* label;
    // A plain function pointer, so a lambda with captures won't fit. That is why the shared
    // objects come from accessor functions and not from captured variables.
    juce::String (*make) (double);
    double v;
    const char* expected;
};

// Holds the shared table from the first call until the program ends. A SharedResourcePointer
// deletes its object when the last holder goes, so without this static the table could be built
// again for each row. Being local to the function, it isn't created while the rows are being
// registered.
juce::SharedResourcePointer<SharedTable>& table()
{
    static juce::SharedResourcePointer<SharedTable> t;
    return t;
}

// Same arrangement for the object that supplies the note names of the synced texts.
juce::SharedResourcePointer<TimeData>& names()
{
    static juce::SharedResourcePointer<TimeData> n;
    return n;
}

juce::String hp (double v) { return qx::glitch::highpassText (v, *table()); }
juce::String lp (double v) { return qx::glitch::lowpassText (v, *table()); }
// The free and synced wrappers differ in the flag alone, so one control value can be checked in
// both readings: 0.5 gives "186 ms" free and "1/8" synced.
juce::String sliceFree (double v) { return qx::glitch::sliceText (v, false, *names()); }
juce::String sliceSynced (double v) { return qx::glitch::sliceText (v, true, *names()); }
juce::String stopFree (double v) { return qx::glitch::stopText (v, false, *names()); }
juce::String stopSynced (double v) { return qx::glitch::stopText (v, true, *names()); }

// The instantiation below prefixes this suite's name, giving Glitch/GlitchTexts, so the plain test
// with the same suite name is listed apart from the rows.
class GlitchTexts : public ::testing::TestWithParam<TextCase>
{
};
} // namespace

// Each text from the edge values of its control. Times and cutoffs are what the units play:
// slices 5 ms + 995 ms (20^v - 1) / 19, stops 5 ms + 3995 ms (...), attack 1..500 ms, hold
// 0..1000 ms, decay 5..1000 ms, cutoffs 20 Hz..5 kHz and 50 Hz..20 kHz on the engines' curves.
TEST_P (GlitchTexts, ReadWhatTheUnitPlays)
{
    const auto& c = GetParam();
    // The label and value go into the failure message because the generated test names carry just
    // the row's index.
    EXPECT_EQ (c.make (c.v), juce::String (c.expected)) << c.label << " at " << c.v;
}

// Worked row: slice at 0.25 is 5 + 995 * (20^0.25 - 1) / 19 = 63.4, shown as "63 ms". The speed
// rows fit two straight lines meeting at x1: 0.49 gives 0.25 + 1.5 * 0.49 = 0.985, shown cut as
// "x0.98", and 0.75 gives 1 + 6 * 0.25 = 2.5. The exact middle prints "x1.0" but a hair above it
// "x1", so both are pinned. Infinity reads as 0, not as the upper end, hence "-12.0dB".
INSTANTIATE_TEST_SUITE_P (
    Glitch, GlitchTexts,
    ::testing::Values (
        TextCase { "high-pass", hp, 0.0, "20 Hz" }, TextCase { "high-pass", hp, 0.25, "79.5 Hz" },
        TextCase { "high-pass", hp, 0.5, "316.3 Hz" }, TextCase { "high-pass", hp, 0.75, "1.25 kHz" },
        TextCase { "high-pass", hp, 1.0, "5 kHz" }, TextCase { "low-pass", lp, 0.0, "50 Hz" },
        TextCase { "low-pass", lp, 0.25, "223.6 Hz" }, TextCase { "low-pass", lp, 0.5, "1 kHz" },
        TextCase { "low-pass", lp, 0.75, "4.47 kHz" }, TextCase { "low-pass", lp, 1.0, "20 kHz" },
        TextCase { "slice", sliceFree, 0.0, "5 ms" }, TextCase { "slice", sliceFree, 0.25, "63 ms" },
        TextCase { "slice", sliceFree, 0.5, "186 ms" }, TextCase { "slice", sliceFree, 0.75, "447 ms" },
        TextCase { "slice", sliceFree, 1.0, "998 ms" }, TextCase { "slice synced", sliceSynced, 0.0, "1/128" },
        TextCase { "slice synced", sliceSynced, 0.5, "1/8" }, TextCase { "slice synced", sliceSynced, 0.99, "1/1" },
        TextCase { "slice synced", sliceSynced, 1.0, "1/1" }, TextCase { "speed", qx::glitch::speedText, 0.0, "x0.25" },
        TextCase { "speed", qx::glitch::speedText, 0.49, "x0.98" }, TextCase { "speed", qx::glitch::speedText, 0.5, "x1.0" },
        TextCase { "speed", qx::glitch::speedText, 0.51, "x1.06" }, TextCase { "speed", qx::glitch::speedText, 0.75, "x2.5" },
        TextCase { "speed", qx::glitch::speedText, 1.0, "x4" }, TextCase { "speed", qx::glitch::speedText, 0.5 + 1.0e-9, "x1" },
        TextCase { "volume", qx::glitch::volumeText, 0.0, "0" }, TextCase { "volume", qx::glitch::volumeText, 0.5, "100" },
        TextCase { "volume", qx::glitch::volumeText, 1.0, "200" }, TextCase { "mix", qx::glitch::mixText, 0.5, "50 %" },
        TextCase { "mix", qx::glitch::mixText, 1.0, "100 %" }, TextCase { "mix", qx::glitch::mixText, 0.005, "0 %" },
        TextCase { "pan", qx::glitch::panText, 0.0, "L: 100" }, TextCase { "pan", qx::glitch::panText, 0.25, "L: 50" },
        TextCase { "pan", qx::glitch::panText, 0.5, "C" }, TextCase { "pan", qx::glitch::panText, 0.75, "R: 50" },
        TextCase { "pan", qx::glitch::panText, 1.0, "R: 100" }, TextCase { "stop", stopFree, 0.0, "5 ms" },
        TextCase { "stop", stopFree, 0.25, "239 ms" }, TextCase { "stop", stopFree, 0.5, "735 ms" },
        TextCase { "stop", stopFree, 1.0, "3995 ms" }, TextCase { "stop synced", stopSynced, 0.0, "1/64" },
        TextCase { "stop synced", stopSynced, 0.5, "1/6" }, TextCase { "stop synced", stopSynced, 0.96, "3/4" },
        TextCase { "stop synced", stopSynced, 1.0, "1/1" }, TextCase { "attack", qx::glitch::attackText, 0.0, "1.0 ms" },
        TextCase { "attack", qx::glitch::attackText, 0.1, "10.2 ms" }, TextCase { "attack", qx::glitch::attackText, 0.5, "92.2 ms" },
        TextCase { "attack", qx::glitch::attackText, 1.0, "499 ms" }, TextCase { "hold", qx::glitch::holdText, 0.0, "0.00 ms" },
        TextCase { "hold", qx::glitch::holdText, 0.1, "18.4 ms" }, TextCase { "hold", qx::glitch::holdText, 1.0, "998 ms" },
        TextCase { "decay", qx::glitch::decayText, 0.0, "5.0 ms" }, TextCase { "decay", qx::glitch::decayText, 0.1, "23.3 ms" },
        TextCase { "decay", qx::glitch::decayText, 1.0, "998 ms" }, TextCase { "shape", qx::glitch::shapeText, 0.5, "50" },
        TextCase { "gain", qx::glitch::gainText, 0.5, "0.0dB" }, TextCase { "gain", qx::glitch::gainText, 1.0, "+12.0dB" },
        TextCase { "gain", qx::glitch::gainText, 0.0, "-12.0dB" },
        // Outside input held to the range; not a number reads as 0.
        TextCase { "pan", qx::glitch::panText, 2.0, "R: 100" }, TextCase { "volume", qx::glitch::volumeText, -1.0, "0" },
        TextCase { "mix", qx::glitch::mixText, std::numeric_limits<double>::quiet_NaN(), "0 %" },
        TextCase { "gain", qx::glitch::gainText, std::numeric_limits<double>::infinity(), "-12.0dB" }));

// The numbers behind the texts are the engines' own: the slice and envelope times rise like
// 20^v between their ends, and the synced indices stay inside the 18 names.
TEST (GlitchTexts, MappingsSpanTheUnitsRanges)
{
    EXPECT_FLOAT_EQ (qx::glitch::sliceMs (0.0), 5.0f);
    // The curve ends slightly short of its nominal top, as the "998 ms" row shows, so the upper
    // ends get a tolerance while the lower ends are compared as floats.
    EXPECT_NEAR (qx::glitch::sliceMs (1.0), 1000.0f, 2.0f);
    EXPECT_NEAR (qx::glitch::stopMs (1.0), 4000.0f, 5.0f);
    EXPECT_FLOAT_EQ (qx::glitch::attackMs (0.0), 1.0f);
    EXPECT_NEAR (qx::glitch::attackMs (1.0), 500.0f, 1.0f);
    EXPECT_FLOAT_EQ (qx::glitch::holdMs (0.0), 0.0f);
    EXPECT_FLOAT_EQ (qx::glitch::decayMs (0.0), 5.0f);
    // Starts below any time in the range, so the first point, 5 ms, passes the strict comparison
    // too.
    float previous = -1.0f;
    // 21 points, 0.05 apart. Strictly greater also rules out flat stretches, where turning the
    // knob would change nothing.
    for (int i = 0; i <= 20; ++i)
    {
        const float ms = qx::glitch::sliceMs (i / 20.0);
        EXPECT_GT (ms, previous) << i;
        previous = ms;
    }
    // Halfway on an exponential curve is the geometric mean of its ends: 20 * sqrt (5000 / 20) =
    // 316.2 Hz here, and sqrt (50 * 20000) = 1000 Hz for the low-pass below.
    EXPECT_NEAR (qx::glitch::highpassHz (0.5, *table()), 20.0f * std::sqrt (250.0f), 0.5f);
    EXPECT_NEAR (qx::glitch::lowpassHz (0.5, *table()), 1000.0f, 1.0f);
    // Values outside 0..1 and not a number must still give a usable index, as the index picks one
    // of the names. The stop's lowest index is 2, so its list starts later than the slice's:
    // "1/64" against "1/128" at 0.
    for (double v : { -5.0, 0.0, 0.3, 1.0, 7.0, std::numeric_limits<double>::quiet_NaN() })
    {
        EXPECT_GE (qx::glitch::sliceNoteIndex (v), 0);
        EXPECT_LE (qx::glitch::sliceNoteIndex (v), 17);
        EXPECT_GE (qx::glitch::stopNoteIndex (v), 2);
        EXPECT_LE (qx::glitch::stopNoteIndex (v), 17);
    }
}
