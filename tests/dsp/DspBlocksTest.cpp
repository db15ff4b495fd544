#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "TestSignals.h"
#include "dsp/LevTracker.h"
#include "dsp/QxBallistics.h"
#include "dsp/QxBlockDelay.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxEchoLine.h"
#include "dsp/QxHalfBandOversampler.h"
#include "dsp/QxLinearDelayLine.h"
#include "dsp/QxModDelayLine.h"
#include "dsp/QxOnePoleTpt.h"
#include "dsp/QxOversampling.h"
#include "dsp/QxTptOnePole.h"

using namespace qxtest;

namespace
{
/** A mixer with its own lent storage, run over a mono signal in blocks. */
struct MixerRig
{
    explicit MixerRig (int maxLatency, double rate = 44100.0, int block = 256) : mixer (maxLatency), blockSize (block)
    {
        mixer.prepare ({ rate, (juce::uint32) block, 2 });
        storage = juce::dsp::AudioBlock<float> (storageMemory, 2, (size_t) block);
        mixer.setDryStorage (storage);
    }

    /** wet = process (dry) for each block; returns the mix. */
    std::vector<float> run (const std::vector<float>& dry, const std::function<float (float)>& wetOf)
    {
        std::vector<float> out (dry.size());
        std::vector<float> block ((size_t) blockSize);
        for (size_t start = 0; start < dry.size(); start += (size_t) blockSize)
        {
            const auto n = std::min ((size_t) blockSize, dry.size() - start);
            const float* in[] = { dry.data() + start };
            mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (in, 1, n));
            for (size_t i = 0; i < n; ++i)
                block[i] = wetOf (dry[start + i]);
            float* w[] = { block.data() };
            mixer.mixWetSamples (juce::dsp::AudioBlock<float> (w, 1, n));
            std::copy (block.begin(), block.begin() + (long) n, out.begin() + (long) start);
        }
        return out;
    }

    QxDryWetMixer<float> mixer;
    juce::HeapBlock<char> storageMemory;
    juce::dsp::AudioBlock<float> storage;
    int blockSize;
};
} // namespace

TEST (QxDryWetMixer, FullWetGivesTheWetSignalAndZeroGivesTheDelayedDry)
{
    MixerRig rig (128);
    rig.mixer.setWetMixProportion (1.0f);
    rig.mixer.update();
    const auto x = sine (440.0, 44100.0, 2048);
    auto out = rig.run (x, [] (float v) { return -2.0f * v; });
    for (size_t i = 0; i < x.size(); i += 11)
        EXPECT_FLOAT_EQ (out[i], -2.0f * x[i]);

    MixerRig dryRig (128);
    dryRig.mixer.setWetMixProportion (0.0f);
    dryRig.mixer.update();
    dryRig.mixer.reset();
    dryRig.mixer.setWetLatency (17.0f);
    out = dryRig.run (impulse (1024, 5), [] (float) { return 0.0f; });
    EXPECT_EQ (indexOfPeak (out.data(), 1024), 22);
    EXPECT_NEAR (out[22], 1.0f, 1e-6f);
}

// With both gains at rest each sample is (wet x wet gain) + (delayed dry x dry gain), each
// product rounded on its own: exactly what scaling both and adding them gives.
TEST (QxDryWetMixer, RestingGainsMixEachSampleAsTwoRoundedProducts)
{
    MixerRig rig (32, 44100.0, 96);
    rig.mixer.setMixingRule (0);
    rig.mixer.setWetMixProportion (0.3f);
    rig.mixer.update();
    rig.mixer.reset();
    rig.mixer.setWetLatency (7.0f);
    const auto x = sine (997.0, 44100.0, 1000); // the last block is short
    const auto out = rig.run (x, [] (float v) { return -2.0f * v; });
    const float gw = 0.3f, gd = 1.0f - 0.3f;
    for (size_t i = 7; i < x.size(); ++i)
        ASSERT_EQ (out[i], (-2.0f * x[i]) * gw + x[i - 7] * gd) << i;
}

