#include <gtest/gtest.h>

#include <cmath>

#include "TestSignals.h"
#include "dsp/LevTracker.h"
#include "dsp/QxDryWetMixer.h"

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
