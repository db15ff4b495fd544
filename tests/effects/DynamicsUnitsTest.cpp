#include <gtest/gtest.h>

#include "DistDynUnitSupport.h"
#include "engine/FxTypes.h"

using namespace qxtest;
using namespace qx::fx;

namespace
{
int unitOf (int type) { return type * 1000 + 100; }

/** Threshold control of the Compressor for a threshold in dB: 66 b^0.7 - 60 = dB. */
float compThresholdControl (double db) { return (float) std::pow ((db + 60.0) / 66.0, 1.0 / 0.7); }

/** Ratio of a Compressor ratio control: 1 + 9 (P (c ln 20) - 1) / 19. */
double compRatio (double c) { return 1.0 + 9.0 * padeCurve20 (std::min (c, 0.999999)); }

/** A constant signal that steps from one level to another. */
std::vector<float> dcStep (int before, int after, float first, float second)
{
    std::vector<float> x ((size_t) (before + after), first);
    std::fill (x.begin() + before, x.end(), second);
    return x;
}

/** Samples from `from` until out / in first moves past the given fraction of its way from
    `start` to `end` (the gain of a unit on a constant input). */
int timeToFraction (const std::vector<float>& in, const std::vector<float>& out, int from, double start, double end, double fraction)
{
    const double target = start + fraction * (end - start);
    for (int i = from; i < (int) out.size(); ++i)
    {
        const double g = out[(size_t) i] / in[(size_t) i];
        if ((end < start && g <= target) || (end > start && g >= target))
            return i - from;
    }
    return -1;
}
} // namespace

struct StaticCase
{
    double thresholdDb;
    float ratioControl;
    double amplitude;
};

class CompressorCurve : public ::testing::TestWithParam<StaticCase> {};

// Above the threshold a steady tone leaves at thr (in / thr)^(1 / r); below it, unchanged.
TEST_P (CompressorCurve, FollowsItsStaticCurve)
{
    const auto c = GetParam();
    UnitHarness h (unitOf (Comp), { { "b", compThresholdControl (c.thresholdDb) }, { "c", c.ratioControl } });
    const double thr = std::pow (10.0, c.thresholdDb / 20.0);
    const double r = compRatio (c.ratioControl);
    const double expected = c.amplitude > thr ? thr * std::pow (c.amplitude / thr, 1.0 / r) : c.amplitude;
    const auto x = sine (1000.0, 48000.0, 96000, (float) c.amplitude);
    const auto out = h.renderMono (x);
    EXPECT_NEAR (toDb (harmonicOf (out[0], 1000.0, 1, 48000.0, 48000, 48000)), toDb (expected), 0.2)
        << c.thresholdDb << " dB, ratio " << r << ", amplitude " << c.amplitude;
}

INSTANTIATE_TEST_SUITE_P (Dynamics, CompressorCurve,
                          ::testing::Values (StaticCase { -20.0, 0.552f, 0.5 }, StaticCase { -20.0, 1.0f, 0.9 }, StaticCase { -40.0, 0.3f, 0.3 },
                                             StaticCase { -6.0, 0.8f, 1.0 }, StaticCase { -20.0, 0.552f, 0.05 },
                                             StaticCase { -1.0, 0.552f, 0.5 }, StaticCase { 6.0, 1.0f, 0.99 }));

class CompressorTimes : public ::testing::TestWithParam<float> {};

// Attack 1 + 499 T (f) ms: a step above the threshold takes the gain 63.3 % of its way down in
// that time (15.9 ms at the default 0.15).
TEST_P (CompressorTimes, AttackTakesItsTime)
{
    const float f = GetParam();
    const double attackMs = 1.0 + 499.0 * padeCurve20 (f);
    UnitHarness h (unitOf (Comp), { { "b", compThresholdControl (-20.0) }, { "c", 1.0f }, { "f", f } });
    const auto x = dcStep (48000, 48000, 0.05f, 0.5f);
    const auto out = h.renderMono (x);
    const double end = std::pow (5.0, 1.0 / compRatio (1.0) - 1.0);
    const int samples = timeToFraction (x, out[0], 48000, 1.0, end, 0.633);
    EXPECT_NEAR (samples, attackMs * 48.0, attackMs * 48.0 * 0.02 + 2.0) << f;
}