TEST (QxDryWetMixer, AProportionChangeCrossfadesOverFiftyMilliseconds)
{
    MixerRig rig (0, 44100.0, 512);
    rig.mixer.setWetMixProportion (0.0f);
    rig.mixer.update();
    const std::vector<float> ones (4410, 1.0f);
    auto out = rig.run (ones, [] (float) { return 0.0f; }); // dry only: 1
    EXPECT_FLOAT_EQ (out.back(), 1.0f);
    rig.mixer.setWetMixProportion (1.0f);
    rig.mixer.update();
    out = rig.run (ones, [] (float) { return 0.0f; });
    // The dry gain falls linearly over 2205 steps.
    EXPECT_NEAR (out[0], 1.0f - 1.0f / 2205.0f, 1e-5f);
    EXPECT_NEAR (out[1102], 1.0f - 1103.0f / 2205.0f, 1e-4f);
    EXPECT_GT (out[2203], 0.0f);
    EXPECT_EQ (out[2204], 0.0f);
}

TEST (QxDryWetMixer, BalancedRuleAtHalfGivesUnityToBoth)
{
    MixerRig rig (0);
    rig.mixer.setMixingRule (1);
    rig.mixer.setWetMixProportion (0.5f);
    rig.mixer.update();
    rig.mixer.reset();
    const auto out = rig.run (std::vector<float> (256, 1.0f), [] (float) { return 1.0f; });
    EXPECT_FLOAT_EQ (out[100], 2.0f);
}

TEST (QxDryWetMixer, WithoutLatencyRoomTheDryIsNeverDelayed)
{
    MixerRig rig (0);
    rig.mixer.setWetMixProportion (0.0f);
    rig.mixer.update();
    rig.mixer.reset();
    rig.mixer.setWetLatency (50.0f);
    const auto out = rig.run (impulse (512, 3), [] (float) { return 0.0f; });
    EXPECT_EQ (indexOfPeak (out.data(), 512), 3);
}

TEST (QxDryWetMixer, SharedStorageServesSeveralMixersInTurn)
{
    // Two mixers lend the same storage; each push/mix pair completes before the other uses it.
    QxDryWetMixer<float> a (0), b (0);
    juce::HeapBlock<char> mem;
    juce::dsp::AudioBlock<float> storage (mem, 1, 64);
    for (auto* m : { &a, &b })
    {
        m->prepare ({ 48000.0, 64, 1 });
        m->setDryStorage (storage);
        m->setWetMixProportion (0.0f);
        m->update();
        m->reset();
    }
    std::vector<float> x1 (64, 1.0f), x2 (64, 2.0f), w (64, 0.0f);
    for (int k = 0; k < 3; ++k)
    {
        const float* i1[] = { x1.data() };
        float* o[] = { w.data() };
        std::fill (w.begin(), w.end(), 0.0f);
        a.pushDrySamples (juce::dsp::AudioBlock<const float> (i1, 1, 64));
        a.mixWetSamples (juce::dsp::AudioBlock<float> (o, 1, 64));
        EXPECT_FLOAT_EQ (w[10], 1.0f);
        const float* i2[] = { x2.data() };
        std::fill (w.begin(), w.end(), 0.0f);
        b.pushDrySamples (juce::dsp::AudioBlock<const float> (i2, 1, 64));
        b.mixWetSamples (juce::dsp::AudioBlock<float> (o, 1, 64));
        EXPECT_FLOAT_EQ (w[10], 2.0f);
    }
}

TEST (LevTracker, RisesAtOnceAndFallsByAFixedShareEachBlock)
{
    LevTracker t;
    EXPECT_FLOAT_EQ (t.getLevelDb (0), -100.0f);
    juce::AudioBuffer<float> loud (2, 64), silent (2, 64);
    loud.clear();
    silent.clear();
    loud.setSample (0, 10, -1.0f);
    loud.setSample (1, 20, 2.0f);
    t.trackBuffer (loud);
    EXPECT_NEAR (t.getLevelDb (0), 0.0f, 1e-5f);
    EXPECT_NEAR (t.getLevelDb (1), 6.0206f, 1e-3f);
    for (int k = 0; k < 24; ++k)
        t.trackBuffer (silent);
    EXPECT_NEAR (t.getLevelDb (0), -100.0f * (1.0f - std::exp (-1.0f)), 0.1f); // about -63.2 dB
    for (int k = 0; k < 5000; ++k)
        t.trackBuffer (silent);
    EXPECT_GE (t.getLevelDb (0), -100.0f);
    EXPECT_NEAR (t.getLevelDb (0), -100.0f, 1e-3f);
}

