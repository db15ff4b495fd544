#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

/** Four-stage transistor-ladder style filter with a saturating input and feedback path. Each
    stage is the one-pole y[n] = (1 - p)(x[n] + 0.3 x[n-1]) / 1.3 + p y[n-1]; a five-tap output mix
    of (D, y1, y2, y3, y4) gives low-, band- or high-pass. At most two channels; channel 1 may run
    at a cutoff offset by `spread` octaves.

    The owner writes the public fields between blocks on the audio thread (the drive law through
    setDrive, the cutoff and spread followed by updateCutoffFreq, the resonance through
    setResonance) and runs it inside its oversampler. Nothing allocates. */
template <typename SampleType>
class QxLadderFilter
{
public:
    /** Responses the owner selects; -1 is the initial two-pole low-pass tapped at y2. */
    enum Mode
    {
        twoPoleLowPass = -1,
        lowPass24 = 0,
        bandPass24 = 1,
        highPass24 = 2
    };

    QxLadderFilter()
    {
        saturator.initialise ([] (SampleType x) { return std::tanh (x); }, SampleType (-5), SampleType (5), 128);
        resonanceSmoother.reset (50);
        resonanceSmoother.setCurrentAndTargetValue (SampleType (0.1));
        reset();
        updateCutoffFreq();
    }

    /** Sample rate the poles are computed for (the owner passes its base rate), and the ramp of
        the resonance, in samples of the rate the filter runs at. */
    void prepare (double poleSampleRate, int resonanceRampSteps) noexcept
    {
        cutoffScaler = SampleType (-6.2831855 / poleSampleRate);
        maxFrequency = (SampleType) std::min (0.5 * poleSampleRate, 22000.0);
        poleA.reset (0);
        poleB.reset (0);
        resonanceSmoother.reset (juce::jmax (0, resonanceRampSteps));
        updateCutoffFreq();
        reset();
    }

    /** Clears the channel states and snaps the smoothers. */
    void reset() noexcept
    {
        for (auto& s : states)
            s.fill (SampleType (0));
        poleA.setCurrentAndTargetValue (poleA.getTargetValue());
        poleB.setCurrentAndTargetValue (poleB.getTargetValue());
        resonanceSmoother.setCurrentAndTargetValue (resonanceSmoother.getTargetValue());
    }

    /** Drive g (1..10) and the gains that follow it. */
    void setDrive (SampleType g) noexcept
    {
        drive = g;
        drive2 = SampleType (0.04) * g + SampleType (0.96);
        gain = SampleType (0.6103) * std::pow (drive, SampleType (-2.642)) + SampleType (0.3903);
        gain2 = SampleType (0.6103) * std::pow (drive2, SampleType (-2.642)) + SampleType (0.3903);
    }

    /** Target of the feedback amount (0.1..1; 1 is the edge of self-oscillation). */
    void setResonance (SampleType r) noexcept { resonanceSmoother.setTargetValue (r); }

    /** Selects a 24 dB response; a change clears the states and snaps the smoothers. */
    void setMode (int newMode) noexcept
    {
        if (newMode == mode || newMode < lowPass24 || newMode > highPass24)
            return;
        static constexpr SampleType rows[3][5] = { { 0, 0, 0, 0, 1 }, { 0, 0, 1, -2, 1 }, { 1, -4, 6, -4, 1 } };
        for (size_t i = 0; i < 5; ++i)
            weights[i] = SampleType (1.2) * rows[newMode][i];
        comp = newMode == highPass24 ? SampleType (0) : SampleType (0.5);
        mode = newMode;
        reset();
    }

    int getMode() const noexcept { return mode; }

    /** Recomputes the poles from cutoffHz, spread and the pole rate. */
    void updateCutoffFreq() noexcept
    {
        const SampleType d = std::exp (cutoffHz * cutoffScaler);
        if (d != poleA.getTargetValue())
            poleA.setTargetValue (d);
        if (spread != SampleType (0))
        {
            const SampleType r = std::pow (spread > 0 ? SampleType (2) : SampleType (0.5), std::abs (spread));
            const SampleType f1 = juce::jlimit (minFrequency, maxFrequency, r * cutoffHz);
            poleB.setTargetValue (std::exp (f1 * cutoffScaler));
        }
        else
        {
            poleB.setTargetValue (poleA.getTargetValue());
        }
    }

