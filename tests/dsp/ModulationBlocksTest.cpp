#include <gtest/gtest.h>

#include "TestSignals.h"
#include "dsp/QxDualComb.h"
#include "dsp/QxTptOnePole.h"

using namespace qxtest;

namespace
{
/** Complex gain of a one-pole at a frequency, measured on a sine after its transient. */
std::complex<double> measure (QxTptOnePole& filter, double freqHz, double rate)
{
    const int n = (int) rate / 2;
    auto x = sine (freqHz, rate, n, 0.5f);
    auto y = x;
    filter.process (y.data(), n, 0);
    return gainAt (x.data(), y.data(), n / 2, n / 2, freqHz, rate);
}
} // namespace

// A cutoff set before prepare takes effect at the prepared rate: -3.01 dB at the cutoff for the
// low-pass and the high-pass, unity everywhere for the allpass (-90 degrees at the cutoff).
class OnePoleAtRate : public ::testing::TestWithParam<double> {};

TEST_P (OnePoleAtRate, CutoffSitsWhereItWasAsked)
{
    const double rate = GetParam();
    const float cutoff = 3000.0f;
    for (auto type : { QxTptOnePole::Type::lowpass, QxTptOnePole::Type::highpass, QxTptOnePole::Type::allpass })
    {
        QxTptOnePole f (type, cutoff);
        f.prepare (rate);
        const auto g = measure (f, cutoff, rate);
        if (type == QxTptOnePole::Type::allpass)
        {
            EXPECT_NEAR (std::abs (g), 1.0, 1e-3) << rate;
            EXPECT_NEAR (std::abs (std::arg (g)), pi / 2.0, 0.01) << rate;
        }
        else
        {
            EXPECT_NEAR (toDb (std::abs (g)), -3.0103, 0.02) << rate;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ModulationBlocks, OnePoleAtRate, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0));

// A cutoff at or above Nyquist is held to 0.49 x the rate: the filter stays a low-pass.
TEST (ModulationBlocks, OnePoleCutoffIsHeldBelowNyquist)
{
    for (double rate : { 22050.0, 32000.0 })
    {
        QxTptOnePole lp (QxTptOnePole::Type::lowpass, 20000.0f);
        lp.prepare (rate);
        EXPECT_FLOAT_EQ (lp.getCutoffHz(), (float) (0.49 * rate));
        EXPECT_NEAR (toDb (std::abs (measure (lp, 1000.0, rate))), 0.0, 0.05) << rate;
        lp.setCutoffHz (1e9f);
        EXPECT_FLOAT_EQ (lp.getCutoffHz(), (float) (0.49 * rate));
        lp.setCutoffHz (std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (lp.getCutoffHz(), qx::minCutoffHz) << "NaN: the lowest cutoff";
    }
}

// The comb's delay positions: 1 ms at 0; 35 ms and 300 ms at 1 (by the Pade curve, 34.97 and
// 299.7 ms); 3.61 ms at 0.3.
TEST (ModulationBlocks, CombTimesSpanTheirRanges)
{
    EXPECT_NEAR (QxDualComb::timeForPosition (0.0f, 0), 0.001f, 1e-7f);
    EXPECT_NEAR (QxDualComb::timeForPosition (0.0f, 1), 0.001f, 1e-7f);
    EXPECT_NEAR (QxDualComb::timeForPosition (1.0f, 0), 0.035f, 5e-5f);
    EXPECT_NEAR (QxDualComb::timeForPosition (1.0f, 1), 0.3f, 4e-4f);
    EXPECT_NEAR (QxDualComb::timeForPosition (0.3f, 0), 0.003606f, 2e-6f);
    EXPECT_NEAR (QxDualComb::timeForPosition (7.0f, 0), QxDualComb::timeForPosition (1.0f, 0), 1e-9f) << "held to its range";
}