TEST (LevTracker, NonFiniteSamplesDoNotPoisonTheLevel)
{
    LevTracker t;
    juce::AudioBuffer<float> bad (1, 8);
    bad.clear();
    bad.setSample (0, 3, std::numeric_limits<float>::infinity());
    t.trackBuffer (bad);
    EXPECT_TRUE (std::isfinite (t.getLevelDb (0)));
}

namespace
{
/** Noise with a fixed seed. */
std::vector<float> noiseOf (int n, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = 2.0f * r.nextFloat() - 1.0f;
    return x;
}
} // namespace

// The block delay gives exactly what the framework's delay line gives at whole-sample delays
// (with the Thiran interpolation the mixers used, and the linear one the lanes used), in blocks
// of any length, when the delay changes on the way and after a reset.
TEST (QxBlockDelay, MatchesTheFrameworksDelayLineAtWholeSampleDelays)
{
    const int n = 5000;
    const auto left = noiseOf (n, 1), right = noiseOf (n, 2);
    QxBlockDelay delay;
    delay.prepare (600);
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran> thiran (600);
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> linear (600);
    thiran.prepare ({ 48000.0, 512, 2 });
    linear.prepare ({ 48000.0, 512, 2 });
    const int lengths[] = { 64, 1, 511, 512, 37, 200, 3 };
    const int delays[] = { 1, 17, 600, 250, 2, 599, 128 };
    std::vector<float> ours[2] = { left, right };
    int start = 0;
    for (int k = 0; start < n; ++k)
    {
        if (k % 3 == 0)
        {
            const int d = delays[(k / 3) % 7];
            delay.setDelay (d);
            thiran.setDelay ((float) d);
            linear.setDelay ((float) d);
        }
        if (k == 20)
        {
            delay.reset();
            thiran.reset();
            linear.reset();
        }
        const int len = std::min (lengths[k % 7], n - start);
        float* io[] = { ours[0].data() + start, ours[1].data() + start };
        delay.process (io, io, 2, (size_t) len);
        for (int i = start; i < start + len; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = (ch == 0 ? left : right)[(size_t) i];
                thiran.pushSample (ch, x);
                linear.pushSample (ch, x);
                const float t = thiran.popSample (ch), l = linear.popSample (ch);
                ASSERT_EQ (ours[ch][(size_t) i], t) << "sample " << i << " channel " << ch;
                ASSERT_EQ (ours[ch][(size_t) i], l) << "sample " << i << " channel " << ch;
            }
        start += len;
    }
}

// A full mix leaves the dry samples in the delay; should the mix move between the push and the
// mix of a block, they are still heard, exactly as if the mix had moved before the push.
TEST (QxDryWetMixer, DrySamplesOfAFullMixAreThereWhenTheMixMovesLate)
{
    const int block = 256, n = 4096;
    const auto x = noiseOf (n, 3);
    auto run = [&] (bool late) {
        MixerRig rig (300, 48000.0, block);
        rig.mixer.setWetMixProportion (1.0f);
        rig.mixer.update();
        rig.mixer.reset();
        rig.mixer.setWetLatency (123.0f);
        std::vector<float> out ((size_t) n), wet ((size_t) block);
        for (int start = 0; start < n; start += block)
        {
            const bool moveNow = start == 2048;
            if (moveNow && ! late)
            {
                rig.mixer.setWetMixProportion (0.3f);
                rig.mixer.update();
            }
            const float* in[] = { x.data() + start };
            rig.mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (in, 1, (size_t) block));
            if (moveNow && late)
            {
                rig.mixer.setWetMixProportion (0.3f);
                rig.mixer.update();
            }
            for (int i = 0; i < block; ++i)
                wet[(size_t) i] = 0.5f * x[(size_t) (start + i)];
            float* w[] = { wet.data() };
            rig.mixer.mixWetSamples (juce::dsp::AudioBlock<float> (w, 1, (size_t) block));
            std::copy (wet.begin(), wet.end(), out.begin() + start);
        }
        return out;
    };
    const auto early = run (false), late = run (true);
    EXPECT_EQ (early, late);
    // Before the move only the wet half is heard; after it the delayed dry comes in.
    EXPECT_FLOAT_EQ (early[1000], 0.5f * x[1000]);
    float moved = 0.0f;
    for (int i = 2300; i < n; ++i)
        moved = std::max (moved, std::abs (early[(size_t) i] - 0.5f * x[(size_t) i]));
    EXPECT_GT (moved, 0.1f);
}

