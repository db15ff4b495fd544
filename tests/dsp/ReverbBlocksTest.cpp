#include <gtest/gtest.h>

#include "TestSignals.h"
#include "dsp/APF_For_Reverb.h"
#include "dsp/DattoroTank.h"
#include "dsp/ModulatedAPF_For_Reverb.h"
#include "dsp/QxModMtapDelay.h"

using namespace qxtest;

namespace
{
std::vector<float> runAllpass (APF_For_Reverb& ap, const std::vector<float>& x)
{
    std::vector<float> y (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = ap.processSample (x[i]);
    return y;
}

std::vector<float> noise (int n, int seed)
{
    juce::Random random (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = 2.0f * random.nextFloat() - 1.0f;
    return x;
}
} // namespace

// The plate's allpasses keep the energy of an impulse: (g + z^-N) / (1 + g z^-N).
struct AllpassCase
{
    int length;
    float gain;
    double rate;
};

inline std::ostream& operator<< (std::ostream& os, const AllpassCase& c) { return os << c.length << " samples, g " << c.gain << " at " << c.rate; }

class ReverbAllpass : public ::testing::TestWithParam<AllpassCase> {};

TEST_P (ReverbAllpass, ImpulseResponseHasUnitEnergy)
{
    const auto& c = GetParam();
    APF_For_Reverb ap;
    ap.setGain (c.gain);
    ap.setDelayTime ((float) c.length / (float) c.rate);
    ap.prepare ({ c.rate, 512, 1 });
    ap.makeDelayLine(); // as the owners do after setting the time
    const int n = c.length * 200;
    const auto y = runAllpass (ap, impulse (n, 0));
    double energy = 0.0;
    for (auto v : y)
        energy += (double) v * v;
    EXPECT_NEAR (energy, 1.0, 1e-3);
    // The first three terms: g, then 1 - g^2 after N samples, then -g (1 - g^2) after 2N.
    const int len = ap.getLength();
    EXPECT_NEAR (y[0], c.gain, 1e-6);
    EXPECT_NEAR (y[(size_t) len], 1.0f - c.gain * c.gain, 1e-6);
    EXPECT_NEAR (y[(size_t) (2 * len)], -c.gain * (1.0f - c.gain * c.gain), 1e-6);
    EXPECT_NEAR (len, c.length, 1) << "a fixed sample count at every rate";
}

INSTANTIATE_TEST_SUITE_P (ReverbBlocks, ReverbAllpass,
                          ::testing::Values (AllpassCase { 139, 0.75f, 44100.0 }, AllpassCase { 107, 0.75f, 48000.0 },
                                             AllpassCase { 379, 0.625f, 96000.0 }, AllpassCase { 277, 0.625f, 22050.0 },
                                             AllpassCase { 1801, 0.51f, 192000.0 }, AllpassCase { 2657, 0.51f, 48000.0 }));

// The tank's wandering allpass: a 683-sample stage swings its delay between 667 and 683 samples
// over a 10 s cycle, holding it for 64-sample stretches, and stays an allpass meanwhile.
TEST (ReverbBlocks, ModulatedAllpassWandersSixteenSamplesBelowItsLength)
{
    constexpr double fs = 48000.0;
    ModulatedAPF_For_Reverb ap;
    ap.setGain (0.7f);
    ap.setDelayTime (683.0f / (float) fs);
    ap.prepare ({ fs, 512, 1 });
    ap.makeDelayLine();
    float lowest = 1e9f, highest = 0.0f;
    int changes = 0, samplesAtLowest = -1, samplesAtHighest = -1;
    float last = -1.0f;
    double energy = 0.0;
    for (int i = 0; i < (int) (10.0 * fs); ++i)
    {
        const float y = ap.processSample (i == 0 ? 1.0f : 0.0f);
        energy += (double) y * y;
        const float d = ap.getCurrentDelay();
        if (d != last)
        {
            ASSERT_TRUE (last < 0.0f || i % 64 == 0) << "changed at " << i;
            ++changes;
            last = d;
        }
        if (d < lowest)
            lowest = d, samplesAtLowest = i;
        if (d > highest)
            highest = d, samplesAtHighest = i;
    }
    EXPECT_NEAR (lowest, 667.0f, 0.05f);
    EXPECT_NEAR (highest, 683.0f, 0.05f);
    EXPECT_LT (samplesAtLowest, 64);
    EXPECT_NEAR (samplesAtHighest, 5.0 * fs, 0.05 * fs); // the window peaks half a cycle in
    EXPECT_GT (changes, 100);
    EXPECT_NEAR (energy, 1.0, 0.02);
}

// A modulated tap read with no modulation returns exactly the sample written its centre ago.
TEST (ReverbBlocks, ModulatedTapWithoutModulationReadsItsCentre)
{
    QxModMtapDelay d;
    d.configure (3719, { 3719.0f, 1063.0f, 2671.0f, 0.0f }, { 111.57f, 111.57f, 111.57f, 111.57f });
    float t0 = 0, t1 = 0, t2 = 0, t3 = -5.0f;
    std::vector<float> taps[3];
    for (int i = 0; i < 5000; ++i)
    {
        d.processSample (i == 10 ? 1.0f : 0.0f, t0, t1, t2, t3, 0.0f);
        taps[0].push_back (t0);
        taps[1].push_back (t1);
        taps[2].push_back (t2);
    }
    EXPECT_EQ (indexOfPeak (taps[0].data(), 5000), 10 + 3719);
    EXPECT_EQ (indexOfPeak (taps[1].data(), 5000), 10 + 1063);
    EXPECT_EQ (indexOfPeak (taps[2].data(), 5000), 10 + 2671);
    EXPECT_FLOAT_EQ (taps[0][10 + 3719], 1.0f);
    EXPECT_FLOAT_EQ (t3, -5.0f) << "the fourth tap is off";
}

// With no decay nothing circulates: the outputs are the first delays' taps of the allpassed
// input (-0.7 x the input at once), 0.6 x that at +-, at the same sample counts at every rate.
class TankTaps : public ::testing::TestWithParam<double> {};

TEST_P (TankTaps, WithoutDecayOnlyTheFirstTapsSpeak)
{
    const double fs = GetParam();
    DattoroTank tank;
    tank.setDecay (0.0f);
    tank.prepare ({ fs, 512, 2 });
    const int n = 5000;
    std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f);
    left[0] = right[0] = 1.0f;
    for (int start = 0; start < n; start += 500)
    {
        float* ch[] = { left.data() + start, right.data() + start };
        juce::dsp::AudioBlock<float> block (ch, 2, 500);
        tank.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    const float a = 0.6f * -0.7f;
    EXPECT_NEAR (left[263], a, 1e-6f);
    EXPECT_NEAR (left[2971], a, 1e-6f);
    EXPECT_NEAR (left[1987], -a, 1e-6f);
    EXPECT_NEAR (right[353], a, 1e-6f);
    EXPECT_NEAR (right[3623], a, 1e-6f);
    EXPECT_NEAR (right[2111], -a, 1e-6f);
    EXPECT_EQ (indexOfPeak (left.data(), 600), 263);
    EXPECT_EQ (indexOfPeak (right.data(), 600), 353);
    EXPECT_NE (left, right);
}

INSTANTIATE_TEST_SUITE_P (ReverbBlocks, TankTaps, ::testing::Values (22050.0, 48000.0, 96000.0, 192000.0));

// The damping low-pass spans 2 kHz .. 14 kHz but stays below 0.49 x the sample rate.
TEST (ReverbBlocks, DampingCutoffStaysBelowNyquist)
{
    for (double fs : { 22050.0, 44100.0, 48000.0, 192000.0 })
    {
        DattoroTank tank;
        tank.prepare ({ fs, 64, 2 });
        EXPECT_LT (tank.getDampingCutoffHz(), 0.49 * fs + 0.01);
        tank.setDamping (1.0f);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        for (int b = 0; b < 200; ++b)
        {
            juce::dsp::AudioBlock<float> block (buffer);
            tank.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        EXPECT_NEAR (tank.getDampingCutoffHz(), std::min (14000.0, 0.49 * fs), 0.5) << fs;
    }
}

// The block paths of the plate's stages compute what their per-sample paths compute, bit for bit,
// in blocks shorter and longer than the stage's delay (a short wandering allpass reads inside a
// block and must fall back to the per-sample order).
TEST (ReverbBlocks, BlockPathsEqualThePerSamplePaths)
{
    const auto x = noise (6000, 77);
    const int blockLengths[] = { 1, 17, 128, 300, 61, 1000 };
    for (const int length : { 17, 107, 683 })
    {
        APF_For_Reverb a, b;
        ModulatedAPF_For_Reverb ma, mb;
        for (auto* ap : { &a, &b })
        {
            ap->setGain (0.625f);
            ap->setDelayTime ((float) length / 48000.0f);
            ap->prepare ({ 48000.0, 1024, 1 });
            ap->makeDelayLine();
        }
        for (auto* ap : { &ma, &mb })
        {
            ap->setGain (0.7f);
            ap->setDelayTime ((float) length / 48000.0f);
            ap->prepare ({ 48000.0, 1024, 1 });
            ap->makeDelayLine();
        }
        std::vector<float> perSample (x.size()), modPerSample (x.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            perSample[i] = a.processSample (x[i]);
            modPerSample[i] = ma.processSample (x[i]);
        }
        auto blocks = x, modBlocks = x;
        for (size_t start = 0, k = 0; start < x.size(); ++k)
        {
            const int n = juce::jmin (blockLengths[k % 6], (int) (x.size() - start));
            b.processBlock (blocks.data() + start, n);
            mb.processBlock (modBlocks.data() + start, n);
            start += (size_t) n;
        }
        EXPECT_EQ (blocks, perSample) << length;
        EXPECT_EQ (modBlocks, modPerSample) << length;
    }
}

// Two wandering allpasses of different lengths run as a pair (their LFOs advanced in one loop)
// compute what each computes alone, sample by sample, at every block length.
TEST (ReverbBlocks, AllpassPairEqualsEachAllpassAlone)
{
    const auto x = noise (20000, 78), y = noise (20000, 79);
    const int blockLengths[] = { 128, 61, 1, 300, 17, 64, 1000 };
    ModulatedAPF_For_Reverb a, b, pa, pb;
    const float lengths[] = { 683.0f, 929.0f, 683.0f, 929.0f };
    ModulatedAPF_For_Reverb* all[] = { &a, &b, &pa, &pb };
    for (int k = 0; k < 4; ++k)
    {
        all[k]->setGain (0.7f);
        all[k]->setDelayTime (lengths[k] / 96000.0f);
        all[k]->prepare ({ 96000.0, 1024, 1 });
        all[k]->makeDelayLine();
    }
    std::vector<float> alone[2] = { std::vector<float> (x.size()), std::vector<float> (y.size()) };
    for (size_t i = 0; i < x.size(); ++i)
    {
        alone[0][i] = a.processSample (x[i]);
        alone[1][i] = b.processSample (y[i]);
    }
    auto px = x, py = y;
    for (size_t start = 0, k = 0; start < x.size(); ++k)
    {
        const int n = juce::jmin (blockLengths[k % 7], (int) (x.size() - start));
        ModulatedAPF_For_Reverb::processBlockPair (pa, px.data() + start, pb, py.data() + start, n);
        start += (size_t) n;
    }
    EXPECT_EQ (px, alone[0]);
    EXPECT_EQ (py, alone[1]);
}

// Tap 0 read for a run ahead of its writes, then the run written and the other taps read, equals
// processSample over the run.
// A fast modulation moves the taps' whole delays within most runs; a slow one keeps them over
// most runs (read as neighbours in the ring), and some of those runs cross the ring's end.
class ModulatedTapBlocks : public ::testing::TestWithParam<float> {};

TEST_P (ModulatedTapBlocks, EqualProcessSample)
{
    const float speed = GetParam();
    QxModMtapDelay a, b;
    for (auto* d : { &a, &b })
        d->configure (3163, { 3163.0f, 127.0f, 1997.0f, 40.0f }, { 94.89f, 94.89f, 94.89f, 30.0f });
    const auto x = noise (20000, 5);
    constexpr int run = 100;
    ASSERT_LE (run, b.writeRoom());
    for (int start = 0; start + run <= (int) x.size(); start += run)
    {
        float m[run], out[4][run];
        for (int i = 0; i < run; ++i)
            m[i] = 0.5f + 0.5f * std::sin (speed * (float) (start + i));
        b.tap0Block (m, out[0], run);
        b.writeAndTapBlock (x.data() + start, m, out[1], out[2], out[3], run);
        for (int i = 0; i < run; ++i)
        {
            float t[4];
            a.processSample (x[(size_t) (start + i)], t[0], t[1], t[2], t[3], m[i]);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ (out[k][i], t[k]) << "tap " << k << " at " << start + i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ReverbBlocks, ModulatedTapBlocks, ::testing::Values (0.001f, 0.00003f, 0.0f));
