#pragma once

#include <array>

#include <juce_core/juce_core.h>

/** Five buffers of 512 samples behind a single-producer single-consumer FIFO: a scope unit writes
    whole buffers on the audio thread, its panel reads them on the message thread. When the queue
    is full a new buffer is dropped. */
template <typename SampleType>
class AudioBufferQueue
{
public:
    static constexpr int order = 9;
    static constexpr size_t bufferSize = 1U << order;
    static constexpr int numBuffers = 5;

    /** Copies up to 512 samples into the next free buffer (the rest of it is zeroed). */
    void push (const SampleType* dataToPush, size_t numSamples) noexcept
    {
        jassert (numSamples <= bufferSize);
        int start1, size1, start2, size2;
        abstractFifo.prepareToWrite (1, start1, size1, start2, size2);
        if (size1 > 0)
        {
            auto& dest = buffers[(size_t) start1];
            const auto n = juce::jmin (bufferSize, numSamples);
            std::copy (dataToPush, dataToPush + n, dest.begin());
            std::fill (dest.begin() + (std::ptrdiff_t) n, dest.end(), SampleType (0));
        }
        abstractFifo.finishedWrite (size1);
    }

    /** Copies the oldest waiting buffer into outputBuffer (512 samples); false when none waits. */
    bool pop (SampleType* outputBuffer) noexcept
    {
        int start1, size1, start2, size2;
        abstractFifo.prepareToRead (1, start1, size1, start2, size2);
        if (size1 > 0)
        {
            const auto& src = buffers[(size_t) start1];
            std::copy (src.begin(), src.end(), outputBuffer);
        }
        abstractFifo.finishedRead (size1);
        return size1 > 0;
    }

    int getNumReady() const noexcept { return abstractFifo.getNumReady(); }

private:
    juce::AbstractFifo abstractFifo { numBuffers };
    std::array<std::array<SampleType, bufferSize>, numBuffers> buffers {};
};