// A slow smoother fed steady values block by block (a delay time in samples that jumps now and
// then): skipping the blocks in which it has settled gives the very samples that filtering them
// gives, and the state it goes on from stays where filtering would have left it.
TEST (QxOnePoleTpt, SkippingSettledBlocksChangesNoSample)
{
    QxOnePoleTpt filtered, skipping;
    for (auto* f : { &filtered, &skipping })
    {
        f->setType (QxOnePoleTpt::Type::lowpass);
        f->prepare (48000.0);
        f->setCutoffFrequency (0.6f);
        f->setState (0, 2400.0f);
    }
    const float targets[] = { 2400.0f, 2880.5f, 1234.25f, 47999.0f };
    std::vector<float> a (256), b (256);
    int skipped = 0;
    for (float target : targets)
        for (int block = 0; block < 4000; ++block)
        {
            const int n = 64 + (block % 3) * 96; // 64, 160 and 256 samples
            std::fill_n (a.begin(), n, target);
            std::fill_n (b.begin(), n, target);
            filtered.process (0, a.data(), n);
            if (skipping.skipSettled (0, target, n))
                ++skipped;
            else
                skipping.process (0, b.data(), n);
            ASSERT_TRUE (std::equal (a.begin(), a.begin() + n, b.begin())) << target << ", block " << block;
        }
    EXPECT_GT (skipped, 4000); // each target is reached well within its 4000 blocks
    const float probe = 1000.0f;
    EXPECT_EQ (filtered.processSample (0, probe), skipping.processSample (0, probe));
}

// Pushes and pops with a swept fractional delay (a second read that does not move on, as the
// pitch shifter's grains read), past several wraps of the ring, at two lengths and a reset:
// the same samples as the framework's linear delay line, bit for bit.
TEST (QxLinearDelayLine, MatchesTheFrameworksLinearDelayLine)
{
    for (int maxDelay : { 5, 300 })
    {
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> theirs (maxDelay);
        QxLinearDelayLine ours (maxDelay);
        const juce::dsp::ProcessSpec spec { 48000.0, 64, 2 };
        theirs.prepare (spec);
        ours.prepare (spec);
        ASSERT_EQ (ours.getMaximumDelayInSamples(), theirs.getMaximumDelayInSamples());
        const float top = (float) theirs.getMaximumDelayInSamples();
        juce::Random random (5);
        for (int i = 0; i < 3000; ++i)
        {
            if (i == 2000)
            {
                theirs.reset();
                ours.reset();
            }
            const float sweep = top * (0.5f + 0.5f * std::sin (0.01f * (float) i));
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = random.nextFloat() - 0.5f;
                theirs.pushSample (ch, x);
                ours.pushSample (ch, x);
                const float other = juce::jlimit (0.0f, top, top - sweep);
                ASSERT_EQ (ours.popSample (ch, other, false), theirs.popSample (ch, other, false)) << i;
                ASSERT_EQ (ours.popSample (ch, sweep, true), theirs.popSample (ch, sweep, true)) << i;
            }
        }
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (ours.popSample (ch, -1.0f, true), theirs.popSample (ch, -1.0f, true)); // keeps the last delay
    }
    QxLinearDelayLine line (8);
    line.prepare ({ 48000.0, 64, 1 });
    line.pushSample (0, 0.5f);
    EXPECT_EQ (line.popSample (0, std::numeric_limits<float>::quiet_NaN(), true), 0.5f); // read as a delay of 0
}

