#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/BiPhasor.h"
#include "dsp/QxSimdPhasor.h"
#include "dsp/QxSmoothPhasor.h"
#include "dsp/QxStereoPhasor.h"

namespace
{
/** Runs a stereo phasor over total samples in blocks of blockSize; returns the left phases. */
std::vector<float> runStereo (int blockSize, int total, float rateHz, float stereoOffset, std::vector<float>* right = nullptr)
{
    QxStereoPhasor p;
    p.prepare (48000.0);
    p.setRate (rateHz);
    p.setStereoOffset (stereoOffset);
    p.reset();
    std::vector<float> l ((size_t) total), r ((size_t) total);
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        float* ch[] = { l.data() + start, r.data() + start };
        juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n);
        p.process (block, n);
    }
    if (right != nullptr)
        *right = r;
    return l;
}

float cyclicDistance (float a, float b)
{
    const float d = std::abs (a - b);
    return std::min (d, 1.0f - d);
}
} // namespace

TEST (Phasors, BlockSizeDoesNotChangeThePhaseSequence)
{
    const auto reference = runStereo (1, 96000, 1.0f, 0.0f);
    for (int block : { 3, 4, 5, 511 })
    {
        const auto run = runStereo (block, 96000, 1.0f, 0.0f);
        // Float accumulation drifts apart slowly; a lost or doubled increment would not.
        for (size_t i = 0; i < 4800; i += 7)
            ASSERT_LT (cyclicDistance (run[i], reference[i]), 1e-4f) << block << " at " << i;
    }
    EXPECT_NEAR (reference[47999], 0.0f, 1e-3f); // one cycle per second at 1 Hz
    for (float x : reference)
        ASSERT_TRUE (x >= 0.0f && x < 1.0f);
}

TEST (Phasors, RightOutputLeadsByTheStereoOffset)
{
    std::vector<float> right;
    const auto left = runStereo (64, 4800, 3.0f, 0.0f, &right);
    EXPECT_EQ (left, right);
    const auto left2 = runStereo (64, 4800, 3.0f, 0.25f, &right);
    for (size_t i = 0; i < left2.size(); i += 13)
    {
        EXPECT_LT (cyclicDistance (right[i], left2[i] + 0.25f - std::floor (left2[i] + 0.25f)), 1e-5f);
        EXPECT_LT (right[i], 1.0f);
    }
}

TEST (Phasors, RateChangesRampWithoutAPhaseJump)
{
    QxStereoPhasor p;
    p.prepare (48000.0);
    p.setRate (10.0f);
    p.reset();
    std::vector<float> out (2000);
    float* ch[] = { out.data() };
    juce::dsp::AudioBlock<float> block (ch, 1, 1000);
    p.process (block, 1000);
    p.setRate (1000.0f);
    juce::dsp::AudioBlock<float> next (ch, 1, 2000);
    p.process (next, 2000);
    // The first step after the change is barely larger than before; the full step comes after 480 samples.
    EXPECT_LT (cyclicDistance (out[1], out[0]), 2.0f * 10.0f / 48000.0f + 1000.0f / 48000.0f / 480.0f * 2.0f);
    EXPECT_NEAR (cyclicDistance (out[1900], out[1899]), 1000.0f / 48000.0f, 1e-4f);
}

TEST (Phasors, OneShotStopsBelowOneAndReportsTheEnd)
{
    QxSimdPhasor p;
    p.prepare (48000.0);
    p.setOneShot (true);
    p.setIncrementNow (0.001f);
    std::vector<float> out (1500);
    p.process (out.data(), 1500);
    for (float x : out)
        ASSERT_LE (x, 0.9999f);
    EXPECT_FLOAT_EQ (out.back(), 0.9999f);
    EXPECT_TRUE (p.isFinished());
    p.reset();
    EXPECT_FALSE (p.isFinished());
}

TEST (Phasors, BiPhasorRunsBackwardsForNegativeRates)
{
    BiPhasor<float> p;
    p.prepare (48000.0);
    p.setRate (-4800.0f);
    p.reset();
    std::vector<float> l (32), r (32);
    float* ch[] = { l.data(), r.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, 32);
    p.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (l[0], 0.0f);
    EXPECT_NEAR (l[1], 0.9f, 1e-5f);
    EXPECT_NEAR (l[2], 0.8f, 1e-5f);
    EXPECT_EQ (l, r);
    for (float x : l)
        ASSERT_TRUE (x >= 0.0f && x <= 1.0f);
}

TEST (Phasors, SmoothPhasorWrapsLikeTheOthers)
{
    QxSmoothPhasor p;
    p.prepare (500.0); // below 1000 Hz counts as 1000
    p.setRateHz (250.0f);
    p.reset();
    std::vector<float> out (10);
    p.process (out.data(), 10);
    EXPECT_NEAR (out[0], 0.25f, 1e-6f);
    EXPECT_NEAR (out[3], 0.0f, 1e-6f);
}

// Wrapping a row of phases plus an offset four at a time gives fmodWrap of every sum, bit for
// bit: sums within [0, 2) (1 itself, just below 2), and rows where some sum is negative, 2 or
// more, or NaN, at lengths that leave a tail.
TEST (Phasors, OffsetWrapMatchesTheFractionalPartOfEverySum)
{
    using qx::phasor::fmodWrap;
    juce::Random random (3);
    std::vector<float> in (67), out (67);
    for (int trial = 0; trial < 40; ++trial)
    {
        const float offset = trial % 4 == 0 ? 0.5f : random.nextFloat() * (trial % 5 == 1 ? 3.0f : 1.0f);
        for (auto& v : in)
            v = random.nextFloat();
        in[5] = 1.0f - offset;                        // a sum of exactly 1
        in[9] = std::nextafter (2.0f, 0.0f) - offset; // just below 2
        if (trial % 7 == 3)
            in[(size_t) (trial % 60)] = -0.75f - offset;
        if (trial % 7 == 5)
            in[(size_t) (trial % 60)] = std::numeric_limits<float>::quiet_NaN();
        for (int n : { 67, 64, 3 })
        {
            qx::phasor::offsetWrap (in.data(), offset, out.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const float expected = fmodWrap (in[(size_t) i] + offset);
                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (out[(size_t) i])) << trial << " " << i;
                else
                    ASSERT_EQ (out[(size_t) i], expected) << trial << " " << n << " " << i << " " << in[(size_t) i] << " + " << offset;
            }
        }
    }
}
