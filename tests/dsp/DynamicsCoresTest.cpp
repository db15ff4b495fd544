#include <gtest/gtest.h>

#include "DistDynCoreSupport.h"
#include "dsp/QxCompressor.h"
#include "dsp/QxEnvShaper.h"
#include "dsp/QxGate.h"
#include "dsp/QxLimiter.h"

using namespace qxtest;

namespace
{
constexpr double rate = 48000.0;

/** A tone that is quiet, then loud for a while, then quiet again. */
std::vector<float> burst (int quietSamples, int loudSamples, float quiet, float loud, double freq = 1000.0)
{
    auto x = sine (freq, rate, 2 * quietSamples + loudSamples, 1.0f);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] *= ((int) i >= quietSamples && (int) i < quietSamples + loudSamples) ? loud : quiet;
    return x;
}
} // namespace

// The detector is the larger signed sample of the two channels, then its magnitude.
TEST (QxCompressor, DetectsTheLargerSignedSampleOfTheChannels)
{
    QxCompressor comp;
    prepareCore (comp, rate);
    auto out = runCore (comp, { std::vector<float> (64, -0.9f), std::vector<float> (64, 0.1f) }, 64);
    EXPECT_FLOAT_EQ (comp.getDetectorPeak(), 0.1f);
    out = runCore (comp, { std::vector<float> (64, -0.9f), std::vector<float> (64, -0.9f) }, 64);
    EXPECT_FLOAT_EQ (comp.getDetectorPeak(), 0.9f);
}

TEST (QxCompressor, RatioOneOrAThresholdAboveTheSignalLeavesItUnchanged)
{
    for (float ratioControl : { 0.0f, 0.5f })
    {
        QxCompressor comp;
        prepareCore (comp, rate);
        comp.setRatio (comp.ratioFor (ratioControl));
        comp.setThresholdGain (ratioControl == 0.0f ? 0.01f : 1.0f);
        const auto x = sine (500.0, rate, 9600, 0.9f);
        const auto out = runCore (comp, { x, x });
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_FLOAT_EQ (out[0][i], x[i]) << ratioControl;
    }
    QxCompressor comp;
    EXPECT_FLOAT_EQ (comp.ratioFor (0.0f), 1.0f);
    EXPECT_NEAR (comp.ratioFor (1.0f), 1.0f + 9.0f * 0.999f, 1e-3f);
    EXPECT_NEAR (comp.attackMsFor (1.0f), 499.5f, 0.1f);
    EXPECT_NEAR (comp.releaseMsFor (1.0f), 1198.8f, 0.2f);
}

// A range of 0 dB changes nothing; with the threshold at full scale a quieter tone is closed and
// comes out at the range's level once the decision has settled.
TEST (QxGate, AttenuatesByItsRangeWhileClosed)
{
    for (float rangeDb : { 0.0f, -20.0f, -60.0f })
    {
        QxGate gate;
        prepareCore (gate, rate);
        gate.setThresholdGain (1.0f);
        gate.setRangeDb (rangeDb);
        gate.setAttackMs (1.0f);
        gate.setReleaseMs (10.0f);
        const auto x = sine (1000.0, rate, 48000, 0.5f);
        const auto out = runCore (gate, { x, x });
        const double gain = std::abs (gainAt (x.data(), out[0].data(), 24000, 24000, 1000.0, rate));
        EXPECT_NEAR (toDb (gain), rangeDb, 0.05) << rangeDb;
    }
}

// The RMS detector opens the gate for a tone whose RMS is above the threshold.
TEST (QxGate, OpensAboveTheThresholdWithinTheReleaseTime)
{
    QxGate gate;
    prepareCore (gate, rate);
    gate.setThresholdGain (0.1f);
    gate.setRangeDb (-40.0f);
    gate.setAttackMs (5.0f);
    gate.setReleaseMs (2.0f);
    const auto x = burst (24000, 24000, 0.05f, 0.5f);
    const auto out = runCore (gate, { x, x });
    EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), 12000, 12000, 1000.0, rate))), -40.0, 0.1);
    EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), 36000, 12000, 1000.0, rate))), 0.0, 0.05);
    EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), 60000, 12000, 1000.0, rate))), -40.0, 0.1);
}

// With equal coefficients in each follower pair the shaper is neutral: the output is the input.
TEST (QxEnvShaper, EqualPairsLeaveTheSignalUnchanged)
{
    QxEnvShaper shaper;
    shaper.setAttackPair (QxEnvShaper::neutralAttack, QxEnvShaper::neutralAttack);
    shaper.setSustainPair (QxEnvShaper::neutralSustain, QxEnvShaper::neutralSustain);
    prepareCore (shaper, rate);
    const auto x = burst (4800, 9600, 0.0f, 0.8f);
    const auto out = runCore (shaper, { x, x });
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (out[0][i], x[i]) << i;
}

