/*
 * Runs QxOnePassDryWetMixer beside JUCE's DryWetMixer on identical input and compares the bit
 * patterns of their outputs. Each round pushes the dry samples, scales the same block in place to
 * make a wet signal, and mixes the result back over it. Both mixers live through all the rounds,
 * so a difference in ramp state left by one block can show up in a later one. The parameter table
 * supplies the mixing rule, channel count and block limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxOnePassDryWetMixer.h"

namespace
{
// Comparing bits lets equal NaNs match and tells -0 from +0; comparing floats would do neither.
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

struct MixCase
{
    juce::dsp::DryWetMixingRule rule;
    int channels;
    // The prepared block limit, the length of the buffers and the cap on every round's size.
    int maxBlock;
};

class OnePassMixer : public ::testing::TestWithParam<MixCase>
{
};
} // namespace

// The one-pass mixer stands in for the framework's mixer in the modulation units, so it must give
// its output to the bit: steady gains, ramps after every change of proportion (across blocks of
// odd sizes), a reset in the middle, and samples that are NaN, infinite or huge.
TEST_P (OnePassMixer, MatchesTheFrameworksMixerBitForBit)
{
    const auto param = GetParam();
    const juce::dsp::ProcessSpec spec { 48000.0, (juce::uint32) param.maxBlock, (juce::uint32) param.channels };
    juce::dsp::DryWetMixer<float> reference;
    QxOnePassDryWetMixer mixer;
    reference.setMixingRule (param.rule);
    mixer.setMixingRule (param.rule);
    reference.prepare (spec);
    mixer.prepare (spec);

    juce::AudioBuffer<float> a (param.channels, param.maxBlock), b (param.channels, param.maxBlock);
    juce::Random random (7);
    const float proportions[] = { 0.5f, 0.5f, 0.0f, 1.0f, 0.3f, 0.3f, 0.3f, 0.91f, 0.2f, 0.2f };
    const int sizes[] = { 1, 7, param.maxBlock, 3, param.maxBlock, 64 };
    int compared = 0;
    for (int round = 0; round < 600; ++round)
    {
        // Ten proportions last 60 rounds each. As 60 is a multiple of the six block sizes, every
        // change meets a one-sample block first, then 7, then a full one. At a limit of 128 a
        // proportion holds for 3310 samples, at 32 for only 1070.
        if (round % 60 == 0)
        {
            const float p = proportions[(size_t) (round / 60) % std::size (proportions)];
            reference.setWetMixProportion (p);
            mixer.setWetMixProportion (p);
        }
        if (round == 400)
        {
            reference.reset();
            mixer.reset();
        }
        const int n = juce::jmin (param.maxBlock, sizes[(size_t) round % std::size (sizes)]);
        for (int ch = 0; ch < param.channels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                float x = random.nextFloat() * 2.0f - 1.0f;
                // NaN comes first in a 3-sample block, infinity last in a full one, so both ends
                // of a block meet a special value.
                if (round == 123 && i == 0)
                    x = std::numeric_limits<float>::quiet_NaN();
                if (round == 250 && i == n - 1)
                    x = std::numeric_limits<float>::infinity();
                if (round == 300)
                    x *= 1.0e30f;
                a.setSample (ch, i, x);
                b.setSample (ch, i, x);
            }
        juce::dsp::AudioBlock<float> blockA = juce::dsp::AudioBlock<float> (a).getSubBlock (0, (size_t) n);
        juce::dsp::AudioBlock<float> blockB = juce::dsp::AudioBlock<float> (b).getSubBlock (0, (size_t) n);
        // The dry push must come before the scaling below, which overwrites the same memory.
        reference.pushDrySamples (blockA);
        mixer.pushDrySamples (blockB);
        // Something wet: the dry input through a gain, as a unit would change it.
        blockA.multiplyBy (-0.75f);
        blockB.multiplyBy (-0.75f);
        reference.mixWetSamples (blockA);
        mixer.mixWetSamples (blockB);
        for (int ch = 0; ch < param.channels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (bitsOf (a.getSample (ch, i)), bitsOf (b.getSample (ch, i)))
                    << "round " << round << " channel " << ch << " sample " << i;
                ++compared;
            }
    }
    // Shows that the loops really compared samples: even the mono case with a limit of 64 reaches
    // 20300.
    EXPECT_GT (compared, 600);
}

// The limit of 32 cuts the 64-sample size short, and 100 gives full blocks that are not a power of
// two.
INSTANTIATE_TEST_SUITE_P (Rules, OnePassMixer,
                          ::testing::Values (MixCase { juce::dsp::DryWetMixingRule::squareRoot3dB, 2, 128 },
                                             MixCase { juce::dsp::DryWetMixingRule::squareRoot3dB, 1, 64 },
                                             MixCase { juce::dsp::DryWetMixingRule::linear, 2, 128 },
                                             MixCase { juce::dsp::DryWetMixingRule::balanced, 2, 32 },
                                             MixCase { juce::dsp::DryWetMixingRule::sin3dB, 2, 128 },
                                             MixCase { juce::dsp::DryWetMixingRule::sin4p5dB, 1, 128 },
                                             MixCase { juce::dsp::DryWetMixingRule::sin6dB, 2, 128 },
                                             MixCase { juce::dsp::DryWetMixingRule::squareRoot4p5dB, 2, 128 }, MixCase { juce::dsp::DryWetMixingRule::squareRoot3dB, 2, 100 }, MixCase { juce::dsp::DryWetMixingRule::linear, 2, 100 }));
