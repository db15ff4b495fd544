#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "UnitMeasure.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr int bassMonoId = qx::fx::BassMono * 1000 + 100;
constexpr int haasId = qx::fx::Haas * 1000 + 100;
constexpr int utilId = qx::fx::Util * 1000 + 100;
constexpr int scopeId = qx::fx::Scope * 1000 + 103;

std::vector<float> negated (std::vector<float> x)
{
    for (auto& v : x)
        v = -v;
    return x;
}

std::vector<float> added (const std::vector<float>& a, const std::vector<float>& b)
{
    auto y = a;
    for (size_t i = 0; i < y.size(); ++i)
        y[i] += b[i];
    return y;
}
} // namespace

//==============================================================================
// Bass Mono

// Below the crossover (158 Hz at the centre) the two channels are folded to mono, so opposite
// lows cancel and a one-sided low reaches both sides at half level; well above it the signal
// passes as it is, left and right apart, at the Linkwitz-Riley sum's flat level.
TEST (BassMono, FoldsTheLowsToMonoAndLeavesTheHighs)
{
    const double rate = 48000.0;
    const int n = 48000;
    const auto low = sine (40.0, rate, n, 0.5f), high = sine (5000.0, rate, n, 0.5f);
    const auto silence = std::vector<float> ((size_t) n, 0.0f);
    {
        UnitHarness h (bassMonoId, {}, rate, 256);
        const auto out = h.render (low, negated (low));
        EXPECT_LT (levelDbAt (out[0], 40.0, rate, 0.5), -30.0);
        EXPECT_LT (levelDbAt (out[1], 40.0, rate, 0.5), -30.0);
    }
    {
        UnitHarness h (bassMonoId, {}, rate, 256);
        const auto out = h.render (low, silence);
        EXPECT_NEAR (levelDbAt (out[0], 40.0, rate, 0.5), -6.02, 0.3);
        EXPECT_NEAR (levelDbAt (out[1], 40.0, rate, 0.5), -6.02, 0.3);
    }
    {
        UnitHarness h (bassMonoId, {}, rate, 256);
        const auto out = h.render (high, negated (high));
        EXPECT_NEAR (levelDbAt (out[0], 5000.0, rate, 0.5), 0.0, 0.05);
        EXPECT_NEAR (levelDbAt (out[1], 5000.0, rate, 0.5), 0.0, 0.05);
        const auto side = h.render (high, silence);
        EXPECT_NEAR (levelDbAt (side[0], 5000.0, rate, 0.5), 0.0, 0.05);
        EXPECT_LT (levelDbAt (side[1], 5000.0, rate, 0.5), -40.0);
    }
}

// The crossover runs from 50 Hz ("b" 0) to 500 Hz ("b" 1): an opposite-polarity 200 Hz tone is
// folded away with the crossover at the top and kept with it at the bottom.
TEST (BassMono, CrossoverSpansFiftyToFiveHundredHertz)
{
    const double rate = 48000.0;
    const auto x = sine (200.0, rate, 48000, 0.5f);
    UnitHarness top (bassMonoId, { { "b", 1.0 } }, rate, 256);
    EXPECT_LT (levelDbAt (top.render (x, negated (x))[0], 200.0, rate, 0.5), -20.0);
    UnitHarness bottom (bassMonoId, { { "b", 0.0 } }, rate, 256);
    EXPECT_NEAR (levelDbAt (bottom.render (x, negated (x))[0], 200.0, rate, 0.5), 0.0, 0.3);
}

// "c" sets the level of the mono lows from -12 to +12 dB; the highs keep theirs.
TEST (BassMono, BassGainActsOnTheLowsOnly)
{
    const double rate = 48000.0;
    const int n = 48000;
    const auto x = added (sine (40.0, rate, n, 0.25f), sine (6000.0, rate, n, 0.25f));
    const std::pair<float, double> rows[] = { { 0.0f, -12.0 }, { 0.5f, 0.0 }, { 1.0f, 12.0 } };
    for (const auto& [gain, db] : rows)
    {
        UnitHarness h (bassMonoId, { { "c", gain } }, rate, 256);
        const auto out = h.renderMono (x);
        EXPECT_NEAR (levelDbAt (out[0], 40.0, rate, 0.25), db, 0.3) << gain;
        EXPECT_NEAR (levelDbAt (out[1], 6000.0, rate, 0.25), 0.0, 0.05) << gain;
    }
}

//==============================================================================
// Haas

struct HaasCase
{
    float knob;
    double rate;
    int delay0, delay1; // samples after the glide
};

class HaasDelay : public ::testing::TestWithParam<HaasCase> {};