// Release 8.5 + 1191.5 T (g) ms: when the level falls just below the threshold, the gain goes
// 63.3 % of its way back up in the release time plus the short time the detector takes to fall
// (a quarter of the release time, over a small step).
TEST_P (CompressorTimes, ReleaseTakesItsTime)
{
    const float g = GetParam();
    const double releaseMs = 8.5 + 1191.5 * padeCurve20 (g);
    UnitHarness h (unitOf (Comp), { { "b", compThresholdControl (-20.0) }, { "c", 1.0f }, { "g", g } });
    const auto x = dcStep (96000, 192000, 0.12f, 0.05f);
    const auto out = h.renderMono (x);
    const double start = std::pow (1.2, 1.0 / compRatio (1.0) - 1.0);
    const int samples = timeToFraction (x, out[0], 96000, start, 1.0, 0.633);
    EXPECT_GT (samples, releaseMs * 48.0 * 0.98) << g;
    EXPECT_LT (samples, releaseMs * 48.0 * 1.12) << g;
}

INSTANTIATE_TEST_SUITE_P (Dynamics, CompressorTimes, ::testing::Values (0.15f, 0.43f, 0.6f));

// Auto makeup: (1 - 1/r) / thr / 2, held to 1 .. 100: at -60 dB and ratio 10 the cap of +40 dB.
TEST (CompressorUnit, AutoMakeupLiftsByTheThresholdItCompressesFrom)
{
    for (bool makeup : { false, true })
    {
        UnitHarness h (unitOf (Comp), { { "b", 0.0f }, { "c", 1.0f }, { "h", makeup ? 1 : 0 } });
        EXPECT_NEAR (unitGainDb (h, 1000.0, 0.0003f), makeup ? 40.0 : 0.0, 0.05) << makeup;
    }
    UnitHarness gentle (unitOf (Comp), { { "b", compThresholdControl (-6.0) }, { "c", 0.0f }, { "h", 1 } });
    EXPECT_NEAR (unitGainDb (gentle, 1000.0, 0.1f), 0.0, 0.02); // ratio 1: (1 - 1/r) = 0, held at 1
}

// The panel's history: one detector peak x 0.65 per block, published in the first block and then
// about every 70 ms at block boundaries (every 52 or 53 blocks of 64 samples at 48 kHz), with
// the gain reduction 1 - largest gain as the status.
TEST (CompressorUnit, PublishesItsHistoryEvery70ms)
{
    UnitHarness h (unitOf (Comp), { { "b", compThresholdControl (-20.0) }, { "c", 1.0f } }, 48000.0, 64);
    const auto x = sine (750.0, 48000.0, 64, 0.5f); // 64 samples: exactly one block of a steady tone
    std::vector<int> publications;
    std::vector<double> curve (1024);
    int lastLength = 0;
    for (int block = 1; block <= 400; ++block)
    {
        h.renderMono (x);
        const int length = h.data.dispCurves.read (h.unit->getUnitId(), curve.data(), (int) curve.size());
        if (length != lastLength)
            publications.push_back (block);
        lastLength = length;
        ASSERT_LE (length, 513);
    }
    ASSERT_GE (publications.size(), 6u);
    EXPECT_EQ (publications[0], 1);
    for (size_t k = 1; k < publications.size(); ++k)
    {
        const int gap = publications[k] - publications[k - 1];
        EXPECT_TRUE (gap == 52 || gap == 53) << gap;
    }
    EXPECT_NEAR (curve[(size_t) lastLength - 1], 0.5 * 0.65, 0.01);
    const double gain = std::pow (0.5 / 0.1, 1.0 / compRatio (1.0) - 1.0);
    EXPECT_NEAR (h.displayValue (50), 1.0 - gain, 0.03);
}

struct GateCase
{
    float threshold, depth;
    float amplitude;
    double expectedDb;
};

class GateUnit : public ::testing::TestWithParam<GateCase> {};

// Threshold 66 b - 60 dB on the RMS level, depth 20 log10 (1 / (1 + 9 c)) (read from a 128-point
// table, about -98 dB at the top): -27 dB and -14.8 dB at the defaults.
TEST_P (GateUnit, AttenuatesByItsDepthBelowTheThreshold)
{
    const auto c = GetParam();
    UnitHarness h (unitOf (Gate), { { "b", c.threshold }, { "c", c.depth } });
    EXPECT_NEAR (unitGainDb (h, 1000.0, c.amplitude), c.expectedDb, std::abs (c.expectedDb) > 50.0 ? 1.0 : 0.1)
        << c.threshold << " " << c.depth << " " << c.amplitude;
}

INSTANTIATE_TEST_SUITE_P (Dynamics, GateUnit,
                          ::testing::Values (GateCase { 0.5f, 0.5f, 0.01f, 20.0 * std::log10 (1.0 / 5.5) },
                                             GateCase { 0.5f, 0.5f, 0.3f, 0.0 }, GateCase { 0.5f, 0.0f, 0.01f, 0.0 },
                                             GateCase { 1.0f, 0.2f, 1.0f, 20.0 * std::log10 (1.0 / 2.8) },
                                             GateCase { 0.2f, 0.5f, 0.003f, 20.0 * std::log10 (1.0 / 5.5) },
                                             GateCase { 0.2f, 0.5f, 0.01f, 0.0 }, GateCase { 1.0f, 1.0f, 0.5f, -97.9 }));