// Both channels pushed and popped together in one call give what the calls one by one give, bit
// for bit: across the ring's end, at delays of 0, the maximum, beyond it, below 0 and NaN, and
// when the channels' positions have come apart (one channel read alone before).
TEST (QxLinearDelayLine, PushPopStereoMatchesTheCallsOneByOne)
{
    for (bool apart : { false, true })
    {
        QxLinearDelayLine ours (37), theirs (37);
        ours.prepare ({ 48000.0, 64, 2 });
        theirs.prepare ({ 48000.0, 64, 2 });
        if (apart)
            for (auto* line : { &ours, &theirs })
            {
                line->pushSample (0, 0.25f);
                line->popSample (0, 3.0f, true);
            }
        juce::Random random (9);
        const float specials[] = { 0.0f, 37.0f, 80.0f, -4.0f, std::numeric_limits<float>::quiet_NaN() };
        for (int block = 0; block < 40; ++block)
        {
            const int n = 1 + random.nextInt (50);
            std::vector<float> x0 ((size_t) n), x1 ((size_t) n), d ((size_t) n), y0, y1;
            for (int i = 0; i < n; ++i)
            {
                x0[(size_t) i] = random.nextFloat() - 0.5f;
                x1[(size_t) i] = random.nextFloat() - 0.5f;
                d[(size_t) i] = random.nextInt (6) == 0 ? specials[random.nextInt (5)] : 37.0f * random.nextFloat();
            }
            y0 = x0;
            y1 = x1;
            ours.pushPopStereo (y0.data(), y1.data(), d.data(), n);
            for (int i = 0; i < n; ++i)
            {
                int whole = 0;
                float fraction = 0.0f;
                theirs.split (d[(size_t) i], whole, fraction);
                theirs.pushSample (0, x0[(size_t) i]);
                theirs.pushSample (1, x1[(size_t) i]);
                ASSERT_EQ (y0[(size_t) i], theirs.popSampleAt (0, whole, fraction, true)) << apart << " " << block << " " << i;
                ASSERT_EQ (y1[(size_t) i], theirs.popSampleAt (1, whole, fraction, true)) << apart << " " << block << " " << i;
            }
        }
    }
}

// The inline envelope gives what the framework's RMS ballistics filter gives, bit for bit, for
// attack and release times on both sides of a step, one that follows at once, and a block
// with a non-finite sample.
TEST (QxBallistics, MatchesTheFrameworksRmsBallisticsFilter)
{
    juce::dsp::BallisticsFilter<float> theirs;
    theirs.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::RMS);
    theirs.prepare ({ 44100.0, 256, 1 });
    QxBallistics ours;
    ours.prepare (44100.0);
    juce::Random random (3);
    const float times[][2] = { { 100.0f, 500.0f }, { 0.5f, 20.1f }, { 0.0001f, 1500.0f }, { 10.0f, 0.0f } };
    std::vector<float> block (100);
    for (int k = 0; k < 24; ++k)
    {
        const auto& t = times[(k / 3) % 4];
        theirs.setAttackTime (t[0]);
        theirs.setReleaseTime (t[1]);
        ours.setAttackTime (t[0]);
        ours.setReleaseTime (t[1]);
        const float level = (k % 2 == 0) ? 1.0f : 0.01f;
        for (auto& x : block)
            x = level * (2.0f * random.nextFloat() - 1.0f);
        if (k == 20)
            block[50] = std::numeric_limits<float>::infinity();
        std::vector<float> expected (block.size());
        for (size_t i = 0; i < block.size(); ++i)
            expected[i] = theirs.processSample (0, block[i]);
        ours.processRms (block.data(), (int) block.size());
        for (size_t i = 0; i < block.size(); ++i)
        {
            if (std::isnan (expected[i]))
                ASSERT_TRUE (std::isnan (block[i])) << "block " << k << " sample " << i;
            else
                ASSERT_EQ (block[i], expected[i]) << "block " << k << " sample " << i;
        }
        theirs.snapToZero();
        ours.snapToZero();
        if (k == 20)
        {
            theirs.reset();
            ours.reset();
        }
    }
}

