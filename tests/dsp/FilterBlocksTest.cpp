#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "TestSignals.h"
#include "dsp/FrequencyShifter.h"
#include "dsp/HilbertProcessor.h"
#include "dsp/QxBiquadCascade.h"
#include "dsp/QxBiquadDesign.h"
#include "dsp/QxHaas.h"
#include "dsp/QxLadderFilter.h"
#include "dsp/QxStereoWidth.h"
#include "dsp/QxVowelFilter3.h"

using namespace qxtest;

namespace
{
/** Steady amplitude of the cleaner's real output for a complex exponential at f Hz (negative:
    a negative frequency) of unit amplitude. */
double complexResponse (double rate, double f)
{
    HilbertProcessor filter;
    filter.prepare ({ rate, 512, 1 }, 1.0f);
    const int n = (int) rate;
    std::vector<float> y ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double phase = 2.0 * pi * f * i / rate;
        y[(size_t) i] = filter.processComplex (0, (float) std::cos (phase), (float) std::sin (phase));
    }
    // The real part of H e^(j w t) is a sine of amplitude |H| at |f|.
    return toDb (std::abs (bin (y.data(), n / 2, n / 2, std::abs (f), rate)));
}
} // namespace

// The analytic-signal filter passes positive frequencies within 0.4 dB of its gain from 100 Hz
// to 15 kHz and suppresses negative ones by more than 54 dB from 100 Hz up, at any rate.
TEST (HilbertProcessor, PassesPositiveAndRejectsNegativeFrequencies)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (double f : { 100.0, 1000.0, 5000.0, 15000.0 })
        {
            EXPECT_NEAR (complexResponse (rate, f), 0.0, 0.4) << f << " at " << rate;
            EXPECT_LT (complexResponse (rate, -f), -54.0) << f << " at " << rate;
        }
}

// With gain 2 a real sine becomes its analytic signal: a steady envelope at the sine's amplitude.
TEST (HilbertProcessor, RealSineBecomesASteadyPhasor)
{
    HilbertProcessor filter;
    filter.prepare ({ 48000.0, 512, 2 }, 2.0f);
    const auto x = sine (1000.0, 48000.0, 48000, 0.5f);
    double lo = 1e9, hi = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        float re, im;
        filter.processReal (1, x[(size_t) i], re, im);
        if (i > 24000)
        {
            const double m = std::hypot (re, im);
            lo = std::min (lo, m);
            hi = std::max (hi, m);
        }
    }
    EXPECT_NEAR (toDb (lo / 0.5), 0.0, 0.4);
    EXPECT_LT (toDb (hi / lo), 0.05) << "envelope ripple means a negative-frequency leak";
}

// A 1 kHz sine shifted by +100 Hz becomes a 1.1 kHz sine of the same level; shifted by -1500 Hz
// it lands at -500 Hz, which the cleaner removes instead of folding it back to +500 Hz.
TEST (FrequencyShifter, ShiftsUpAndRemovesWhatFallsBelowZero)
{
    const double rate = 48000.0;
    {
        FrequencyShifter shifter;
        shifter.prepare ({ rate, 256, 2 });
        auto y = sine (1000.0, rate, 48000, 0.5f);
        for (size_t start = 0; start < y.size(); start += 240)
        {
            float* ch[] = { y.data() + start };
            shifter.process (juce::dsp::AudioBlock<float> (ch, 1, 240), 100.0f);
        }
        EXPECT_NEAR (toDb (std::abs (bin (y.data(), 24000, 24000, 1100.0, rate)) / 0.5), 0.0, 0.8);
        EXPECT_LT (toDb (std::abs (bin (y.data(), 24000, 24000, 900.0, rate)) / 0.5), -40.0);
    }
    {
        FrequencyShifter shifter;
        shifter.prepare ({ rate, 256, 2 });
        auto y = sine (1000.0, rate, 48000, 0.5f);
        for (size_t start = 0; start < y.size(); start += 240)
        {
            float* ch[] = { y.data() + start };
            shifter.process (juce::dsp::AudioBlock<float> (ch, 1, 240), -1500.0f);
        }
        EXPECT_LT (toDb (rms (y.data() + 24000, 24000) * std::sqrt (2.0) / 0.5), -40.0);
    }
}