// The panel's history holds the RMS detector level of each block (up to 65) and the status is
// 1 minus the gate's gain: 0 while open, 1 - 10^(-14.8 / 20) while closed.
TEST (GateUnit, PublishesItsDetectorLevelsAndStatus)
{
    for (float amplitude : { 0.5f, 0.01f })
    {
        UnitHarness h (unitOf (Gate), {}, 48000.0, 256);
        h.renderMono (sine (1000.0, 48000.0, 48000, amplitude));
        std::vector<double> curve (1024);
        const int length = h.data.dispCurves.read (h.unit->getUnitId(), curve.data(), (int) curve.size());
        ASSERT_GT (length, 0);
        ASSERT_LE (length, 65);
        EXPECT_NEAR (curve[(size_t) length - 1], amplitude / std::sqrt (2.0), 0.05 * amplitude) << amplitude;
        EXPECT_NEAR (h.displayValue (50), amplitude > 0.1f ? 0.0f : 1.0f - 1.0f / 5.5f, 0.01f) << amplitude;
    }
}

class LimiterLatency : public ::testing::TestWithParam<std::pair<double, int>> {};

// The look-ahead is trunc (0.002 x rate): 88 samples at 44.1 kHz, 96 at 48 kHz, 384 at 192 kHz.
TEST_P (LimiterLatency, ReportsItsLookAheadAndDelaysByIt)
{
    const auto [rate, expected] = GetParam();
    UnitHarness h (unitOf (Limiter), { { "c", 0.5f } }, rate, 512);
    EXPECT_EQ (h.unit->getNumLatency(), expected);
    h.renderMono (std::vector<float> ((size_t) rate, 0.0f)); // the threshold ramps in from 0.961
    const auto out = h.renderMono (impulse (8192, 1000, 0.1f));
    EXPECT_EQ (indexOfPeak (out[0].data(), 8192), 1000 + expected);
    EXPECT_FLOAT_EQ (out[0][(size_t) (1000 + expected)], 0.1f);
}

INSTANTIATE_TEST_SUITE_P (Dynamics, LimiterLatency,
                          ::testing::Values (std::make_pair (44100.0, 88), std::make_pair (48000.0, 96), std::make_pair (96000.0, 192),
                                             std::make_pair (192000.0, 384), std::make_pair (22050.0, 44)));

// A burst 12 dB over the threshold (after the input gain) never leaves above the threshold.
TEST (LimiterUnit, NeverExceedsItsCeilingOnABurst)
{
    struct Case
    {
        float threshold, inputGain;
    };
    for (const auto& c : { Case { 0.84f, 0.7f }, Case { 0.0f, 0.5f }, Case { 1.0f, 1.0f } })
    {
        UnitHarness h (unitOf (Limiter), { { "b", c.threshold }, { "c", c.inputGain } });
        const float ceiling = std::pow (10.0f, (6.0f * juce::jlimit (0.00001f, 0.999999f, c.threshold) - 6.0f) / 20.0f);
        const float inGain = std::pow (10.0f, (24.0f * c.inputGain - 12.0f) / 20.0f);
        for (double freq : { 60.0, 1000.0, 8000.0 })
        {
            auto x = sine (freq, 48000.0, 96000, 1.0f);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] *= (i >= 48000 && i < 72000 ? 4.0f : 0.25f) * ceiling / inGain;
            const auto out = h.renderMono (x);
            EXPECT_LE (peak (out[0].data() + 4800, 96000 - 4800), ceiling * 1.000001f) << c.threshold << " " << freq;
            EXPECT_GT (peak (out[0].data() + 60000, 10000), ceiling * 0.97f) << c.threshold << " " << freq;
        }
    }
}

// Input gain 24 c - 12 dB: -12, 0 and +12 dB on a signal that stays below the threshold.
TEST (LimiterUnit, InputGainSpansTwelveDecibelsEachWay)
{
    for (float c : { 0.0f, 0.5f, 1.0f })
    {
        UnitHarness h (unitOf (Limiter), { { "b", 1.0f }, { "c", c } });
        EXPECT_NEAR (unitGainDb (h, 1000.0, 0.05f), 24.0 * c - 12.0, 0.01) << c;
    }
}

