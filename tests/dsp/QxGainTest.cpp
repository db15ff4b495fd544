/*
 * Feeds the same random blocks through QxGain and JUCE's own gain and demands equal samples. Both
 * start alike at unity, then take one target gain per round from a ten-entry cycle. The
 * framework's result lands in a; QxGain's lands in b when it works in place and in c when it reads
 * a separate input.
 */
#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxGain.h"

// The gain that skips its pass at exactly 1 must still give the framework's gain to the bit:
// resting at 1, ramping away from 1 and back, resting elsewhere, replacing in place and writing
// from an input block into another.
TEST (QxGain, GivesTheFrameworksGainBitForBit)
{
    const juce::dsp::ProcessSpec spec { 48000.0, 64, 2 };
    juce::dsp::Gain<float> theirs;
    QxGain ours;
    for (auto* g : { static_cast<juce::dsp::Gain<float>*> (&theirs), static_cast<juce::dsp::Gain<float>*> (&ours) })
    {
        // At 48 kHz this is 96 samples, longer than a 64-sample block. The move to 2 in round 8 is
        // therefore turned back towards 1 with 32 samples still to ramp.
        g->setRampDurationSeconds (0.002);
        g->prepare (spec);
        g->setGainLinear (1.0f);
        // Resetting after the gain is set drops any ramp, so round 0 begins at rest at 1.
        g->reset();
    }
    juce::AudioBuffer<float> input (2, 64), a (2, 64), b (2, 64), c (2, 64);
    juce::Random random (5);
    const float targets[] = { 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f };
    int compared = 0;
    for (int round = 0; round < 40; ++round)
    {
        const float target = targets[(size_t) round % std::size (targets)];
        theirs.setGainLinear (target);
        ours.setGainLinear (target);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                input.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        a.makeCopyOf (input);
        b.makeCopyOf (input);
        c.clear();
        juce::dsp::AudioBlock<float> blockA (a), blockB (b), blockC (c);
        juce::dsp::AudioBlock<const float> in (input);
        const bool separate = round % 3 == 2;
        if (separate)
        {
            theirs.process (juce::dsp::ProcessContextNonReplacing<float> (in, blockA));
            ours.process (juce::dsp::ProcessContextNonReplacing<float> (in, blockC));
        }
        else
        {
            theirs.process (juce::dsp::ProcessContextReplacing<float> (blockA));
            ours.process (juce::dsp::ProcessContextReplacing<float> (blockB));
        }
        const auto& mine = separate ? c : b;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i, ++compared)
                ASSERT_EQ (mine.getSample (ch, i), a.getSample (ch, i)) << "round " << round << " sample " << i;
    }
    EXPECT_EQ (compared, 40 * 128);
}
