#pragma once

#include "PhasorCommon.h"

/** Audio-rate phase generator with a signed frequency (a negative rate runs the phase down);
    the carrier of the ring modulator. The output is the phase before each advance, so the first
    sample after a reset is 0. Audio thread only. */
template <typename SampleType>
class BiPhasor
{
public:
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = (SampleType) newSampleRate;
        invSampleRate = SampleType (1) / juce::jmax (SampleType (1000), sampleRate);
        const auto target = magnitude.getTargetValue();
        magnitude.reset ((int) std::floor (0.01 * newSampleRate));
        magnitude.setCurrentAndTargetValue (target);
        constantIncrement = std::abs (rate) * invSampleRate;
    }

    void reset() noexcept
    {
        phase = SampleType (0);
        magnitude.setCurrentAndTargetValue (magnitude.getTargetValue());
    }

    /** Signed frequency in Hz. */
    void setRate (SampleType hz) noexcept
    {
        rate = hz;
        negative = hz < SampleType (0);
        qx::setTargetIfChanged (magnitude, (float) std::abs (hz));
        constantIncrement = std::abs (hz) * invSampleRate;
    }

    SampleType getPhase() const noexcept { return phase; }

    /** Writes channel 0 of the context's block (copied to channel 1 for a two-channel block). */
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& ctx) noexcept
    {
        auto block = ctx.getOutputBlock();
        auto* out = block.getChannelPointer (0);
        const auto n = block.getNumSamples();
        const SampleType sign = negative ? SampleType (-1) : SampleType (1);
        for (size_t i = 0; i < n; ++i)
        {
            const SampleType step = magnitude.isSmoothing() ? (SampleType) magnitude.getNextValue() * invSampleRate * sign
                                                            : constantIncrement * sign;
            out[i] = phase;
            phase += step;
            while (phase > SampleType (1))
                phase -= SampleType (1);
            while (phase < SampleType (0))
                phase += SampleType (1);
        }
        if (block.getNumChannels() == 2)
            juce::FloatVectorOperations::copy (block.getChannelPointer (1), out, (int) n);
    }

private:
    SampleType sampleRate = 44100, invSampleRate = SampleType (1) / SampleType (44100), phase = 0, rate = 0, constantIncrement = 0;
    bool negative = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> magnitude { 0.0f };
};
