#pragma once

#include <array>
#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

/** Delay line for up to three channels, read at a fractional delay with linear interpolation
    right after each write: `pushSample` then `readSample (ch, d)` returns x[n - d], so a delay of
    0 gives the sample just pushed (the same convention as juce::dsp::DelayLine). Delays are
    clamped to 0 .. the prepared maximum. The ring is a power of two long, so reading costs a mask
    instead of a division. Sized by `prepare` (message thread); push and read never allocate. */
class QxModDelayLine
{
public:
    static constexpr size_t maxChannels = 3;

    /** Room for delays of up to maxDelaySamples (fractions allowed) on numChannels channels. */
    void prepare (int maxDelaySamples, int numChannels)
    {
        maxDelay = (float) juce::jmax (0, maxDelaySamples);
        size_t size = 4;
        while (size < (size_t) maxDelaySamples + 3)
            size <<= 1;
        mask = size - 1;
        channels = (size_t) juce::jlimit (1, (int) maxChannels, numChannels);
        for (size_t ch = 0; ch < maxChannels; ++ch)
            buffers[ch].assign (ch < channels ? size : 0, 0.0f);
        reset();
    }

    void reset() noexcept
    {
        for (size_t ch = 0; ch < channels; ++ch)
            std::fill (buffers[ch].begin(), buffers[ch].end(), 0.0f);
        writePos.fill (0);
    }

    float getMaximumDelay() const noexcept { return maxDelay; }

    void pushSample (size_t ch, float x) noexcept
    {
        writePos[ch] = (writePos[ch] + 1) & mask;
        buffers[ch][writePos[ch]] = x;
    }

    /** The sample pushed delaySamples ago (linear interpolation); delay held to 0 .. maximum. */
    float readSample (size_t ch, float delaySamples) const noexcept
    {
        const float d = delaySamples >= 0.0f ? (delaySamples <= maxDelay ? delaySamples : maxDelay) : 0.0f;
        const auto whole = (size_t) d;
        const float frac = d - (float) whole;
        const auto* buf = buffers[ch].data();
        const float a = buf[(writePos[ch] - whole) & mask];
        const float b = buf[(writePos[ch] - whole - 1) & mask];
        return a + frac * (b - a);
    }

private:
    std::array<std::vector<float>, maxChannels> buffers;
    std::array<size_t, maxChannels> writePos {};
    size_t mask = 3, channels = 1;
    float maxDelay = 0.0f;
};