// A run read at one delay gives what reading each sample of the run ahead gives, bit for bit:
// while the line is still filling after a reset (those reads are 0), across the ring's wrap,
// and for delays held at 0 or at the maximum.
TEST (QxEchoLine, RunReadAtOneDelayMatchesReadingEachSampleAhead)
{
    QxEchoLine line;
    line.setMaximumDelayInSamples (200);
    juce::Random random (17);
    const float delays[] = { 40.0f, 40.5f, 63.75f, 150.25f, 199.9f, 250.0f, -4.0f, std::numeric_limits<float>::quiet_NaN() };
    int pushed = 0;
    for (int round = 0; round < 60; ++round)
    {
        const int len = 1 + random.nextInt (40);
        for (float d : delays)
        {
            float run[40], each[40];
            line.readRunAhead (round & 1, d, run, len);
            for (int k = 0; k < len; ++k)
                each[k] = line.readAhead (round & 1, d, k + 1);
            for (int k = 0; k < len; ++k)
                ASSERT_EQ (run[k], each[k]) << "round " << round << " delay " << d << " sample " << k << " after " << pushed << " pushes";
        }
        for (int k = 0; k < len; ++k)
        {
            line.pushSample (0, random.nextFloat() - 0.5f);
            line.pushSample (1, random.nextFloat() - 0.5f);
        }
        pushed += len;
        if (round == 30)
            line.reset();
    }
    EXPECT_GT (pushed, 3 * 200); // the ring wrapped more than once
}

// A run pushed at once leaves the line as pushing its samples one by one does: every delay reads
// the same afterwards (0 where nothing was pushed since the reset), for runs of 0, 1, across the
// ring's end and longer than the ring.
TEST (QxEchoLine, PushingARunMatchesPushingEachSample)
{
    QxEchoLine once, each;
    once.setMaximumDelayInSamples (50);
    each.setMaximumDelayInSamples (50);
    juce::Random random (23);
    const int lengths[] = { 0, 1, 7, 30, 52, 53, 120, 3, 45 };
    for (int round = 0; round < 40; ++round)
    {
        const int n = lengths[round % 9];
        std::vector<float> x ((size_t) n);
        for (auto& v : x)
            v = random.nextFloat() - 0.5f;
        const int ch = round & 1;
        once.pushRun (ch, x.data(), n);
        for (float v : x)
            each.pushSample (ch, v);
        for (int d = 0; d <= 50; ++d)
            ASSERT_EQ (once.read (ch, (float) d + 0.25f), each.read (ch, (float) d + 0.25f)) << "round " << round << " delay " << d;
        if (round == 20)
        {
            once.reset();
            each.reset();
        }
    }
}

// Reading a run ahead of the pushes gives, for every delay whose whole part is at least the
// run's length, what pushing first and reading after gives.
TEST (QxModDelayLine, ReadingAheadOfTheNextPushesMatchesPushingFirst)
{
    QxModDelayLine ahead, pushing;
    ahead.prepare (300, 1);
    pushing.prepare (300, 1);
    juce::Random random (9);
    const int run = 40;
    for (int start = 0; start < 4000; start += run)
    {
        float x[run], d[run], read[run];
        for (int k = 0; k < run; ++k)
        {
            x[k] = random.nextFloat() - 0.5f;
            d[k] = (float) run + 262.0f * random.nextFloat(); // up to 302: past the maximum too
        }
        for (int k = 0; k < run; ++k)
            read[k] = ahead.readAhead (0, d[k], (size_t) k + 1);
        for (int k = 0; k < run; ++k)
        {
            ahead.pushSample (0, x[k]);
            pushing.pushSample (0, x[k]);
            ASSERT_EQ (read[k], pushing.readSample (0, d[k])) << start + k;
        }
    }

    // Holding a row of delays to the line (four at a time and a tail) gives heldDelay of each,
    // NaN and negative ones as 0, and the shortest of them.
    std::vector<float> row { 5.5f, -3.0f, 400.0f, 17.25f, std::numeric_limits<float>::quiet_NaN(), 299.0f, 301.0f, 42.0f, 8.0f, 1.0e9f, 7.0f };
    for (int n : { 0, 3, 4, 8, 11 })
    {
        auto held = row;
        const float shortest = ahead.holdDelays (held.data(), n);
        float expectedShortest = ahead.getMaximumDelay();
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (held[(size_t) i], ahead.heldDelay (row[(size_t) i])) << i;
            expectedShortest = std::min (expectedShortest, held[(size_t) i]);
        }
        for (size_t i = (size_t) n; i < row.size(); ++i)
            EXPECT_TRUE (std::memcmp (&held[i], &row[i], sizeof (float)) == 0) << "past the count: " << i;
        EXPECT_EQ (shortest, expectedShortest) << n;
    }
}

