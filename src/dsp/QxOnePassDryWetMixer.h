#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

/** The mix of juce::dsp::DryWetMixer<float> without a dry delay, to the bit: the same gains for
    every mixing rule, the same 0.05 s ramps stepped once a sample and shared by the channels,
    and each sample (wet x wet gain) + (dry x dry gain) with both products rounded as the
    framework rounds them. The framework scales the wet block, scales its stored dry copy and
    adds the two in three passes; here it is one pass.

    pushDrySamples stores up to the prepared block size and channel count; the owner calls
    mixWetSamples on the same block before the next push. Samples beyond what was stored are
    only scaled by the wet gain. Audio thread only after prepare; only prepare allocates. */
class QxOnePassDryWetMixer
{
public:
    using MixingRule = juce::dsp::DryWetMixingRule;

    QxOnePassDryWetMixer()
    {
        update();
        reset();
    }

    void setMixingRule (MixingRule newRule) noexcept
    {
        rule = newRule;
        update();
    }

    void setWetMixProportion (float proportion) noexcept
    {
        mix = juce::jlimit (0.0f, 1.0f, proportion);
        update();
    }

    /** Takes the rate of the ramps and sizes the dry store (may allocate); snaps the ramps. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        dryStore.setSize (juce::jmax (1, (int) spec.numChannels), juce::jmax (1, (int) spec.maximumBlockSize), false, false, true);
        update();
        reset();
    }

    /** Snaps both ramps to their targets and forgets the stored dry samples. */
    void reset() noexcept
    {
        dryGain.reset (sampleRate, 0.05);
        wetGain.reset (sampleRate, 0.05);
        stored = 0;
        storedChannels = 0;
    }

    /** Keeps a copy of the block's input; call before processing the block in place. */
    void pushDrySamples (juce::dsp::AudioBlock<const float> drySamples) noexcept
    {
        storedChannels = juce::jmin (drySamples.getNumChannels(), (size_t) dryStore.getNumChannels());
        stored = juce::jmin (drySamples.getNumSamples(), (size_t) dryStore.getNumSamples());
        for (size_t ch = 0; ch < storedChannels; ++ch)
            juce::FloatVectorOperations::copy (dryStore.getWritePointer ((int) ch), drySamples.getChannelPointer (ch), (int) stored);
    }

    /** Replaces each wet sample by wet x wet gain + dry x dry gain (the stored dry sample). */
    void mixWetSamples (juce::dsp::AudioBlock<float> wetSamples) noexcept
    {
        const size_t n = wetSamples.getNumSamples(), channels = wetSamples.getNumChannels();
        const size_t withDry = juce::jmin (n, stored);
        const size_t dryChannels = juce::jmin (channels, storedChannels);
        stored = 0;

        if (! wetGain.isSmoothing() && ! dryGain.isSmoothing())
        {
            const float gw = wetGain.getTargetValue(), gd = dryGain.getTargetValue();
            for (size_t ch = 0; ch < channels; ++ch)
            {
                float* x = wetSamples.getChannelPointer (ch);
                size_t i = 0;
                if (ch < dryChannels)
                {
                    const float* d = dryStore.getReadPointer ((int) ch);
                    for (; i < withDry; ++i)
                        x[i] = x[i] * gw + d[i] * gd;
                }
                for (; i < n; ++i)
                    x[i] *= gw;
            }
            return;
        }

        // The framework steps the wet ramp over the whole block, then the dry ramp over the
        // stored samples; each ramp's steps depend on that ramp alone, so stepping both in one
        // loop gives the same gains.
        for (size_t i = 0; i < n; ++i)
        {
            const float gw = wetGain.getNextValue();
            const bool hasDry = i < withDry;
            const float gd = hasDry ? dryGain.getNextValue() : 0.0f;
            for (size_t ch = 0; ch < channels; ++ch)
            {
                float& x = wetSamples.getChannelPointer (ch)[i];
                x = hasDry && ch < dryChannels ? x * gw + dryStore.getReadPointer ((int) ch)[i] * gd : x * gw;
            }
        }
    }

private:
    /** The framework's gains for the rule and proportion, as it computes them. */
    void update() noexcept
    {
        float dryValue, wetValue;
        const double m = (double) mix;
        constexpr double halfPi = 0.5 * juce::MathConstants<double>::pi;
        switch (rule)
        {
            case MixingRule::balanced:
                dryValue = 2.0f * juce::jmin (0.5f, 1.0f - mix);
                wetValue = 2.0f * juce::jmin (0.5f, mix);
                break;
            case MixingRule::linear:
                dryValue = 1.0f - mix;
                wetValue = mix;
                break;
            case MixingRule::sin3dB:
                dryValue = (float) std::sin (halfPi * (1.0 - m));
                wetValue = (float) std::sin (halfPi * m);
                break;
            case MixingRule::sin4p5dB:
                dryValue = (float) std::pow (std::sin (halfPi * (1.0 - m)), 1.5);
                wetValue = (float) std::pow (std::sin (halfPi * m), 1.5);
                break;
            case MixingRule::sin6dB:
                dryValue = (float) std::pow (std::sin (halfPi * (1.0 - m)), 2.0);
                wetValue = (float) std::pow (std::sin (halfPi * m), 2.0);
                break;
            case MixingRule::squareRoot3dB:
                dryValue = std::sqrt (1.0f - mix);
                wetValue = std::sqrt (mix);
                break;
            case MixingRule::squareRoot4p5dB:
                dryValue = (float) std::pow (std::sqrt (1.0 - m), 1.5);
                wetValue = (float) std::pow (std::sqrt (mix), 1.5); // the root in float, as the framework takes it
                break;
            default:
                dryValue = juce::jmin (0.5f, 1.0f - mix);
                wetValue = juce::jmin (0.5f, mix);
                break;
        }
        dryGain.setTargetValue (dryValue);
        wetGain.setTargetValue (wetValue);
    }

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::AudioBuffer<float> dryStore;
    Ramp dryGain, wetGain;
    double sampleRate = 44100.0;
    float mix = 1.0f;
    MixingRule rule = MixingRule::linear;
    size_t stored = 0, storedChannels = 0;
};