//==============================================================================

namespace
{
/** Steady gain in dB of one channel of a ladder at f (small signal). */
double ladderGainDb (QxLadderFilter<float>& ladder, int channel, double f, double rate)
{
    const int n = (int) rate;
    auto x = sine (f, rate, n, 0.01f);
    std::vector<float> left = x, right = x;
    float* ch[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n);
    ladder.reset();
    ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
    const auto& y = channel == 0 ? left : right;
    return toDb (std::abs (gainAt (x.data(), y.data(), n / 2, n / 2, f, rate)));
}
} // namespace

// Spread shifts channel 1's cutoff by octaves (clamped to 20 Hz..min (rate / 2, 22 kHz)); with
// spread 0 both channels are the same filter. A disabled ladder passes its input.
TEST (QxLadderFilter, SpreadOffsetsTheSecondChannelByOctaves)
{
    const double rate = 96000.0;
    QxLadderFilter<float> ladder;
    ladder.prepare (rate, 0);
    ladder.setDrive (1.0f);
    ladder.setResonance (0.1f);
    ladder.setMode (QxLadderFilter<float>::lowPass24);
    ladder.cutoffHz = 500.0f;
    ladder.updateCutoffFreq();
    EXPECT_EQ (ladderGainDb (ladder, 0, 2000.0, rate), ladderGainDb (ladder, 1, 2000.0, rate));

    ladder.spread = 1.0f;
    ladder.updateCutoffFreq();
    EXPECT_NEAR (ladderGainDb (ladder, 1, 4000.0, rate), ladderGainDb (ladder, 0, 2000.0, rate), 0.5);
    ladder.spread = -1.0f;
    ladder.updateCutoffFreq();
    EXPECT_NEAR (ladderGainDb (ladder, 1, 1000.0, rate), ladderGainDb (ladder, 0, 2000.0, rate), 0.5);
    ladder.spread = -10.0f; // 0.5 Hz, held at 20 Hz
    ladder.updateCutoffFreq();
    ladder.cutoffHz = 20.0f;
    const double held = ladderGainDb (ladder, 1, 200.0, rate);
    ladder.updateCutoffFreq();
    EXPECT_NEAR (held, ladderGainDb (ladder, 0, 200.0, rate), 0.01);

    ladder.enabled = false;
    EXPECT_NEAR (ladderGainDb (ladder, 0, 5000.0, rate), 0.0, 1e-6);
}

// A change of response clears the states; with a pole of 0 each stage is the fixed
// (x[n] + 0.3 x[n-1]) / 1.3, so the low-pass's impulse response is that FIR to the fourth power.
TEST (QxLadderFilter, ZeroPoleLeavesTheFixedStages)
{
    QxLadderFilter<float> ladder;
    ladder.prepare (48000.0, 0);
    ladder.setDrive (1.0f);
    ladder.setResonance (0.0f);
    ladder.setMode (QxLadderFilter<float>::lowPass24);
    ladder.cutoffScaler = -1.0e6f; // exp (-huge) = 0
    ladder.updateCutoffFreq();
    auto x = impulse (16, 0, 0.001f);
    float* ch[] = { x.data() };
    juce::dsp::AudioBlock<float> block (ch, 1, 16);
    ladder.process (juce::dsp::ProcessContextReplacing<float> (block));
    // (1 + 0.3 z^-1)^4 / 1.3^4 x 1.2 (output weight) x the saturator's slope near 0 (the tanh
    // table's chord, 0.1 % under 1)
    const double k = 1.2 * 0.001 * ladder.gain * std::pow (1.3, -4.0);
    EXPECT_NEAR (x[0] / k, 1.0, 1e-3);
    const double taps[] = { 1.0, 4 * 0.3, 6 * 0.09, 4 * 0.027, 0.0081 };
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR (x[(size_t) i] / x[0], taps[i], 1e-5) << i;
    EXPECT_EQ (x[5], 0.0f);
}