// Pushing a run at once leaves the line as pushing its samples one by one does: the same reads
// at every delay after runs that cross the ring's end, and after a run longer than the ring.
TEST (QxModDelayLine, PushingARunMatchesPushingSampleBySample)
{
    QxModDelayLine byRun, bySample;
    byRun.prepare (100, 2); // a ring of 128
    bySample.prepare (100, 2);
    juce::Random random (21);
    for (int n : { 1, 37, 64, 91, 128, 5, 300, 63, 2, 127 })
    {
        std::vector<float> x ((size_t) n);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            for (auto& v : x)
                v = random.nextFloat() - 0.5f;
            byRun.pushRun (ch, x.data(), n);
            for (float v : x)
                bySample.pushSample (ch, v);
            for (float d = 0.0f; d <= 100.0f; d += 0.75f)
                ASSERT_EQ (byRun.readSample (ch, d), bySample.readSample (ch, d)) << n << " " << ch << " " << d;
        }
    }
}

// A high-pass then a low-pass with both channels' recursions side by side gives what the two
// filters' own block calls give one after the other, bit for bit, and on the short form of the
// step within 1e-6 of full scale, for one and two channels, across blocks and with states that
// decay to the flush.
TEST (QxTptOnePole, HighThenLowPassSideBySideMatchesTheFiltersInTurn)
{
    for (int channels : { 1, 2, -1, -2 }) // negative: the short steps
    {
        const bool shortSteps = channels < 0;
        channels = std::abs (channels);
        const float tolerance = shortSteps ? 1.0e-6f : 0.0f;
        QxTptOnePole high (QxTptOnePole::Type::highpass, 80.0f), low (QxTptOnePole::Type::lowpass, 9000.0f);
        QxTptOnePole high2 (QxTptOnePole::Type::highpass, 80.0f), low2 (QxTptOnePole::Type::lowpass, 9000.0f);
        for (auto* f : { &high, &low, &high2, &low2 })
            f->prepare (48000.0);
        juce::AudioBuffer<float> a (channels, 200), b (channels, 200);
        juce::Random random (5);
        for (int k = 0; k < 80; ++k)
        {
            const int n = 1 + random.nextInt (200);
            const float scale = k < 20 ? 1.0f : 0.0f; // silence at the end: the states flush
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    a.setSample (ch, i, scale * (random.nextFloat() - 0.5f));
            b.makeCopyOf (a);
            auto blockA = juce::dsp::AudioBlock<float> (a).getSubBlock (0, (size_t) n);
            auto blockB = juce::dsp::AudioBlock<float> (b).getSubBlock (0, (size_t) n);
            high.process (blockA);
            low.process (blockA);
            if (shortSteps)
                QxTptOnePole::highThenLowPass<true> (high2, low2, blockB);
            else
                QxTptOnePole::highThenLowPass (high2, low2, blockB);
            for (int ch = 0; ch < channels; ++ch)
            {
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), tolerance) << channels << " " << k << " " << i;
                EXPECT_NEAR (high.getState ((size_t) ch), high2.getState ((size_t) ch), tolerance);
                EXPECT_NEAR (low.getState ((size_t) ch), low2.getState ((size_t) ch), tolerance);
            }
        }
        EXPECT_EQ (low2.getState (0), 0.0f) << "silence flushes the states";
    }
}

