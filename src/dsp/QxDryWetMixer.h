#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"
#include "platform/QxVec.h"

/** Mixes a processed (wet) block with the dry samples of the same block by a wet proportion and a
    mixing rule, both gains ramped over 0.05 s, with an optional Thiran delay on the dry path to
    match the wet path's latency. Unlike juce::dsp::DryWetMixer the dry samples wait in a block
    that the owner lends (setDryStorage), so many mixers can share one work buffer as long as each
    one's push and mix follow each other. Audio thread only; nothing allocates after prepare. */
template <typename SampleType>
class QxDryWetMixer
{
public:
    /** maxWetLatencySamples: the longest dry delay the owner may ask for (0: no delay line). */
    explicit QxDryWetMixer (int maxWetLatencySamples = 0)
        : dryDelay (juce::jmax (0, maxWetLatencySamples)), maximumWetLatency (juce::jmax (0, maxWetLatencySamples))
    {
        update();
        reset();
    }

    /** Sample rate and channel count of the dry delay; the storage is lent afterwards. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        dryDelay.prepare (spec);
        update();
        reset();
    }

    /** Snaps both ramps to their targets, clears the dry delay and empties the FIFO. */
    void reset() noexcept
    {
        dryGain.reset (sampleRate, rampLengthSeconds);
        wetGain.reset (sampleRate, rampLengthSeconds);
        dryDelay.reset();
        readPos = 0;
        fillCount = 0;
    }

    /** The block in which the dry samples wait (at most two channels, at least one sample). */
    void setDryStorage (juce::dsp::AudioBlock<SampleType> storage) noexcept
    {
        dryStorage = storage;
        readPos = 0;
        fillCount = 0;
    }

    /** For an owner with no shared block to lend: allocates storage of its own (may allocate). */
    void allocateOwnStorage (size_t numChannels, size_t numSamples)
    {
        setDryStorage (juce::dsp::AudioBlock<SampleType> (ownStorage, numChannels, numSamples));
        dryStorage.clear();
    }

    /** Wet proportion 0..1; call update() afterwards. */
    void setWetMixProportion (SampleType proportion) noexcept { mix = juce::jlimit (SampleType (0), SampleType (1), proportion); }

    /** Mixing rule 0..6 (linear, balanced, sin 3 / 4.5 / 6 dB, sqrt 3 / 4.5 dB); call update() afterwards. */
    void setMixingRule (int rule) noexcept { mixingRule = rule; }

    /** Dry delay in samples (fractions allowed), limited to 0..the maximum wet latency. */
    void setWetLatency (SampleType latencySamples) noexcept
    {
        if (maximumWetLatency > 0)
        {
            const auto delay = (SampleType) juce::jlimit (0.0, (double) maximumWetLatency, (double) latencySamples);
            if (delay > SampleType (0) && ! delayInUse)
                dryDelay.reset(); // start from silence, not from what the line held long ago
            delayInUse = delay > SampleType (0);
            dryDelay.setDelay (delay);
        }
    }

    /** The dry delay in samples now in use. */
    SampleType getWetLatency() const noexcept { return delayInUse ? dryDelay.getDelay() : SampleType (0); }

    /** Length of both gain ramps in seconds (0.05 unless set); takes effect at the next reset. */
    void setRampLengthSeconds (double seconds) noexcept { rampLengthSeconds = seconds; }

    /** True while the dry gain is still moving toward its target (a fade not yet finished). */
    bool isDryGainRamping() const noexcept { return dryGain.isSmoothing(); }

    SampleType getWetMixProportion() const noexcept { return mix; }
    int getMaximumWetLatency() const noexcept { return maximumWetLatency; }

    /** Computes the gains of the present proportion and rule and ramps toward them. */
    void update() noexcept
    {
        SampleType dryValue, wetValue;
        const double m = (double) mix;
        switch (mixingRule)
        {
            case 0: dryValue = SampleType (1) - mix; wetValue = mix; break;
            case 1:
                dryValue = SampleType (2) * juce::jmin (SampleType (0.5), SampleType (1) - mix);
                wetValue = SampleType (2) * juce::jmin (SampleType (0.5), mix);
                break;
            case 2:
                dryValue = (SampleType) std::sin (0.5 * juce::MathConstants<double>::pi * (1.0 - m));
                wetValue = (SampleType) std::sin (0.5 * juce::MathConstants<double>::pi * m);
                break;
            case 3:
                dryValue = (SampleType) std::pow (std::sin (0.5 * juce::MathConstants<double>::pi * (1.0 - m)), 1.5);
                wetValue = (SampleType) std::pow (std::sin (0.5 * juce::MathConstants<double>::pi * m), 1.5);
                break;
            case 4:
                dryValue = (SampleType) std::pow (std::sin (0.5 * juce::MathConstants<double>::pi * (1.0 - m)), 2.0);
                wetValue = (SampleType) std::pow (std::sin (0.5 * juce::MathConstants<double>::pi * m), 2.0);
                break;
            case 5:
                dryValue = (SampleType) std::sqrt (1.0 - m);
                wetValue = (SampleType) std::sqrt (m);
                break;
            case 6:
                dryValue = (SampleType) std::pow (std::sqrt (1.0 - m), 1.5);
                wetValue = (SampleType) std::pow (std::sqrt (m), 1.5);
                break;
            default:
                dryValue = juce::jmin (SampleType (0.5), SampleType (1) - mix);
                wetValue = juce::jmin (SampleType (0.5), mix);
                break;
        }
        qx::setTargetIfChanged (dryGain, dryValue);
        qx::setTargetIfChanged (wetGain, wetValue);
    }

