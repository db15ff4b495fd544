#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpectrumPeak.h"
#include "TestSignals.h"
#include "dsp/QxAHDR.h"
#include "dsp/QxAHDR2.h"
#include "dsp/QxDucker_Engine.h"
#include "dsp/QxGrainShifter5.h"
#include "dsp/QxReverse.h"
#include "dsp/QxWowFlutter.h"

using namespace qxtest;

namespace
{
/** Runs a mono signal through a block processor in blocks of blockSize (one channel). */
template <typename Processor>
std::vector<float> runMono (Processor& p, std::vector<float> x, int blockSize)
{
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
    {
        const auto n = std::min ((size_t) blockSize, x.size() - start);
        float* ch[] = { x.data() + start };
        juce::dsp::AudioBlock<float> block (ch, 1, n);
        p.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    return x;
}

/** Positions of the echoes of an impulse train (one impulse every period samples from `first`),
    each found as the largest sample in the period that follows its impulse. */
std::vector<int> echoDelays (const std::vector<float>& out, int first, int period, int count)
{
    std::vector<int> delays;
    for (int k = 0; k < count; ++k)
    {
        const int at = first + k * period;
        delays.push_back (indexOfPeak (out.data() + at, period));
    }
    return delays;
}
} // namespace

//==================================================================================================
TEST (QxDucker, SilenceOrZeroSensitivityLeavesEveryGainAtOne)
{
    QxDucker_Engine ducker;
    ducker.prepare ({ 48000.0, 256, 2 });
    ducker.setSensitivity (10.0f);
    std::vector<float> silence (256, 0.0f);
    ducker.pushSourceSamples (juce::dsp::AudioBlock<const float> (std::array<const float*, 1> { silence.data() }.data(), 1, 256));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (ducker.getGains()[i], 1.0f);

    ducker.setSensitivity (0.0f);
    auto loud = sine (100.0, 48000.0, 256, 1.0f);
    ducker.pushSourceSamples (juce::dsp::AudioBlock<const float> (std::array<const float*, 1> { loud.data() }.data(), 1, 256));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (ducker.getGains()[i], 1.0f);
}

// A steady source whose level times the sensitivity reaches 1 ducks to exactly 0; once it stops,
// the gain comes back with the release time: the RMS envelope falls as cte^(n/2) with
// cte = exp (-2 pi 1000 / (fs x release ms)), so 1 - 2 x level reaches 0.5 when the level has fallen
// to a quarter, after 2 ln 4 x fs x ms / (2 pi 1000) samples.
TEST (QxDucker, LoudSourceDucksFullyAndTheGainReturnsWithTheRelease)
{
    constexpr double fs = 48000.0;
    for (float releaseMs : { 20.1f, 500.0f, 1500.0f })
    {
        QxDucker_Engine ducker;
        ducker.prepare ({ fs, 512, 1 });
        ducker.setSensitivity (2.0f);
        ducker.setReleaseTimeMs (releaseMs);
        std::vector<float> ones (512, 1.0f), zeros (512, 0.0f);
        const float* one[] = { ones.data() };
        const float* zero[] = { zeros.data() };
        for (int b = 0; b < 200; ++b) // 2 s of DC at 1
            ducker.pushSourceSamples (juce::dsp::AudioBlock<const float> (one, 1, 512));
        EXPECT_EQ (ducker.getGains()[511], 0.0f);

        const int expected = (int) std::lround (2.0 * std::log (4.0) * fs * releaseMs / (2.0 * pi * 1000.0));
        int crossed = -1;
        for (int b = 0; b < 400 && crossed < 0; ++b)
        {
            ducker.pushSourceSamples (juce::dsp::AudioBlock<const float> (zero, 1, 512));
            for (int i = 0; i < 512; ++i)
                if (ducker.getGains()[i] >= 0.5f)
                {
                    crossed = b * 512 + i;
                    break;
                }
        }
        EXPECT_NEAR (crossed, expected, expected * 0.01 + 2) << releaseMs;
    }
}

TEST (QxDucker, StereoSourceIsSummedAndScaledLikeAMonoOne)
{
    QxDucker_Engine stereo, mono;
    for (auto* d : { &stereo, &mono })
    {
        d->prepare ({ 48000.0, 480, 2 });
        d->setSensitivity (1.5f);
    }
    const auto x = sine (300.0, 48000.0, 480, 0.4f);
    std::vector<float> summed (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        summed[i] = 0.707f * (x[i] + x[i]);
    const float* both[] = { x.data(), x.data() };
    const float* one[] = { summed.data() };
    for (int b = 0; b < 20; ++b)
    {
        stereo.pushSourceSamples (juce::dsp::AudioBlock<const float> (both, 2, 480));
        mono.pushSourceSamples (juce::dsp::AudioBlock<const float> (one, 1, 480));
    }
    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (stereo.getGains()[i], mono.getGains()[i], 1e-6f);
    EXPECT_LT (stereo.getGains()[479], 0.9f); // it did duck

    // Opposite channels cancel in the sum: nothing to duck.
    std::vector<float> negated (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        negated[i] = -x[i];
    QxDucker_Engine cancel;
    cancel.prepare ({ 48000.0, 480, 2 });
    cancel.setSensitivity (10.0f);
    const float* opposite[] = { x.data(), negated.data() };
    cancel.pushSourceSamples (juce::dsp::AudioBlock<const float> (opposite, 2, 480));
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ (cancel.getGains()[i], 1.0f);
}

//==================================================================================================
// Without a shift the phase stays at 0: grain A is silent and grain B reads half a grain back,
// so the input comes out delayed by 0.5 x (0.005 + 0.145 x size) seconds.
TEST (QxGrainShifter5, WithoutShiftTheInputIsDelayedByHalfAGrain)
{
    struct Row
    {
        double rate;
        float size;
    };
    for (const auto& row : { Row { 48000.0, 0.6f }, Row { 44100.0, 0.0f }, Row { 96000.0, 1.0f }, Row { 48000.0, 7.0f } })
    {
        QxGrainShifter5 shifter;
        shifter.setGrainSizeTarget (row.size);
        shifter.prepare ({ row.rate, 128, 1 });
        const auto out = runMono (shifter, impulse (20000, 100), 128);
        const double grain = 0.005 + 0.145 * juce::jlimit (0.0, 1.0, (double) row.size);
        const int expected = 100 + (int) std::floor (0.5 * grain * row.rate);
        const int at = indexOfPeak (out.data(), 20000);
        EXPECT_NEAR (at, expected, 1) << row.rate << " " << row.size;
        // A fractional delay splits the impulse over two samples; nothing is lost.
        EXPECT_NEAR (out[(size_t) at - 1] + out[(size_t) at] + out[(size_t) at + 1], 1.0f, 0.02f);
    }
}

struct ShiftCase
{
    double ratio;
    bool bySample;
};

class GrainShifterPitch : public ::testing::TestWithParam<ShiftCase> {};

// The read position moves at the pitch ratio, so a 440 Hz sine comes out at 440 x ratio.
TEST_P (GrainShifterPitch, ShiftsASineByTheRatio)
{
    const auto [ratio, bySample] = GetParam();
    constexpr double fs = 48000.0;
    QxGrainShifter5 shifter;
    shifter.setGrainSizeTarget (1.0f); // long grains: the spectral lines lie close to the shifted pitch
    shifter.setShiftTarget ((float) (ratio - 1.0));
    shifter.prepare ({ fs, 256, 2 });
    auto x = sine (440.0, fs, 24000 + 65536, 0.5f);
    if (bySample)
        for (auto& v : x)
            v = shifter.processSample (v, 0);
    else
        x = runMono (shifter, x, 256);
    const double f = dominantFrequency (x, 24000, 16, fs, 100.0, 2000.0);
    EXPECT_NEAR (f, 440.0 * ratio, 440.0 * ratio * 0.01);
}

INSTANTIATE_TEST_SUITE_P (QxGrainShifter5, GrainShifterPitch,
                          ::testing::Values (ShiftCase { 2.0, false }, ShiftCase { 0.5, false }, ShiftCase { 1.5, false },
                                             ShiftCase { 2.0, true }, ShiftCase { 0.75, true }));

//==================================================================================================
// The ring plays the input of 2 x (t mod N) samples earlier, windowed by w (k / N), k = N - t mod N:
// w is 1 at k = N/4 and 3N/4 and 0 where read and write meet (k = N/2) and at k = 0.
TEST (QxReverse, PlaysHalfSecondSegmentsBackwards)
{
    for (int blockSize : { 64, 100, 480 })
    {
        constexpr int fs = 48000;
        QxReverse reverse;
        reverse.prepare (fs);
        ASSERT_EQ (reverse.getRingLength(), fs);
        std::vector<float> x (3 * fs);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 1.0f + (float) i / (float) fs; // a slow ramp, never 0
        auto out = x;
        for (size_t start = 0; start < out.size(); start += (size_t) blockSize)
        {
            const auto n = std::min ((size_t) blockSize, out.size() - start);
            float* ch[] = { out.data() + start };
            reverse.process (juce::dsp::AudioBlock<float> (ch, 1, n));
        }
        EXPECT_TRUE (reverse.isActive());
        for (int t : { fs + fs / 4, fs + 3 * fs / 4, 2 * fs + fs / 4, 2 * fs + 3 * fs / 4 })
        {
            const int back = (2 * (t % fs)) % fs;
            EXPECT_NEAR (out[(size_t) t], x[(size_t) (t - back)], 1e-5f) << blockSize << " at " << t;
        }
        for (int t : { fs + fs / 2, 2 * fs + fs / 2 })
            EXPECT_NEAR (out[(size_t) t], 0.0f, 1e-6f) << blockSize << " at " << t;
        // Inside a segment the ramp is played downward.
        EXPECT_GT (out[(size_t) (fs + fs / 4)], out[(size_t) (fs + fs / 4 + 2000)]);
    }
}

TEST (QxReverse, SamplesOfABlockPastTheRingEndAreSilentAndClearRestarts)
{
    constexpr int fs = 44100;
    QxReverse reverse;
    reverse.prepare (fs);
    std::vector<float> x ((size_t) fs - 100, 1.0f);
    float* ch[] = { x.data() };
    reverse.process (juce::dsp::AudioBlock<float> (ch, 1, x.size()));
    std::vector<float> y (300, 1.0f);
    float* ch2[] = { y.data() };
    reverse.process (juce::dsp::AudioBlock<float> (ch2, 1, y.size())); // crosses the end after 100 samples
    for (size_t i = 101; i < y.size(); ++i)
        ASSERT_EQ (y[i], 0.0f) << i;
    EXPECT_GT (y[50], 0.0f);

    reverse.clear();
    EXPECT_FALSE (reverse.isActive());
    std::vector<float> z (1000, 1.0f);
    float* ch3[] = { z.data() };
    reverse.process (juce::dsp::AudioBlock<float> (ch3, 1, z.size()));
    EXPECT_EQ (peak (z.data(), 1000), 0.0f); // the ring restarted empty
}

//==================================================================================================
TEST (QxWowFlutter, WithoutDepthTheOutputIsTheInput)
{
    QxWowFlutter wf;
    wf.prepare ({ 48000.0, 256, 2 });
    wf.setRate (3.0f, 30.0f);
    wf.setDepth (0.0f, 0.0f);
    const auto x = sine (1000.0, 48000.0, 24000, 0.5f);
    const auto out = runMono (wf, x, 256);
    for (size_t i = 0; i < x.size(); i += 7)
        ASSERT_NEAR (out[i], x[i], 1e-6f) << i;
}

// With flutter off the delay follows 0.5 + 0.5 sin (2 pi wow phase) x depth x 5 ms, smoothed over
// about 500 samples: clicks come out between 0 and 5 ms x depth late, rising and falling with the wow.
TEST (QxWowFlutter, WowMovesTheDelayBetweenZeroAndFiveMilliseconds)
{
    for (double fs : { 44100.0, 96000.0 })
    {
        for (float depth : { 1.0f, 0.5f })
        {
            QxWowFlutter wf;
            wf.prepare ({ fs, 128, 2 });
            wf.setRate (1.0f, 40.0f);
            wf.setDepth (depth, 0.0f);
            const int period = (int) (fs / 50.0);
            std::vector<float> x ((size_t) (3 * fs), 0.0f);
            for (size_t i = 0; i < x.size(); i += (size_t) period)
                x[i] = 1.0f;
            const auto out = runMono (wf, x, 128);
            const auto delays = echoDelays (out, (int) fs, period, 100); // seconds 1 and 2: two wow cycles
            const auto [lo, hi] = std::minmax_element (delays.begin(), delays.end());
            const double span = 0.005 * fs * depth;
            EXPECT_NEAR (*lo, 0.0, 0.02 * span + 1) << fs << " " << depth;
            EXPECT_NEAR (*hi, span, 0.03 * span + 1) << fs << " " << depth;
            EXPECT_GE (wf.getLastWowPhase(), 0.0f);
            EXPECT_LT (wf.getLastWowPhase(), 1.0f);
        }
    }
}

TEST (QxWowFlutter, BothChannelsFollowTheSameDelayCurve)
{
    QxWowFlutter wf;
    wf.prepare ({ 48000.0, 256, 2 });
    wf.setRate (2.0f, 25.0f);
    wf.setDepth (0.8f, 0.6f);
    auto left = sine (700.0, 48000.0, 256 * 200, 0.5f);
    auto right = left;
    for (size_t start = 0; start < left.size(); start += 256)
    {
        float* ch[] = { left.data() + start, right.data() + start };
        juce::dsp::AudioBlock<float> block (ch, 2, 256);
        wf.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    for (size_t i = 0; i < left.size(); i += 13)
        ASSERT_EQ (left[i], right[i]);
}

//==================================================================================================
// An attack started from 0 aims at 1 + r and is cut at its end value after attack x rate samples.
TEST (QxAHDR2, AttackOfTenMillisecondsEndsOnThe480thSample)
{
    QxAHDR2 env;
    env.sampleRate = 48000.0;
    env.attack = 0.01f;
    env.decay = 0.0f;
    env.endLevel = 1.0f;
    env.release = 0.1f;
    env.hold = 0.0f;
    env.ratio = 0.89024353f;
    env.recalculateRates();
    env.trigger();
    int ended = 0;
    for (int i = 1; i <= 1000 && ended == 0; ++i)
    {
        const float v = env.nextValue();
        if (env.state != QxAHDR2::attackState)
        {
            ended = i;
            EXPECT_EQ (v, 1.0f);
        }
    }
    EXPECT_EQ (ended, 480);
}

// The follower's settings (decay 0, end level 1): a decay entered from the hold lasts one sample,
// then the release takes release x rate samples from 1 to 0.
TEST (QxAHDR2, DecayOfZeroLastsOneSampleAndTheReleaseIsLinear)
{
    QxAHDR2 env;
    env.sampleRate = 48000.0;
    env.attack = 0.0f;
    env.decay = 0.0f;
    env.endLevel = 1.0f;
    env.release = 0.1f;
    env.hold = 10.0f / 48000.0f;
    env.ratio = 0.89024353f;
    env.recalculateRates();
    env.trigger();
    EXPECT_EQ (env.value, 1.0f);
    EXPECT_EQ (env.state, QxAHDR2::holdState);
    int n = 0;
    while (env.state == QxAHDR2::holdState && n < 100)
    {
        env.nextValue();
        ++n;
    }
    EXPECT_EQ (n, 10);
    EXPECT_EQ (env.state, QxAHDR2::decayState);
    EXPECT_EQ (env.nextValue(), 1.0f);
    EXPECT_EQ (env.state, QxAHDR2::releaseState);
    int releaseSamples = 0;
    while (env.state != QxAHDR2::idle && releaseSamples < 10000)
    {
        env.nextValue();
        ++releaseSamples;
    }
    EXPECT_NEAR (releaseSamples, 4800, 1);
}

struct CurveCase
{
    float ratio;
    double halfwayFraction; // where the attack passes 0.5, as a fraction of its time
};

class AhdrCurvature : public ::testing::TestWithParam<CurveCase> {};

// The ratio bends the segments: an attack from 0 passes 0.5 after 7.5 % of its time at r = 0.0001
// (strongly curved) and after 45 % at r = 1.998 (nearly straight) and reaches 1 at its end; a decay
// from 1 reaches 0 after its time.
TEST_P (AhdrCurvature, AttackAndDecayHaveTheirLengthsAndShape)
{
    const auto [r, halfway] = GetParam();
    constexpr double fs = 48000.0;
    QxAHDR env;
    env.sampleRate = fs;
    env.attack = 0.1f;
    env.decay = 0.2f;
    env.endLevel = 0.0f;
    env.release = 0.005f;
    env.holdSamples = 0;
    env.ratio = r;
    env.recalculateRates();
    env.trigger();
    int half = -1, attackEnd = -1, decayEnd = -1;
    for (int i = 1; i < 20000 && decayEnd < 0; ++i)
    {
        const float v = env.nextValue();
        if (half < 0 && v >= 0.5f)
            half = i;
        if (attackEnd < 0 && env.state != QxAHDR::attackState)
            attackEnd = i;
        if (attackEnd > 0 && env.state == QxAHDR::idle)
            decayEnd = i;
    }
    EXPECT_NEAR (half, halfway * 4800.0, 4800.0 * 0.01);
    EXPECT_NEAR (attackEnd, 4800, 48);
    // The decay stops once it is within 0.00011 of 0, a little early when the curve is flat there.
    EXPECT_LE (decayEnd - attackEnd, 9602);
    EXPECT_GE (decayEnd - attackEnd, 0.9 * 9600);
}

INSTANTIATE_TEST_SUITE_P (QxAHDR, AhdrCurvature,
                          ::testing::Values (CurveCase { 0.0001f, 0.075 }, CurveCase { 1.998f, 0.45 }),
                          [] (const auto& info) { return "Ratio" + std::to_string (info.index); });

TEST (QxAHDR, RetriggerRisesFromThePresentValueAndReleaseFadesFromIt)
{
    QxAHDR env;
    env.sampleRate = 48000.0;
    env.attack = 0.01f;
    env.decay = 0.05f;
    env.endLevel = 0.0f;
    env.release = 0.005f;
    env.holdSamples = 1;
    env.ratio = 0.3f;
    env.recalculateRates();
    env.trigger();
    for (int i = 0; i < 480 + 1 + 600; ++i)
        env.nextValue();
    ASSERT_EQ (env.state, QxAHDR::decayState);
    const float before = env.value;
    ASSERT_GT (before, 0.1f);
    env.trigger();
    EXPECT_EQ (env.state, QxAHDR::attackState);
    EXPECT_GT (env.nextValue(), before); // no drop to 0

    env.releaseFromCurrentValue (0.05f);
    EXPECT_EQ (env.state, QxAHDR::releaseState);
    int n = 0;
    while (env.state != QxAHDR::idle && n < 10000)
    {
        env.nextValue();
        ++n;
    }
    EXPECT_NEAR (n, 2400, 1);

    env.releaseFromCurrentValue (0.05f); // idle stays idle
    EXPECT_EQ (env.state, QxAHDR::idle);
    EXPECT_EQ (env.nextValue(), 0.0f);
}

TEST (QxAHDR, EmptyStagesAreSkippedWhenTheRatesAreRecalculated)
{
    QxAHDR env;
    env.sampleRate = 48000.0;
    env.attack = 0.01f;
    env.decay = 0.05f;
    env.endLevel = 0.0f;
    env.release = 0.005f;
    env.holdSamples = 1;
    env.ratio = 0.3f;
    env.recalculateRates();
    env.trigger();
    while (env.state != QxAHDR::decayState)
        env.nextValue();
    env.decay = 0.0f; // a decay of 0 moves a decaying envelope to its release
    env.recalculateRates();
    EXPECT_EQ (env.state, QxAHDR::releaseState);

    // A hold count of 1 gives exactly one sample of hold.
    QxAHDR h;
    h.sampleRate = 48000.0;
    h.attack = 0.0f;
    h.decay = 0.01f;
    h.endLevel = 0.0f;
    h.holdSamples = 1;
    h.recalculateRates();
    h.trigger();
    EXPECT_EQ (h.state, QxAHDR::holdState);
    h.nextValue();
    EXPECT_EQ (h.state, QxAHDR::decayState);
}