// Silence lets every follower fall to exactly 0, so a burst after it is shaped exactly like the
// first one was.
TEST (QxEnvShaper, SilenceClearsEveryFollower)
{
    QxEnvShaper shaper;
    shaper.setAttackPair (0.001f, 0.0316f);
    shaper.setSustainPair (0.99999f, 0.999f);
    prepareCore (shaper, rate);
    const int length = 4800 + 96000;
    auto x = burst (0, 4800, 0.0f, 0.8f);
    x.resize ((size_t) length, 0.0f);
    x.insert (x.end(), x.begin(), x.end());
    const auto out = runCore (shaper, { x, x }, 240);
    bool shaped = false;
    for (int i = 0; i < 4800; ++i)
    {
        ASSERT_EQ (out[0][(size_t) (length + i)], out[0][(size_t) i]) << i;
        shaped = shaped || out[0][(size_t) i] != x[(size_t) i];
    }
    EXPECT_TRUE (shaped);
}

struct LimiterCase
{
    double rate;
    float thresholdDb;
    float burstDb;
};

class LimiterCeiling : public ::testing::TestWithParam<LimiterCase> {};

// A tone that jumps from below the threshold to well above it never leaves above the
// threshold, and leaves delayed by the look-ahead.
TEST_P (LimiterCeiling, NeverExceedsTheThreshold)
{
    const auto c = GetParam();
    QxLimiter limiter;
    limiter.setThresholdDb (c.thresholdDb);
    prepareCore (limiter, c.rate);
    const int lookAhead = (int) (c.rate * 0.002);
    limiter.setLookAhead (lookAhead);
    limiter.attackEnvelope.setTc (0.002f);
    limiter.releaseEnvelope.setTc (0.05f);
    const float k = juce::Decibels::decibelsToGain (c.thresholdDb);
    const float loud = k * juce::Decibels::decibelsToGain (c.burstDb);
    for (double freq : { 100.0, 1000.0, 9000.0 })
    {
        auto x = sine (freq, c.rate, 3 * (int) c.rate, 1.0f);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] *= (i >= x.size() / 3 && i < 2 * x.size() / 3) ? loud : 0.5f * k;
        x[x.size() / 3 + 7] = loud; // a full step on top of it
        const auto out = runCore (limiter, { x, x });
        EXPECT_LE (peak (out[0].data(), (int) out[0].size()), k * 1.000001f) << freq;
        EXPECT_TRUE (allFinite (out[1].data(), (int) out[1].size()));
        // Below the threshold the signal passes unchanged, delayed by the look-ahead.
        const int quietStart = (int) x.size() / 6;
        for (int i = quietStart; i < quietStart + 1000; ++i)
            ASSERT_EQ (out[0][(size_t) i], x[(size_t) (i - lookAhead)]) << freq;
    }
}

INSTANTIATE_TEST_SUITE_P (QxLimiter, LimiterCeiling,
                          ::testing::Values (LimiterCase { 48000.0, -0.96f, 12.0f }, LimiterCase { 44100.0, -6.0f, 12.0f },
                                             LimiterCase { 192000.0, 0.0f, 12.0f }, LimiterCase { 22050.0, -3.0f, 40.0f }));

// The gain is already down when a peak leaves the delay: a single peak on one channel pulls
// both channels down from the look-ahead before it, at the attack speed.
TEST (QxLimiter, StartsLoweringTheGainALookAheadBeforeThePeak)
{
    QxLimiter limiter;
    limiter.setThresholdDb (-6.0206f);
    prepareCore (limiter, rate);
    limiter.setLookAhead (96);
    limiter.attackEnvelope.setTc (0.002f);
    limiter.releaseEnvelope.setTc (0.1f);
    std::vector<float> left (2048, 0.25f), right (2048, 0.25f);
    left[1000] = 1.0f;
    const auto out = runCore (limiter, { left, right });
    EXPECT_FLOAT_EQ (out[1][999], 0.25f);                   // untouched until the peak reaches the detector,
    EXPECT_LT (out[1][1000], 0.25f);                        // then the gain falls at once
    EXPECT_LT (out[1][1000 + 48], 0.25f * 0.75f);           // and is well down halfway through the look-ahead
    EXPECT_NEAR (out[0][1096], 0.5f, 1e-3f);                // the peak leaves at the ceiling
    EXPECT_LT (out[1][1096], 0.25f * 0.55f);                // and pulls the other channel down with it
}