//==============================================================================

// A formant band peaks at Q times its level at the centre; the vowel filter sums its three bands
// times 0.4.
TEST (FormantBp2, PeaksAtQTimesItsLevelAtTheCentre)
{
    const double rate = 48000.0;
    FormantBp2 band;
    band.q.setCurrentAndTargetValue (5.0f);
    band.level.setCurrentAndTargetValue (0.5f);
    band.prepare (rate, 0, 0);
    band.targetHz = 1500.0f;
    band.glideCoefficient = 1.0f;
    const auto x = sine (1500.0, rate, 24000, 0.1f);
    std::vector<float> y (x.size());
    const float* in[] = { x.data() };
    float* out[] = { y.data() };
    band.processBlock (juce::dsp::AudioBlock<const float> (in, 1, x.size()), juce::dsp::AudioBlock<float> (out, 1, y.size()));
    EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), y.data(), 12000, 12000, 1500.0, rate))), toDb (5.0 * 0.5), 0.05);
}

// Sections in series with both channels side by side give what a chain of the framework's
// filters gives, bit for bit: one and two channels, coefficients changed between blocks (a0 not
// 1), a bypassed block (the block kept, the states run on) and a decay into the states' snap.
TEST (QxBiquadCascade, MatchesAChainOfTheFrameworksFilters)
{
    using Band = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    const auto coefficientsFor = [] (int section, int step) -> std::array<float, 6>
    {
        const float g = 0.5f + 0.25f * (float) ((section + step) % 5);
        const float w = 0.05f + 0.2f * (float) section + 0.01f * (float) step;
        const float alpha = std::sin (w) / 1.4f, c = std::cos (w);
        return { 1.0f + alpha * g, -2.0f * c, 1.0f - alpha * g, 1.0f + alpha / g, -2.0f * c, 1.0f - alpha / g };
    };
    for (juce::uint32 channels : { 1u, 2u })
    {
        const juce::dsp::ProcessSpec spec { 48000.0, 256, channels };
        juce::dsp::ProcessorChain<Band, Band, Band> theirs;
        QxBiquadCascade<3> ours;
        theirs.prepare (spec);
        ours.prepare (spec);
        juce::AudioBuffer<float> a ((int) channels, 256), b ((int) channels, 256);
        juce::Random random (23);
        int n = 0;
        for (int k = 0; k < 60; ++k)
        {
            if (k % 7 == 0)
            {
                *theirs.get<0>().state = coefficientsFor (0, k);
                *theirs.get<1>().state = coefficientsFor (1, k);
                *theirs.get<2>().state = coefficientsFor (2, k);
                for (size_t s = 0; s < 3; ++s)
                    ours.setCoefficients (s, coefficientsFor ((int) s, k));
            }
            n = 1 + random.nextInt (256);
            const float scale = k < 40 ? 1.0f : 0.0f;
            for (int ch = 0; ch < (int) channels; ++ch)
                for (int i = 0; i < n; ++i)
                    a.setSample (ch, i, scale * (random.nextFloat() - 0.5f));
            b.makeCopyOf (a);
            auto blockA = juce::dsp::AudioBlock<float> (a).getSubBlock (0, (size_t) n);
            auto blockB = juce::dsp::AudioBlock<float> (b).getSubBlock (0, (size_t) n);
            juce::dsp::ProcessContextReplacing<float> contextA (blockA), contextB (blockB);
            contextA.isBypassed = contextB.isBypassed = (k == 12);
            theirs.process (contextA);
            ours.process (contextB);
            for (int ch = 0; ch < (int) channels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << channels << " " << k << " " << i;
        }
        // (Only the last block's samples: the buffers' other samples were never written.)
        EXPECT_EQ (b.getMagnitude (0, n), 0.0f) << "the snap ends the decay in silence";
    }
}

// Bands run side by side give what each band's own block call gives, bit for bit: one, two and
// three bands, one and two channels, blocks that end inside a slice, centres gliding and Q and
// level ramps moving.
TEST (FormantBp2, BandsSideBySideMatchBandsInTurn)
{
    const double rate = 48000.0;
    for (size_t numBands : { (size_t) 1, (size_t) 2, (size_t) 3 })
        for (size_t channels : { (size_t) 1, (size_t) 2 })
        {
            std::array<FormantBp2, 3> together, alone;
            for (auto* set : { &together, &alone })
                for (size_t b = 0; b < 3; ++b)
                {
                    auto& band = (*set)[b];
                    band.prepare (rate, 300, 4);
                    band.targetHz = 400.0f + 900.0f * (float) b;
                    band.glideCoefficient = 0.05f;
                    band.q.setTargetValue (2.0f + (float) b);
                    band.level.setTargetValue (0.3f + 0.2f * (float) b);
                }
            juce::AudioBuffer<float> input ((int) channels, 200), a ((int) (2 * 3), 200), b ((int) (2 * 3), 200);
            juce::Random random (31);
            for (int k = 0; k < 40; ++k)
            {
                const int n = 1 + random.nextInt (200);
                for (int ch = 0; ch < (int) channels; ++ch)
                    for (int i = 0; i < n; ++i)
                        input.setSample (ch, i, random.nextFloat() - 0.5f);
                auto in = juce::dsp::AudioBlock<const float> (input).getSubBlock (0, (size_t) n);
                juce::dsp::AudioBlock<float> outputs[3];
                for (size_t band = 0; band < numBands; ++band)
                {
                    outputs[band] = juce::dsp::AudioBlock<float> (a).getSubsetChannelBlock (2 * band, channels).getSubBlock (0, (size_t) n);
                    alone[band].processBlock (in, juce::dsp::AudioBlock<float> (b).getSubsetChannelBlock (2 * band, channels).getSubBlock (0, (size_t) n));
                }
                FormantBp2::processBands (together.data(), numBands, in, outputs);
                for (size_t band = 0; band < numBands; ++band)
                    for (size_t ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < n; ++i)
                            ASSERT_EQ (a.getSample ((int) (2 * band + ch), i), b.getSample ((int) (2 * band + ch), i)) << numBands << " " << channels << " " << k << " " << i;
                if (k == 20)
                    for (size_t band = 0; band < 3; ++band)
                        together[band].targetHz = alone[band].targetHz = 3000.0f - 500.0f * (float) band;
            }
            for (size_t band = 0; band < numBands; ++band)
                EXPECT_EQ (together[band].centreHz, alone[band].centreHz);
        }
}

TEST (QxVowelFilter3, SilenceDecaysToExactZero)
{
    QxVowelFilter3 filter;
    filter.prepare ({ 48000.0, 256, 2 });
    filter.setQTarget (11.5f);
    filter.reset();
    filter.selectVowel (2, 1);
    filter.setGlideHalfTime (0.001f);
    std::vector<float> left (256), right (256);
    float* ch[] = { left.data(), right.data() };
    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < 256; ++i)
            left[(size_t) i] = right[(size_t) i] = block < 10 ? 0.5f * std::sin (0.1f * i) : 0.0f;
        juce::dsp::AudioBlock<float> b (ch, 2, 256);
        filter.process (juce::dsp::ProcessContextReplacing<float> (b));
    }
    EXPECT_EQ (peak (left.data(), 256), 0.0f);
    EXPECT_EQ (peak (right.data(), 256), 0.0f);
    EXPECT_NEAR (filter.getBand (1).centreHz, 2480.0f, 0.5f);
}