// The short form of the step keeps the filter: its output is lowPassStep's to the bit for the same
// state, and run on its own state over loud noise at cutoffs from 20 Hz to near Nyquist it stays
// within 5e-6 (-106 dB) of the plain recursion, while both still measure the low-pass's gain
// at the cutoff (-3 dB).
TEST (QxTptOnePole, ShortStepStaysOnThePlainRecursion)
{
    for (float hz : { 20.0f, 1000.0f, 14000.0f, 23000.0f })
    {
        QxTptOnePole filter (QxTptOnePole::Type::lowpass, hz);
        filter.prepare (48000.0);
        const float G = filter.getCoefficient();
        const QxTptOnePole::ShortStep c (G);
        float plain = 0.0f, shortState = 0.0f, worst = 0.0f;
        juce::Random random (11);
        for (int i = 0; i < 20000; ++i)
        {
            const float x = 2.0f * random.nextFloat() - 1.0f;
            float same = shortState;
            const float sameOut = QxTptOnePole::lowPassStep (same, G, x);
            const float y = QxTptOnePole::shortStep (shortState, c, x);
            ASSERT_EQ (sameOut, y) << hz << " Hz: the output is the plain step's for the same state";
            QxTptOnePole::lowPassStep (plain, G, x);
            worst = juce::jmax (worst, std::abs (plain - shortState));
        }
        EXPECT_LT (worst, 5.0e-6f) << hz << " Hz"; // -106 dB; the largest near Nyquist, where the pole nears -1

        // A sine at the cutoff through the short form: 1 / sqrt (2) of its amplitude.
        float s = 0.0f, peak = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            const float y = QxTptOnePole::shortStep (s, c, std::sin (2.0f * juce::MathConstants<float>::pi * filter.getCutoffHz() * (float) i / 48000.0f));
            if (i > 24000)
                peak = juce::jmax (peak, std::abs (y));
        }
        EXPECT_NEAR (peak, 0.70710678f, 0.01f) << hz << " Hz";
    }
}

// The half-band oversampler with its cascades in vector lanes gives what the framework's
// oversampler gives with the same stage, bit for bit, up and down, for one, two and three
// channels, in blocks of irregular length, across a reset, and with its latency.
TEST (QxHalfBandOversampler, MatchesTheFrameworksOversampler)
{
    EXPECT_EQ (QxHalfBandOversampler::getLatencyInSamples(), (double) qx::makeHalfBandOversampler (1)->getLatencyInSamples());
    for (size_t channels : { (size_t) 1, (size_t) 2, (size_t) 3 })
    {
        const size_t maxBlock = 256;
        auto theirs = qx::makeHalfBandOversampler (channels);
        theirs->initProcessing (maxBlock);
        QxHalfBandOversampler ours;
        ours.prepare (channels, maxBlock);
        juce::AudioBuffer<float> input ((int) channels, (int) maxBlock), a ((int) channels, (int) maxBlock), b ((int) channels, (int) maxBlock);
        juce::Random random (17);
        const int lengths[] = { 128, 61, 256, 1, 200, 3 };
        for (int k = 0; k < 40; ++k)
        {
            if (k == 25)
            {
                theirs->reset();
                ours.reset();
            }
            const int n = lengths[k % 6];
            for (int ch = 0; ch < (int) channels; ++ch)
                for (int i = 0; i < n; ++i)
                    input.setSample (ch, i, (k == 7 && i == 0) ? 1.0e-30f : 2.0f * random.nextFloat() - 1.0f);
            const auto in = juce::dsp::AudioBlock<const float> (input).getSubBlock (0, (size_t) n);
            auto upTheirs = theirs->processSamplesUp (in);
            auto upOurs = ours.processUp (in);
            ASSERT_EQ (upOurs.getNumSamples(), upTheirs.getNumSamples());
            ASSERT_EQ (upOurs.getNumChannels(), upTheirs.getNumChannels());
            for (size_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < upOurs.getNumSamples(); ++i)
                {
                    ASSERT_EQ (upOurs.getSample ((int) ch, (int) i), upTheirs.getSample ((int) ch, (int) i)) << "up, block " << k << " channel " << ch << " sample " << i;
                    // A shaping step at the doubled rate, the same on both.
                    const float shaped = std::tanh (3.0f * upTheirs.getSample ((int) ch, (int) i));
                    upTheirs.setSample ((int) ch, (int) i, shaped);
                    upOurs.setSample ((int) ch, (int) i, shaped);
                }
            auto outTheirs = juce::dsp::AudioBlock<float> (a).getSubBlock (0, (size_t) n);
            auto outOurs = juce::dsp::AudioBlock<float> (b).getSubBlock (0, (size_t) n);
            theirs->processSamplesDown (outTheirs);
            ours.processDown (outOurs);
            for (size_t ch = 0; ch < channels; ++ch)
                for (size_t i = 0; i < (size_t) n; ++i)
                    ASSERT_EQ (outOurs.getSample ((int) ch, (int) i), outTheirs.getSample ((int) ch, (int) i)) << "down, block " << k << " channel " << ch << " sample " << i;
        }
    }
}
