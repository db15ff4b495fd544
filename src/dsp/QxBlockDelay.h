#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include <juce_core/juce_core.h>

/** A delay of a whole number of samples for up to two channels, moved a block at a time: the
    block goes into a power-of-two ring and the block from `delay` samples earlier is copied out,
    two memory copies where a per-sample delay line pushes and pops every sample. A delay of d
    gives x[n - d] exactly, as juce::dsp::DelayLine does at whole-sample delays with any of its
    interpolations; samples from before a reset read as 0. Only prepare allocates. */
class QxBlockDelay
{
public:
    /** Room for delays of 0..maxDelaySamples; may allocate. Clears the ring. The delay last asked
        for stays, held to the new maximum: a delay set before the first prepare (or above an
        earlier, smaller maximum) takes effect here. */
    void prepare (int maxDelaySamples)
    {
        maxDelay = juce::jmax (0, maxDelaySamples);
        size_t size = 64;
        while (size < (size_t) maxDelay + chunk)
            size <<= 1;
        mask = size - 1;
        for (auto& ring : rings)
            ring.assign (size, 0.0f);
        delay = juce::jlimit (0, maxDelay, requested);
        reset();
    }

    /** Forgets what was pushed (it reads as 0 from now on). */
    void reset() noexcept
    {
        for (auto& ring : rings)
            std::fill (ring.begin(), ring.end(), 0.0f);
        writePos = 0;
    }

    /** The delay in samples, held to 0..the prepared maximum. */
    void setDelay (int samples) noexcept
    {
        requested = juce::jmax (0, samples);
        delay = juce::jmin (maxDelay, requested);
    }
    int getDelay() const noexcept { return delay; }
    int getMaximumDelay() const noexcept { return maxDelay; }

    /** Pushes n samples of each channel of src and writes into dst what was pushed `delay`
        samples before each of them; dst may be src. numChannels is at most two. */
    void process (const float* const* src, float* const* dst, size_t numChannels, size_t n) noexcept
    {
        numChannels = juce::jmin (numChannels, rings.size());
        if (mask == 0)
            return;
        for (size_t done = 0; done < n;)
        {
            const size_t piece = juce::jmin (n - done, chunk);
            for (size_t ch = 0; ch < numChannels; ++ch)
            {
                float* ring = rings[ch].data();
                copyIn (ring, src[ch] + done, writePos, piece);
                copyOut (dst[ch] + done, ring, (writePos - (size_t) delay) & mask, piece);
            }
            writePos = (writePos + piece) & mask;
            done += piece;
        }
    }

    /** Pushes n samples of each channel without reading (the delayed samples are not needed). */
    void push (const float* const* src, size_t numChannels, size_t n) noexcept
    {
        numChannels = juce::jmin (numChannels, rings.size());
        if (mask == 0)
            return;
        for (size_t done = 0; done < n;)
        {
            const size_t piece = juce::jmin (n - done, chunk);
            for (size_t ch = 0; ch < numChannels; ++ch)
                copyIn (rings[ch].data(), src[ch] + done, writePos, piece);
            writePos = (writePos + piece) & mask;
            done += piece;
        }
    }

    /** Of the last `pushed` samples pushed (at most `chunk`), writes samples first .. first + n - 1
        into dst as process would have given them with a delay of `delaySamples`. */
    void readPushed (float* const* dst, size_t numChannels, size_t first, size_t n, size_t pushed, int delaySamples) const noexcept
    {
        numChannels = juce::jmin (numChannels, rings.size());
        if (mask == 0 || pushed > chunk || first + n > pushed)
            return;
        const size_t d = (size_t) juce::jlimit (0, maxDelay, delaySamples);
        for (size_t ch = 0; ch < numChannels; ++ch)
            copyOut (dst[ch], rings[ch].data(), (writePos - pushed + first - d) & mask, n);
    }

    /** Samples written in one go: the ring holds the longest delay plus this. */
    static constexpr size_t chunk = 512;

private:
    void copyIn (float* ring, const float* src, size_t at, size_t n) const noexcept
    {
        const size_t first = juce::jmin (n, mask + 1 - at);
        std::copy (src, src + first, ring + at);
        std::copy (src + first, src + n, ring);
    }

    void copyOut (float* dst, const float* ring, size_t at, size_t n) const noexcept
    {
        const size_t first = juce::jmin (n, mask + 1 - at);
        std::copy (ring + at, ring + at + first, dst);
        std::copy (ring, ring + (n - first), dst + first);
    }

    std::array<std::vector<float>, 2> rings;
    size_t mask = 0, writePos = 0;
    int maxDelay = 0, delay = 0, requested = 0;
};