//==============================================================================

// Width 1 leaves (L, R) exactly; 0 gives (L + R) / 2 on both; 2 gives L - R / 3 and R - L / 3.
TEST (QxStereoWidth, MidSideIdentities)
{
    const std::tuple<float, float, float> rows[] = { { 1.0f, 1.0f, 0.0f }, { 0.0f, 0.5f, 0.5f }, { 2.0f, 1.0f, -1.0f / 3.0f } };
    for (const auto& [w, self, other] : rows)
    {
        QxStereoWidth width;
        width.setWidth (w);
        width.reset();
        std::vector<float> left { 0.3f, -0.7f, 0.1f }, right { 0.5f, 0.2f, -0.9f };
        const auto l0 = left, r0 = right;
        float* ch[] = { left.data(), right.data() };
        juce::dsp::AudioBlock<float> block (ch, 2, 3);
        width.process (juce::dsp::ProcessContextReplacing<float> (block));
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR (left[i], self * l0[i] + other * r0[i], 1e-6f) << w;
            EXPECT_NEAR (right[i], self * r0[i] + other * l0[i], 1e-6f) << w;
        }
    }
}

// A new width is reached over 44 steps of 64 samples.
TEST (QxStereoWidth, WidthRampsOver44StepsOf64Samples)
{
    QxStereoWidth width;
    width.setWidth (1.0f);
    width.reset();
    width.setWidth (0.0f);
    std::vector<float> left (44 * 64, 1.0f), right (44 * 64, -1.0f);
    float* ch[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, left.size());
    width.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_NEAR (left[21 * 64], 1.0f - 22.0f / 44.0f, 1e-5f) << "half way";
    EXPECT_NEAR (left[43 * 64], 0.0f, 1e-6f);
}

