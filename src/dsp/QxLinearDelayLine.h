#pragma once

#include <vector>

#include <juce_dsp/juce_dsp.h>

/** A delay line with linearly interpolated reads that gives what
    juce::dsp::DelayLine<float, Linear> gives, sample for sample (the same ring of max + 1
    samples, positions moving down, one delay setting shared by the channels), but inline and
    with its positions wrapped by comparison instead of a division per sample. A delay that is not
    a number reads as 0 samples (where the framework's line would index out of its memory).
    Only prepare and setMaximumDelayInSamples allocate. */
class QxLinearDelayLine
{
public:
    explicit QxLinearDelayLine (int maximumDelayInSamples = 0) { setMaximumDelayInSamples (maximumDelayInSamples); }

    /** Channels of the spec; clears the line. May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        buffers.resize (juce::jmax ((size_t) 1, (size_t) spec.numChannels));
        positions.resize (buffers.size());
        for (auto& b : buffers)
            b.assign ((size_t) totalSize, 0.0f);
        reset();
    }

    /** Room for delays of 0..maxDelay samples; clears the line. May allocate. */
    void setMaximumDelayInSamples (int maxDelay)
    {
        totalSize = juce::jmax (4, maxDelay + 1);
        for (auto& b : buffers)
            b.assign ((size_t) totalSize, 0.0f);
        reset();
    }

    int getMaximumDelayInSamples() const noexcept { return totalSize - 1; }

    void reset() noexcept
    {
        for (auto& p : positions)
            p = {};
        for (auto& b : buffers)
            std::fill (b.begin(), b.end(), 0.0f);
    }

    /** Delay in samples for the next reads, held to 0..getMaximumDelayInSamples(). */
    void setDelay (float delayInSamples) noexcept { split (delayInSamples, delayInt, delayFrac); }

    /** The whole samples and the fraction setDelay would take from a delay, for popSampleAt. */
    void split (float delayInSamples, int& whole, float& fraction) const noexcept
    {
        const auto upper = (float) (totalSize - 1);
        const float d = delayInSamples > 0.0f ? (delayInSamples < upper ? delayInSamples : upper) : 0.0f;
        whole = (int) d; // d >= 0: truncation is the floor
        fraction = d - (float) whole;
    }

    void pushSample (int channel, float sample) noexcept
    {
        auto& p = positions[(size_t) channel];
        buffers[(size_t) channel][(size_t) p.write] = sample;
        p.write = p.write > 0 ? p.write - 1 : totalSize - 1;
    }

    /** The sample delayInSamples behind the read position (a negative delay keeps the last
        one set); moves the read position on when updateReadPointer is true. */
    float popSample (int channel, float delayInSamples, bool updateReadPointer) noexcept
    {
        if (delayInSamples >= 0.0f || delayInSamples != delayInSamples)
            setDelay (delayInSamples);
        return popSampleAt (channel, delayInt, delayFrac, updateReadPointer);
    }

    /** popSample at a delay already split (by split) into whole samples and a fraction; the
        delay set for popSample stays as it was. */
    float popSampleAt (int channel, int whole, float fraction, bool updateReadPointer) noexcept
    {
        auto& p = positions[(size_t) channel];
        const auto* b = buffers[(size_t) channel].data();
        int index1 = p.read + whole;
        int index2 = index1 + 1;
        if (index2 >= totalSize)
        {
            index1 = index1 >= totalSize ? index1 - totalSize : index1;
            index2 -= totalSize;
        }
        const float value1 = b[index1], value2 = b[index2];
        if (updateReadPointer)
            p.read = p.read > 0 ? p.read - 1 : totalSize - 1;
        return value1 + fraction * (value2 - value1);
    }

    /** For two channels: per sample, pushSample of x0[i] and x1[i], then popSampleAt of both at
        the delay delays[i] (split as split does) with the read positions moving on, the results
        written back over x0[i] and x1[i]. Exactly what those calls give; while the two channels'
        positions move together (as they do when both are always pushed and popped), they are
        worked out once a sample, in registers. */
    void pushPopStereo (float* x0, float* x1, const float* delays, int n) noexcept
    {
        if (buffers.size() < 2 || positions[0].write != positions[1].write || positions[0].read != positions[1].read)
        {
            for (int i = 0; i < n; ++i)
            {
                int whole = 0;
                float fraction = 0.0f;
                split (delays[i], whole, fraction);
                pushSample (0, x0[i]);
                pushSample (1, x1[i]);
                x0[i] = popSampleAt (0, whole, fraction, true);
                x1[i] = popSampleAt (1, whole, fraction, true);
            }
            return;
        }
        float* const b0 = buffers[0].data();
        float* const b1 = buffers[1].data();
        const int size = totalSize;
        int write = positions[0].write, read = positions[0].read;
        for (int i = 0; i < n; ++i)
        {
            int whole = 0;
            float fraction = 0.0f;
            split (delays[i], whole, fraction);
            b0[write] = x0[i];
            b1[write] = x1[i];
            write = write > 0 ? write - 1 : size - 1;
            int index1 = read + whole;
            int index2 = index1 + 1;
            if (index2 >= size)
            {
                index1 = index1 >= size ? index1 - size : index1;
                index2 -= size;
            }
            const float a0 = b0[index1], c0 = b0[index2], a1 = b1[index1], c1 = b1[index2];
            read = read > 0 ? read - 1 : size - 1;
            x0[i] = a0 + fraction * (c0 - a0);
            x1[i] = a1 + fraction * (c1 - a1);
        }
        positions[0] = positions[1] = { write, read };
    }

private:
    struct Positions
    {
        int write = 0, read = 0;
    };

    std::vector<std::vector<float>> buffers;
    std::vector<Positions> positions;
    int totalSize = 4, delayInt = 0;
    float delayFrac = 0.0f;
};
