/*
 * Checks the value texts of several source panels and the geometry of a sweep trace without
 * building any panel. Each table row pairs a text function with an input and the string it must
 * return, and one parameterised test runs all the rows. The sweep trace is driven directly: it is
 * given a size first, then restarted, then fed points whose count and bounds are read back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "gui/modulation/ModPanelKit.h"
#include "gui/modulation/Mod_EnvfPanel.h"
#include "gui/modulation/Mod_XyPanel.h"
#include "gui/rack/TimeData.h"

namespace
{
struct TextCase
{
    const char* what;
    // Holds plain functions and lambdas alike, so a text function that needs a second argument
    // fits the same column.
    std::function<juce::String (double)> text;
    double v;
    const char* expected;
};

// The text is returned by value, so it outlives the shared names released here. The table wraps
// this call in lambdas, which puts off the lookup until a test runs.
juce::String rndRate (double v, bool synced)
{
    juce::SharedResourcePointer<TimeData> names;
    return qx::modkit::lfoRateText (v, synced, *names);
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Just enough to leave the centre: 0.5 plus this still rounds to 0.0 dB but must show a plus sign,
// so the sign cannot come from the rounded number.
constexpr double epsilon = 1.0e-9;

class SourcePanelTexts : public ::testing::TestWithParam<TextCase>
{
};
} // namespace

// The value texts of the envelope follower, random and XY panels, as the engines play them.
TEST_P (SourcePanelTexts, ShowWhatTheEnginePlays)
{
    const auto& c = GetParam();
    // The juce::String on the left makes this a comparison of characters, not of pointers.
    EXPECT_EQ (c.text (c.v), c.expected) << c.what << " at " << c.v;
}

// The rows cover both ends, the centre and bad input. 999.95 must stay 999.9 Hz and not round up
// to 1000.0, as kHz starts at 1000. Not a number gives a fallback: 30 for Fall, from its second
// argument 0.3, and the centre for XY.
INSTANTIATE_TEST_SUITE_P (
    Modulation, SourcePanelTexts,
    ::testing::Values (TextCase { "InGain", Mod_EnvfPanel::inGainText, 0.5, "0.0dB" },
                       TextCase { "InGain", Mod_EnvfPanel::inGainText, 0.5 + epsilon, "+0.0dB" },
                       TextCase { "InGain", Mod_EnvfPanel::inGainText, 0.0, "-24.0dB" },
                       TextCase { "InGain", Mod_EnvfPanel::inGainText, 1.0, "+24.0dB" },
                       TextCase { "InGain", Mod_EnvfPanel::inGainText, notANumber, "0.0dB" },
                       TextCase { "Freq", Mod_EnvfPanel::freqText, 0.0, "20 Hz" },
                       TextCase { "Freq", Mod_EnvfPanel::freqText, 0.5, "664.1 Hz" },
                       TextCase { "Freq", Mod_EnvfPanel::freqText, 1.0, "22 kHz" },
                       TextCase { "Freq Hz", Mod_EnvfPanel::freqTextOfHz, 999.95, "999.9 Hz" },
                       TextCase { "Freq Hz", Mod_EnvfPanel::freqTextOfHz, 1000.0, "1 kHz" },
                       TextCase { "Freq Hz", Mod_EnvfPanel::freqTextOfHz, 1234.5, "1.23 kHz" },
                       TextCase { "Thresh", Mod_EnvfPanel::threshText, 0.8728, "-7.64 dB" },
                       TextCase { "Thresh", Mod_EnvfPanel::threshText, 0.0, "-60 dB" },
                       TextCase { "Thresh", Mod_EnvfPanel::threshText, 1.0, "0 dB" },
                       TextCase { "Fall", [] (double v) { return qx::modkit::hundredText (v, 0.3); }, 0.3, "30" },
                       TextCase { "Fall", [] (double v) { return qx::modkit::hundredText (v, 0.3); }, notANumber, "30" },
                       TextCase { "RND Rate", [] (double v) { return rndRate (v, false); }, 0.3, "0.31 Hz" },
                       TextCase { "RND Rate synced", [] (double v) { return rndRate (v, true); }, 0.0, "64" },
                       TextCase { "RND Rate synced", [] (double v) { return rndRate (v, true); }, 0.3, "3" },
                       TextCase { "RND Rate synced", [] (double v) { return rndRate (v, true); }, 1.0, "1/64" },
                       TextCase { "XY", Mod_XyPanel::xyText, 0.0, "-100" },
                       TextCase { "XY", Mod_XyPanel::xyText, 0.5, "0" },
                       TextCase { "XY", Mod_XyPanel::xyText, 1.0, "+100" },
                       TextCase { "XY", Mod_XyPanel::xyText, 1.0e9, "+100" },
                       TextCase { "XY", Mod_XyPanel::xyText, notANumber, "0" }));

// The frequency runs from 20.05 Hz to 22001 Hz.
TEST (SourcePanelTexts, FreqEnds)
{
    // The table shows these ends as 20 Hz and 22 kHz, which hides the extra 0.05 and 1, so the
    // numbers are checked here.
    EXPECT_NEAR (Mod_EnvfPanel::freqHz (0.0), 20.05, 1e-9);
    EXPECT_NEAR (Mod_EnvfPanel::freqHz (1.0), 22001.0, 1e-6);
}

// A sweep trace: 127 points with a step of 1/128, 254 with 1/256, levels held to the area, and a
// restart begins at the left edge.
TEST (SweepTrace, PointsPerSweep)
{
    for (auto [step, points] : { std::pair<float, int> { 1.0f / 128.0f, 127 }, std::pair<float, int> { 1.0f / 256.0f, 254 } })
    {
        qx::modkit::SweepTrace sweep (step);
        sweep.setDisplaySize (100.0f, 50.0f);
        // The area is inset by 2 at the sides and 6 at top and bottom: 100 - 4 = 96 and 50 - 12 =
        // 38.
        EXPECT_EQ (sweep.area, juce::Rectangle<float> (2.0f, 6.0f, 96.0f, 38.0f));
        sweep.restart();
        int most = 0;
        // Three sweeps' worth, so a count that grew past its limit after the first wrap would show
        // in the maximum. With 127 points, i = 126 adds the last point of a sweep and i = 127 the
        // first of the next.
        for (int i = 0; i < 3 * points; ++i)
        {
            sweep.addPoint (0.5f);
            most = juce::jmax (most, sweep.pointsInSweep);
            if (i == points - 1)
                EXPECT_EQ (sweep.pointsInSweep, points);
            if (i == points)
                EXPECT_EQ (sweep.pointsInSweep, 1) << "the next point starts over";
        }
        EXPECT_EQ (most, points);
        // The stroked trace runs from the left edge to the last point, 1.5 thick.
        const auto drawn = sweep.stroked().getBounds();
        // Every level was 0.5, so the line is flat and its height is the stroke's thickness alone.
        EXPECT_NEAR (drawn.getX(), 2.0f, 1e-4f);
        EXPECT_NEAR (drawn.getRight(), sweep.trace.getBounds().getRight(), 1e-3f);
        EXPECT_NEAR (drawn.getHeight(), 1.5f, 1e-3f);
        sweep.restart();
        sweep.addPoint (2.0f);
        EXPECT_EQ (sweep.trace.getBounds().getTopLeft(), juce::Point<float> (2.0f, 6.0f)) << "held to the top, at the left edge";
        sweep.addPoint (-1.0f);
        // The bottom of the area is 6 + 38 = 44, where a level below 0 is held.
        EXPECT_FLOAT_EQ (sweep.trace.getBounds().getBottom(), 44.0f);
    }
}