// Knob 0 delays channel 0 by 40 ms, 1 delays channel 1, 0.5 delays neither; the delays glide
// there through a 0.13 Hz low-pass (about 12 s to come within a tenth of a sample of 40 ms). The
// knob's ends are held at 0.00001 and 0.999999, a few hundredths of a sample short of 40 ms.
TEST_P (HaasDelay, DelaysOneChannelAfterTheGlide)
{
    const auto& c = GetParam();
    UnitHarness h (haasId, { { "b", c.knob } }, c.rate, 512);
    h.renderMono (std::vector<float> ((size_t) (15.0 * c.rate), 0.0f));
    const auto out = h.renderMono (impulse (8192, 100));
    EXPECT_EQ (indexOfPeak (out[0].data(), 8192), 100 + c.delay0);
    EXPECT_EQ (indexOfPeak (out[1].data(), 8192), 100 + c.delay1);
    EXPECT_GT (out[0][(size_t) (100 + c.delay0)], 0.95f);
    EXPECT_GT (out[1][(size_t) (100 + c.delay1)], 0.95f);
    EXPECT_NEAR (rms (out[0].data(), 8192) * std::sqrt (8192.0), 1.0, 0.05) << "one tap, nothing else";
}

INSTANTIATE_TEST_SUITE_P (Haas, HaasDelay,
                          ::testing::Values (HaasCase { 0.5f, 48000.0, 0, 0 }, HaasCase { 0.0f, 48000.0, 1920, 0 },
                                             HaasCase { 1.0f, 48000.0, 0, 1920 }, HaasCase { 0.0f, 44100.0, 1764, 0 },
                                             HaasCase { 0.25f, 48000.0, 960, 0 }, HaasCase { 1.0f, 192000.0, 0, 7680 },
                                             HaasCase { 0.0f, 22050.0, 882, 0 }));

// At the centre the unit is an exact identity; a jump of the knob moves the delay gradually.
TEST (Haas, CentreIsIdentityAndJumpsGlide)
{
    UnitHarness h (haasId, {}, 48000.0, 256);
    const auto x = noise (24000, 0.5f, 9);
    const auto out = h.render (x, negated (x));
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (out[0][i], x[i]) << i;

    h.set ("b", 0.0);
    h.renderMono (std::vector<float> (24000, 0.0f)); // 0.5 s later ...
    const auto out2 = h.renderMono (impulse (4096, 100));
    const int delay = indexOfPeak (out2[0].data(), 4096) - 100;
    EXPECT_GT (delay, 300);  // ... well on its way (1 - e^-0.4 of 1920 is about 630) ...
    EXPECT_LT (delay, 1000); // ... but not there yet
}

//==============================================================================
// Utility

struct UtilCase
{
    const char* name;
    float gain, pan, width;
    // expected out = a * L + b * R for the left and c * L + d * R for the right
    float a, b, c, d;
};

inline std::ostream& operator<< (std::ostream& os, const UtilCase& c) { return os << c.name; }

class UtilityMatrix : public ::testing::TestWithParam<UtilCase> {};

// Width, pan and gain as a 2 x 2 matrix on (L, R), once their ramps are over.
TEST_P (UtilityMatrix, MapsLeftAndRightAsDocumented)
{
    const auto& c = GetParam();
    UnitHarness h (utilId, { { "b", c.gain }, { "c", c.pan }, { "d", c.width } }, 48000.0, 256);
    h.renderMono (std::vector<float> (24000, 0.0f)); // ramps: width 44 x 64 samples, pan 0.05 s, gain 0.03 s
    const auto left = noise (4800, 0.5f, 1), right = noise (4800, 0.5f, 2);
    const auto out = h.render (left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_NEAR (out[0][i], c.a * left[i] + c.b * right[i], 2e-5f) << i;
        ASSERT_NEAR (out[1][i], c.c * left[i] + c.d * right[i], 2e-5f) << i;
    }
}

namespace
{
const float minus12 = std::pow (10.0f, -12.0f / 20.0f), plus12 = std::pow (10.0f, 12.0f / 20.0f);
}

INSTANTIATE_TEST_SUITE_P (Utility, UtilityMatrix,
                          ::testing::Values (UtilCase { "Defaults", 0.5f, 0.5f, 0.5f, 1, 0, 0, 1 },
                                             UtilCase { "Mono", 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f },
                                             UtilCase { "Widest", 0.5f, 0.5f, 1.0f, 1, -1.0f / 3, -1.0f / 3, 1 },
                                             UtilCase { "PanRight", 0.5f, 1.0f, 0.5f, 0, 0, 0, 1 },
                                             UtilCase { "PanLeft", 0.5f, 0.0f, 0.5f, 1, 0, 0, 0 },
                                             UtilCase { "PanHalfRight", 0.5f, 0.75f, 0.5f, 0.5f, 0, 0, 1 },
                                             UtilCase { "GainDown", 0.0f, 0.5f, 0.5f, minus12, 0, 0, minus12 },
                                             UtilCase { "GainUp", 1.0f, 0.5f, 0.5f, plus12, 0, 0, plus12 }),
                          [] (const ::testing::TestParamInfo<UtilCase>& info) { return std::string (info.param.name); });

