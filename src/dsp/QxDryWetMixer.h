#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "QxBlockDelay.h"
#include "platform/QxMath.h"
#include "platform/QxVec.h"

/** Mixes a processed (wet) block with the dry samples of the same block by a wet proportion and a
    mixing rule, both gains ramped over 0.05 s, with an optional delay of whole samples on the dry
    path to match the wet path's latency. Unlike juce::dsp::DryWetMixer the dry samples wait in a
    block that the owner lends (setDryStorage), so many mixers can share one work buffer as long
    as each one's push and mix follow each other. While the dry gain rests at 0 (a full mix) the
    dry samples are neither mixed nor, behind a delay, read out of it: the delay still takes them
    in, and hands them over late should the gain move before the mix. Audio thread only; only
    the constructor and prepare allocate. */
template <typename SampleType>
class QxDryWetMixer
{
public:
    /** maxWetLatencySamples: the longest dry delay the owner may ask for (0: no delay line). */
    explicit QxDryWetMixer (int maxWetLatencySamples = 0) : maximumWetLatency (juce::jmax (0, maxWetLatencySamples))
    {
        if (maximumWetLatency > 0)
            dryDelay.prepare (maximumWetLatency);
        update();
        reset();
    }

    /** Sample rate of the ramps; the storage is lent afterwards. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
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
        unread = 0;
    }

    /** The block in which the dry samples wait (at most two channels, at least one sample). */
    void setDryStorage (juce::dsp::AudioBlock<SampleType> storage) noexcept
    {
        dryStorage = storage;
        readPos = 0;
        fillCount = 0;
        unread = 0;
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

    /** Dry delay in whole samples (a fraction is rounded), limited to 0..the maximum wet latency. */
    void setWetLatency (SampleType latencySamples) noexcept
    {
        if (maximumWetLatency > 0)
        {
            const double held = juce::jlimit (0.0, (double) maximumWetLatency, (double) latencySamples);
            const int delay = held == held ? (int) std::lround (held) : 0;
            if (delay > 0 && ! delayInUse)
            {
                takeUnread();
                dryDelay.reset(); // start from silence, not from what the line held long ago
            }
            delayInUse = delay > 0;
            dryDelay.setDelay (delay);
        }
    }

    /** Room for dry delays of up to maxWetLatencySamples (may allocate: call from prepare, never
        while the audio runs). The delay asked for stays, held to the new maximum; what waited in
        the old delay line is dropped. */
    void setMaximumWetLatency (int maxWetLatencySamples)
    {
        const int newMaximum = juce::jmax (0, maxWetLatencySamples);
        if (newMaximum == maximumWetLatency)
            return;
        takeUnread();
        maximumWetLatency = newMaximum;
        if (maximumWetLatency > 0)
            dryDelay.prepare (maximumWetLatency);
        else
            delayInUse = false;
    }

    /** The dry delay in samples now in use. */
    SampleType getWetLatency() const noexcept { return delayInUse ? (SampleType) dryDelay.getDelay() : SampleType (0); }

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
        takeUnread();
        const auto numChannels = juce::jmin (drySamples.getNumChannels(), dryStorage.getNumChannels(), (size_t) 2);
        const auto toWrite = juce::jmin (drySamples.getNumSamples(), size - fillCount);
        const SampleType* src[2] = { drySamples.getChannelPointer (0), numChannels > 1 ? drySamples.getChannelPointer (1) : nullptr };

        if (delayInUse && fillCount == 0 && dryIsSilent() && toWrite <= QxBlockDelay::chunk)
        {
            // A full mix: the delay takes the samples in; they stay there unless the gain moves.
            dryDelay.push (src, numChannels, toWrite);
            unread = toWrite;
            unreadFirst = 0;
            unreadDelay = dryDelay.getDelay();
            unreadChannels = numChannels;
            fillCount = toWrite;
            return;
        }

        auto writePos = (readPos + fillCount) % size;
        size_t done = 0;
        while (done < toWrite)
        {
            const auto piece = juce::jmin (toWrite - done, size - writePos);
            const SampleType* from[2] = { src[0] + done, numChannels > 1 ? src[1] + done : nullptr };
            SampleType* to[2] = { dryStorage.getChannelPointer (0) + writePos,
                                  numChannels > 1 ? dryStorage.getChannelPointer (1) + writePos : nullptr };
            if (delayInUse)
                dryDelay.process (from, to, numChannels, piece);
            else
                for (size_t ch = 0; ch < numChannels; ++ch)
                    juce::FloatVectorOperations::copy (to[ch], from[ch], (int) piece);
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
        const auto size = dryStorage.getNumSamples();
        if (size > 0 && ! wetGain.isSmoothing() && ! dryGain.isSmoothing() && ! dryIsSilent())
        {
            mixSteady (wetSamples);
            return;
        }
        applyRamp (wetGain, wetSamples, 0, numSamples);

        if (size == 0)
            return;
        const auto toRead = juce::jmin (fillCount, numSamples);
        if (dryIsSilent())
        {
            // Nothing of the dry samples is heard: step over them.
            const auto skipped = juce::jmin (unread, toRead);
            unread -= skipped;
            unreadFirst += skipped;
            readPos = (readPos + toRead) % size;
            fillCount -= toRead;
            return;
        }
        takeUnread();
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

    /** mixWetSamples while both gains rest and the dry part is heard: each sample
        (wet x wet gain) + (dry x dry gain) in one pass, the products rounded as the separate
        passes round them (a gain of exactly 1, which those passes skip, leaves a sample as it is
        either way). */
    void mixSteady (juce::dsp::AudioBlock<SampleType> wetSamples) noexcept
    {
        const auto numSamples = wetSamples.getNumSamples();
        const auto numChannels = wetSamples.getNumChannels();
        const auto size = dryStorage.getNumSamples();
        const SampleType gw = wetGain.getTargetValue(), gd = dryGain.getTargetValue();
        const auto toRead = juce::jmin (fillCount, numSamples);
        takeUnread();
        const auto dryChannels = juce::jmin (numChannels, dryStorage.getNumChannels());
        size_t done = 0;
        while (done < toRead)
        {
            const auto piece = juce::jmin (toRead - done, size - readPos);
            for (size_t ch = 0; ch < dryChannels; ++ch)
            {
                SampleType* w = wetSamples.getChannelPointer (ch) + done;
                const SampleType* d = dryStorage.getChannelPointer (ch) + readPos;
                for (size_t i = 0; i < piece; ++i)
                    w[i] = w[i] * gw + d[i] * gd;
            }
            done += piece;
            readPos = (readPos + piece) % size;
        }
        fillCount -= toRead;
        // What has no dry part: the wet gain alone.
        if (gw != SampleType (1))
            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                const size_t from = ch < dryChannels ? toRead : 0;
                if (from < numSamples)
                    juce::FloatVectorOperations::multiply (wetSamples.getChannelPointer (ch) + from, gw, (int) (numSamples - from));
            }
    }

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

    bool dryIsSilent() const noexcept { return ! dryGain.isSmoothing() && dryGain.getTargetValue() == SampleType (0); }

    /** Puts the dry samples that were left in the delay (a full mix) into the storage, where the
        FIFO expects them, should they be needed after all. */
    void takeUnread() noexcept
    {
        if (unread == 0)
            return;
        const auto size = dryStorage.getNumSamples();
        const size_t pushed = unreadFirst + unread;
        size_t done = 0;
        auto pos = readPos;
        while (done < unread && size > 0)
        {
            const auto piece = juce::jmin (unread - done, size - pos);
            SampleType* to[2] = { dryStorage.getChannelPointer (0) + pos,
                                  unreadChannels > 1 ? dryStorage.getChannelPointer (1) + pos : nullptr };
            dryDelay.readPushed (to, unreadChannels, unreadFirst + done, piece, pushed, unreadDelay);
            done += piece;
            pos = (pos + piece) % size;
        }
        unread = 0;
        unreadFirst = 0;
    }

    Smoother dryGain, wetGain;
    QxBlockDelay dryDelay;
    juce::dsp::AudioBlock<SampleType> dryStorage;
    juce::HeapBlock<char> ownStorage;
    bool delayInUse = false; // without a delay the dry samples are copied, saving the delay line's cost
    SampleType mix = SampleType (1);
    int mixingRule = 0;
    double sampleRate = 44100.0;
    double rampLengthSeconds = 0.05;
    size_t readPos = 0, fillCount = 0;
    size_t unread = 0, unreadFirst = 0, unreadChannels = 0; // samples of the last push left in the delay
    int unreadDelay = 0;
    int maximumWetLatency = 0;
};
