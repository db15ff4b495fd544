#pragma once

#include <array>
#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

#include "platform/QxMath.h"

/** Two-channel delay line read at fractional delays through a first-order allpass interpolator
    (coefficient k = 1 - the fractional part), the comb core's delay. A read at time t returns
    the allpass-interpolated sample of about t seconds ago and then the new input is written.
    The longest delay is fixed at 0.5 s. Sized by makeDelayLineWithSec (message thread). */
template <typename SampleType>
class FcractionalDelay
{
public:
    /** Sample rate in Hz (held to at least 1000) before sizing. */
    void setSampleRate (float newSampleRate) noexcept { sampleRate = juce::jmax (1000.0f, newSampleRate); }
    float getSampleRate() const noexcept { return sampleRate; }

    /** Allocates and clears 0.5 s per channel (the argument is kept for the interface; the
        length is always 0.5 s); may allocate. */
    void makeDelayLineWithSec (float)
    {
        length = (int) (sampleRate * maxSeconds);
        size_t size = 4;
        while (size < (size_t) length + 2)
            size <<= 1;
        mask = size - 1;
        for (auto& b : buffers)
            b.assign (size, SampleType (0));
        reset();
    }

    /** Zeroes both channels, their write positions and the interpolators' states. */
    void reset() noexcept
    {
        for (auto& b : buffers)
            std::fill (b.begin(), b.end(), SampleType (0));
        writePos.fill (0);
        allpassState.fill (SampleType (0));
        lastTime = -1.0f;
    }

    /** Reads channel ch at timeSeconds, then writes input and advances the channel. */
    SampleType readThenWrite (size_t ch, float timeSeconds, SampleType input) noexcept
    {
        if (! qx::approxEqual (timeSeconds, lastTime))
        {
            lastTime = timeSeconds;
            // At least one whole sample, at most the line: the read never wraps onto new data.
            const float d = juce::jlimit (1.0f, (float) (length - 2), sampleRate * timeSeconds);
            wholeDelay = (int) std::floor (d);
            coefficient = SampleType (1) - (SampleType) (d - (float) wholeDelay);
        }
        auto& buf = buffers[ch];
        const size_t w = writePos[ch];
        const SampleType a = buf[(w - (size_t) wholeDelay) & mask];
        const SampleType b = buf[(w - (size_t) wholeDelay - 1) & mask];
        const SampleType y = coefficient * a + b - coefficient * allpassState[ch];
        allpassState[ch] = y;
        buf[w] = input;
        writePos[ch] = (w + 1) & mask;
        return y;
    }

    /** Sets interpolator states of 1e-8 or less (or non-finite) to 0. */
    void flushTinyStates() noexcept
    {
        for (auto& s : allpassState)
            s = (std::abs (s) > SampleType (1.0e-8) && std::isfinite (s)) ? s : SampleType (0);
    }

    int getLength() const noexcept { return length; }

    static constexpr float maxSeconds = 0.5f;

private:
    float sampleRate = 44100.0f;
    std::array<std::vector<SampleType>, 2> buffers;
    std::array<size_t, 2> writePos {};
    std::array<SampleType, 2> allpassState {};
    SampleType coefficient = SampleType (1);
    int wholeDelay = 1, length = 0;
    size_t mask = 3;
    float lastTime = -1.0f;
};