// The gain reaches a new value over 0.03 s.
TEST (Utility, GainRampsOverThirtyMilliseconds)
{
    UnitHarness h (utilId, {}, 48000.0, 64);
    h.renderMono (std::vector<float> (4800, 0.0f));
    h.set ("b", 1.0);
    const auto out = h.renderMono (std::vector<float> (4800, 1.0f), 64);
    const float target = std::pow (10.0f, 12.0f / 20.0f);
    EXPECT_NEAR (out[0][720], 0.5f * (1.0f + target), 0.02f); // half way at 15 ms
    EXPECT_LT (out[0][1400], target);
    EXPECT_NEAR (out[0][1440], target, 1e-4f);
}

//==============================================================================
// Scope

namespace
{
int drain (AudioBufferQueue<float>& queue, std::vector<std::array<float, 512>>& frames)
{
    std::array<float, 512> frame {};
    int n = 0;
    while (queue.pop (frame.data()))
    {
        frames.push_back (frame);
        ++n;
    }
    return n;
}
} // namespace

// The audio passes untouched; each frame holds the 512 samples after an upward crossing of
// 0.0001, and the next frame waits for the next crossing after the previous one is complete. With
// nobody reading, four frames wait and the fifth is dropped.
TEST (Scope, CapturesTriggeredFramesAndDropsTheFifth)
{
    UnitHarness h (scopeId, {}, 48000.0, 100); // frames span several blocks
    auto& queue = h.data.scopeQueues[3];
    const int period = 300;
    auto x = std::vector<float> (10000, 0.0f);
    for (size_t i = 1000; i < x.size(); ++i)
        x[i] = 0.5f * (float) std::sin (2.0 * pi * (double) (i - 1000) / period + 0.3);
    const auto out = h.renderMono (x);
    EXPECT_EQ (out[0], x);
    EXPECT_EQ (out[1], x);
    EXPECT_EQ (queue.getNumReady(), 4);

    std::vector<std::array<float, 512>> frames;
    ASSERT_EQ (drain (queue, frames), 4);
    // Upward crossings: the first sample at or above 0.0001 after one below it.
    std::vector<int> crossings;
    for (int i = 1; i < (int) x.size(); ++i)
        if (x[(size_t) i] >= 0.0001f && x[(size_t) i - 1] < 0.0001f)
            crossings.push_back (i);
    int expectedStart = -1, searchFrom = 0;
    for (const auto& frame : frames)
    {
        int trigger = -1;
        for (int k : crossings)
            if (k >= searchFrom)
            {
                trigger = k;
                break;
            }
        ASSERT_GE (trigger, 0);
        expectedStart = trigger + 1;
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (frame[(size_t) i], x[(size_t) (expectedStart + i)]) << i;
        searchFrom = expectedStart + 512 + 1; // the sample before a crossing must be past the frame
    }

    // After the panel read them, new frames come again.
    h.renderMono (x);
    EXPECT_EQ (queue.getNumReady(), 4);
}

TEST (Scope, SilenceAndASteadySignalGiveAtMostOneFrame)
{
    {
        UnitHarness h (scopeId, {}, 48000.0, 256);
        h.renderMono (std::vector<float> (48000, 0.0f));
        EXPECT_EQ (h.data.scopeQueues[3].getNumReady(), 0);
    }
    {
        UnitHarness h (scopeId, {}, 48000.0, 256);
        auto x = std::vector<float> (48000, 0.5f);
        x[0] = 0.0f;
        h.renderMono (x);
        EXPECT_EQ (h.data.scopeQueues[3].getNumReady(), 1);
    }
}

// "b" = 1 captures channel 1 of a stereo block; the queue follows the instance index (ids 116
// and up share queue 15).
TEST (Scope, CapturesTheChosenChannelIntoItsOwnQueue)
{
    UnitHarness h (qx::fx::Scope * 1000 + 120, {}, 48000.0, 256);
    h.set ("b", 1);
    auto right = std::vector<float> (2048, 0.0f);
    for (size_t i = 100; i < right.size(); ++i)
        right[i] = 0.25f;
    h.render (std::vector<float> (2048, 0.0f), right);
    std::array<float, 512> frame {};
    ASSERT_TRUE (h.data.scopeQueues[15].pop (frame.data()));
    EXPECT_EQ (frame[0], 0.25f);
    for (int q = 0; q < 15; ++q)
        EXPECT_EQ (h.data.scopeQueues[(size_t) q].getNumReady(), 0) << q;
}