    /** Filters one or two channels in place (or input to output). */
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        const auto& in = context.getInputBlock();
        auto& out = context.getOutputBlock();
        const auto numChannels = juce::jmin (in.getNumChannels(), out.getNumChannels(), (size_t) 2);
        const auto numSamples = juce::jmin (in.getNumSamples(), out.getNumSamples());
        if (! enabled || context.isBypassed)
        {
            if (context.usesSeparateInputAndOutputBlocks())
                for (size_t ch = 0; ch < numChannels; ++ch)
                    out.getSingleChannelBlock (ch).getSubBlock (0, numSamples).copyFrom (in.getSingleChannelBlock (ch).getSubBlock (0, numSamples));
            return;
        }
        if (numChannels == 0)
            return;

        const SampleType pole[2] = { poleA.getTargetValue(), poleB.getTargetValue() };
        const SampleType w0 = weights[0], w1 = weights[1], w2 = weights[2], w3 = weights[3], w4 = weights[4];
        const SampleType* src[2] = { in.getChannelPointer (0), in.getChannelPointer (numChannels > 1 ? 1 : 0) };
        SampleType* dst[2] = { out.getChannelPointer (0), out.getChannelPointer (numChannels > 1 ? 1 : 0) };
        // One sample of one channel: the saturated input and feedback, then the four stages.
        const auto step = [&] (std::array<SampleType, 5>& s, SampleType p, SampleType res, SampleType x) noexcept
        {
            const SampleType e = (SampleType (1) - p) * SampleType (0.7692308);
            const SampleType f = (SampleType (1) - p) * SampleType (0.23076923);
            const SampleType a = saturator.processSample (drive * x) * gain;
            const SampleType c = saturator.processSample (drive2 * s[4]);
            const SampleType d = a + (SampleType (-4) * res) * (gain2 * c - comp * a);
            const SampleType y1 = e * d + f * s[0] + p * s[1];
            const SampleType y2 = e * y1 + f * s[1] + p * s[2];
            const SampleType y3 = e * y2 + f * s[2] + p * s[3];
            const SampleType y4 = e * y3 + f * s[3] + p * s[4];
            s = { d, y1, y2, y3, y4 };
            return w0 * d + w1 * y1 + w2 * y2 + w3 * y3 + w4 * y4;
        };
        if (numChannels == 2)
        {
            // Both channels in one loop body: each sample's chain (saturator, feedback, four
            // stages) waits on the one before, and the other channel's chain fills the gaps.
            // (The states are held in locals: the compiler cannot know that the output does not
            // overlap the members.)
            auto s0 = states[0], s1 = states[1];
            for (size_t n = 0; n < numSamples; ++n)
            {
                const SampleType res = resonanceSmoother.getNextValue();
                const SampleType out0 = step (s0, pole[0], res, src[0][n]);
                const SampleType out1 = step (s1, pole[1], res, src[1][n]);
                dst[0][n] = out0;
                dst[1][n] = out1;
            }
            states[0] = s0;
            states[1] = s1;
        }
        else
        {
            auto s0 = states[0];
            for (size_t n = 0; n < numSamples; ++n)
                dst[0][n] = step (s0, pole[0], resonanceSmoother.getNextValue(), src[0][n]);
            states[0] = s0;
        }
        for (auto& s : states)
            for (auto& v : s)
                if (! (std::abs (v) > SampleType (1e-8)))
                    v = SampleType (0); // also clears NaN
    }

    SampleType drive = SampleType (1.2), drive2 = SampleType (1.008);
    SampleType gain = SampleType (0.7673045), gain2 = SampleType (0.9878863);
    SampleType comp = SampleType (0.5);
    SampleType maxFrequency = SampleType (22000), minFrequency = SampleType (20);
    SampleType cutoffHz = SampleType (200), spread = SampleType (0);
    SampleType cutoffScaler = SampleType (-6.2831855 / 1000.0);
    bool enabled = true;

private:
    using Smoother = juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear>;

    std::array<std::array<SampleType, 5>, 2> states {};
    std::array<SampleType, 5> weights { 0, 0, SampleType (1.2), 0, 0 };
    Smoother poleA, poleB, resonanceSmoother;
    juce::dsp::LookupTableTransform<SampleType> saturator;
    int mode = twoPoleLowPass;
};