// The delay follows its target through a 0.13 Hz one-pole: 63 % of a jump after 1 / (2 pi 0.13) s.
TEST (QxHaas, DelayGlidesWithItsTimeConstant)
{
    const double rate = 48000.0;
    QxHaas haas;
    haas.prepare ({ rate, 512, 2 });
    haas.setTargetDelay (0, 1000.0f);
    const int n = (int) std::round (rate / (2.0 * pi * QxHaas::glideHz));
    std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f);
    float* ch[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n);
    haas.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_NEAR (haas.getSmoothedDelay (0) / 1000.0f, 1.0f - std::exp (-1.0f), 0.005f);
    EXPECT_EQ (haas.getSmoothedDelay (1), 0.0f);
}

//==============================================================================

// The shared designs at their defining points: Butterworth low- and high-pass 3.01 dB down at f,
// band-pass 0 dB at f, notch a true zero, shelves at half their gain in dB at f, bell at its gain.
TEST (QxBiquadDesign, ResponsesAtTheirDefiningFrequency)
{
    const double rate = 48000.0, f = 1000.0, q = 1.0 / std::sqrt (2.0), g = std::pow (10.0, 12.0 / 20.0);
    const std::pair<int, double> rows[] = { { qx::biquad::lowPass, -3.0103 }, { qx::biquad::bandPass, 0.0 },
                                            { qx::biquad::highPass, -3.0103 }, { qx::biquad::lowShelf, 6.0 },
                                            { qx::biquad::bell, 12.0 }, { qx::biquad::highShelf, 6.0 } };
    for (const auto& [response, db] : rows)
    {
        qx::biquad::Coefficients c;
        ASSERT_TRUE (qx::biquad::design (response, rate, f, q, g, c));
        EXPECT_NEAR (toDb (qx::biquad::magnitudeAt (c, f, rate)), db, 1e-6) << response;
    }
    qx::biquad::Coefficients notch;
    ASSERT_TRUE (qx::biquad::design (qx::biquad::notch, rate, f, q, g, notch));
    EXPECT_LT (qx::biquad::magnitudeAt (notch, f, rate), 1e-9);
    qx::biquad::Coefficients untouched;
    EXPECT_FALSE (qx::biquad::design (7, rate, f, q, g, untouched));
    EXPECT_EQ (untouched.b0, 1.0);
}