// Release ((256^u - 1) / 255 x 3000.9 + 0.1) ms, the time in which the gain's distance from 1
// falls to 1 %: from 10 % to 1 % of it takes half of that (88.3 ms at the default 0.5).
TEST (LimiterUnit, RecoversInItsReleaseTime)
{
    for (float u : { 0.5f, 0.3f })
    {
        const double releaseMs = (std::pow (256.0, u) - 1.0) / 255.0 * 3000.9 + 0.1;
        UnitHarness h (unitOf (Limiter), { { "b", 1.0f }, { "c", 0.5f }, { "d", u } });
        auto x = dcStep (48000, 0, 0.25f, 0.25f);
        x.resize (48000 * 5, 0.25f);
        std::fill (x.begin() + 48000, x.begin() + 72000, 4.0f);
        const auto out = h.renderMono (x);
        std::vector<float> in (x.size());
        for (size_t i = 96; i < x.size(); ++i)
            in[i] = x[i - 96]; // what the delayed input would be
        // Gain g = K / e, so e's excess over K as a fraction of the burst's (3 K) is (1/g - 1) / 3.
        const auto excessAt = [&] (double fraction) { return 1.0 / (1.0 + 3.0 * fraction); };
        const int tenth = timeToFraction (in, out[0], 72000 + 96 + 96, 0.0, excessAt (0.1), 1.0);
        const int hundredth = timeToFraction (in, out[0], 72000 + 96 + 96, 0.0, excessAt (0.01), 1.0);
        ASSERT_GT (tenth, 0);
        EXPECT_NEAR ((hundredth - tenth) / 48.0, releaseMs / 2.0, releaseMs * 0.01 + 0.1) << u;
    }
}

namespace
{
/** A tone with a sudden onset, held for 200 ms, then decaying over 50 ms. */
std::vector<float> hit (float amplitude)
{
    auto x = sine (1000.0, 48000.0, 48000, amplitude);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = (double) i / 48000.0 - 0.1;
        x[i] *= t < 0.0 ? 0.0f : t < 0.2 ? 1.0f : (float) std::exp (-(t - 0.2) / 0.05);
    }
    return x;
}

/** Output level over input level in a window (ms from the onset). */
double levelRatio (const std::vector<float>& in, const std::vector<float>& out, double fromMs, double toMs)
{
    const int a = 4800 + (int) (fromMs * 48.0), b = 4800 + (int) (toMs * 48.0);
    return rms (out.data() + a, b - a) / rms (in.data() + a, b - a);
}
} // namespace

// Attack and sustain at 0.5 leave the signal as it is; raising attack lifts the onset and
// lowering it softens the onset; raising sustain lifts the decay and lowering it shortens it.
TEST (EnvShaperUnit, ShapesOnsetsAndDecays)
{
    const auto x = hit (0.5f);
    auto render = [&] (float attack, float sustain)
    {
        UnitHarness h (unitOf (EnvShpr), { { "b", attack }, { "c", sustain } });
        return h.renderMono (x)[0];
    };
    const auto neutral = render (0.5f, 0.5f);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (neutral[i], x[i], 1e-4f) << i;

    EXPECT_GT (levelRatio (x, render (1.0f, 0.5f), 0.0, 5.0), 1.2);
    EXPECT_LT (levelRatio (x, render (0.0f, 0.5f), 0.0, 5.0), 0.85);

    const auto lifted = render (0.5f, 1.0f);
    const auto shortened = render (0.5f, 0.0f);
    // The decay is lifted well above what the held tone gains.
    EXPECT_GT (levelRatio (x, lifted, 250.0, 350.0), 1.3 * levelRatio (x, lifted, 150.0, 200.0));
    EXPECT_GT (levelRatio (x, lifted, 250.0, 350.0), 1.2);
    EXPECT_LT (levelRatio (x, shortened, 250.0, 350.0), 0.85);
}

TEST (EnvShaperUnit, PowerOffPassesTheDrySignalAndResetsOnReturn)
{
    UnitHarness h (unitOf (EnvShpr), { { "b", 1.0f } });
    const auto x = hit (0.5f);
    const auto first = h.renderMono (x)[0];
    h.set ("a", 0);
    const auto off = h.renderMono (x)[0];
    for (size_t i = 4800; i < x.size(); i += 11)
        ASSERT_NEAR (off[i], x[i], 1e-5f);
    h.set ("a", 1);
    h.renderMono (std::vector<float> (48000, 0.0f)); // the mixer fades the wet path back in
    const auto again = h.renderMono (x)[0];
    for (size_t i = 0; i < x.size(); i += 7)
        ASSERT_NEAR (again[i], first[i], 1e-5f) << i;
}