    /** Stores the block's input; call before processing the block in place. */
    void pushDrySamples (juce::dsp::AudioBlock<const SampleType> drySamples) noexcept
    {
        const auto size = dryStorage.getNumSamples();
        if (size == 0)
            return;
        const auto numChannels = juce::jmin (drySamples.getNumChannels(), dryStorage.getNumChannels());
        const auto toWrite = juce::jmin (drySamples.getNumSamples(), size - fillCount);
        auto writePos = (readPos + fillCount) % size;
        size_t done = 0;
        while (done < toWrite)
        {
            const auto piece = juce::jmin (toWrite - done, size - writePos);
            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                const auto* src = drySamples.getChannelPointer (ch) + done;
                auto* dst = dryStorage.getChannelPointer (ch) + writePos;
                if (delayInUse)
                {
                    for (size_t i = 0; i < piece; ++i)
                    {
                        dryDelay.pushSample ((int) ch, src[i]);
                        dst[i] = dryDelay.popSample ((int) ch);
                    }
                }
                else
                {
                    juce::FloatVectorOperations::copy (dst, src, (int) piece);
                }
            }
            done += piece;
            writePos = (writePos + piece) % size;
        }
        fillCount += toWrite;
    }

    /** Applies the wet gain to the processed block and adds the stored dry samples with the dry gain. */
    void mixWetSamples (juce::dsp::AudioBlock<SampleType> wetSamples) noexcept
    {
        const auto numSamples = wetSamples.getNumSamples();
        const auto numChannels = wetSamples.getNumChannels();
        applyRamp (wetGain, wetSamples, 0, numSamples);

        const auto size = dryStorage.getNumSamples();
        if (size == 0)
            return;
        const auto toRead = juce::jmin (fillCount, numSamples);
        const auto dryChannels = juce::jmin (numChannels, dryStorage.getNumChannels());
        size_t done = 0;
        while (done < toRead)
        {
            const auto piece = juce::jmin (toRead - done, size - readPos);
            auto dryPiece = dryStorage.getSubBlock (readPos, piece).getSubsetChannelBlock (0, dryChannels);
            applyRamp (dryGain, dryPiece, 0, piece);
            for (size_t ch = 0; ch < dryChannels; ++ch)
                juce::FloatVectorOperations::add (wetSamples.getChannelPointer (ch) + done, dryPiece.getChannelPointer (ch), (int) piece);
            done += piece;
            readPos = (readPos + piece) % size;
        }
        fillCount -= toRead;
    }

private:
    using Smoother = juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear>;

    /** Multiplies samples [start, start + n) of every channel by the ramp, one step per sample. */
    static void applyRamp (Smoother& gain, juce::dsp::AudioBlock<SampleType> block, size_t start, size_t n) noexcept
    {
        const auto numChannels = block.getNumChannels();
        if (! gain.isSmoothing())
        {
            const auto g = gain.getTargetValue();
            if (g != SampleType (1))
                for (size_t ch = 0; ch < numChannels; ++ch)
                    juce::FloatVectorOperations::multiply (block.getChannelPointer (ch) + start, g, (int) n);
            return;
        }
        for (size_t i = 0; i < n; ++i)
        {
            const auto g = gain.getNextValue();
            for (size_t ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer (ch)[start + i] *= g;
        }
    }

    Smoother dryGain, wetGain;
    juce::dsp::DelayLine<SampleType, juce::dsp::DelayLineInterpolationTypes::Thiran> dryDelay;
    juce::dsp::AudioBlock<SampleType> dryStorage;
    juce::HeapBlock<char> ownStorage;
    bool delayInUse = false; // without a delay the dry samples are copied, saving the delay line's cost
    SampleType mix = SampleType (1);
    int mixingRule = 0;
    double sampleRate = 44100.0;
    double rampLengthSeconds = 0.05;
    size_t readPos = 0, fillCount = 0;
    int maximumWetLatency = 0;
};
