#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

#include "QxFloat4.h"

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

    /** pushSample (ch, x[k]) for k < n, as at most two block copies around the ring's end. */
    void pushRun (size_t ch, const float* x, int n) noexcept
    {
        if (n <= 0)
            return;
        auto* buf = buffers[ch].data();
        const size_t size = mask + 1;
        auto count = (size_t) n;
        if (count > size) // only the last `size` samples stay in the ring
        {
            writePos[ch] = (writePos[ch] + (count - size)) & mask;
            x += count - size;
            count = size;
        }
        const size_t first = (writePos[ch] + 1) & mask;
        const size_t head = juce::jmin (count, size - first);
        std::copy (x, x + head, buf + first);
        std::copy (x + head, x + count, buf);
        writePos[ch] = (writePos[ch] + count) & mask;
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

    /** What readSample (ch, delaySamples) will return once `ahead` more samples have been pushed
        (ahead 0 is readSample itself). It reads pushed samples only while the delay's whole part
        is at least `ahead`; an owner whose delays stay that long reads a run of samples first and
        pushes them after. */
    float readAhead (size_t ch, float delaySamples, size_t ahead) const noexcept
    {
        return readAheadHeld (ch, heldDelay (delaySamples), ahead);
    }

    /** readAhead for a delay already held to 0 .. maximum (by heldDelay or holdDelays). */
    float readAheadHeld (size_t ch, float d, size_t ahead) const noexcept
    {
        const int w = (int) d;
        const auto whole = (size_t) w;
        const float frac = d - (float) w;
        const auto* buf = buffers[ch].data();
        const size_t at = writePos[ch] + ahead - whole;
        const float a = buf[at & mask];
        const float b = buf[(at - 1) & mask];
        return a + frac * (b - a);
    }

    /** out[k] = readAheadHeld (ch, d[k], k + 1) for k < n (n at most 64): the positions and
        fractions of the run first (several samples at a time), then the reads. */
    void readRunAheadHeld (size_t ch, const float* d, float* out, int n) const noexcept
    {
        constexpr int maxRun = 64;
        jassert (n <= maxRun);
        int whole[maxRun];
        float frac[maxRun];
        for (int k = 0; k < n; ++k)
        {
            whole[k] = (int) d[k];
            frac[k] = d[k] - (float) whole[k];
        }
        const auto* buf = buffers[ch].data();
        const size_t base = writePos[ch] + 1;
        for (int k = 0; k < n; ++k)
        {
            const size_t at = base + (size_t) k - (size_t) whole[k];
            const float a = buf[at & mask];
            const float b = buf[(at - 1) & mask];
            out[k] = a + frac[k] * (b - a);
        }
    }

    /** The delay readSample uses for a requested one: delaySamples held to 0 .. maximum. */
    float heldDelay (float delaySamples) const noexcept
    {
        return delaySamples >= 0.0f ? (delaySamples <= maxDelay ? delaySamples : maxDelay) : 0.0f;
    }

    /** Replaces n delays by their heldDelay, four at a time, and returns the shortest of them
        (the maximum when n is 0). */
    float holdDelays (float* d, int n) const noexcept
    {
        using qx::Float4;
        const Float4 zero = Float4::zero(), top = Float4::broadcast (maxDelay);
        Float4 least = top;
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            Float4 x = Float4::load (d + i);
            x = Float4::select (x >= zero, x, zero); // NaN too becomes 0
            x = Float4::min (x, top);
            x.store (d + i);
            least = Float4::min (x, least);
        }
        float shortest = maxDelay;
        for (int lane = 0; lane < 4; ++lane)
            shortest = least[lane] < shortest ? least[lane] : shortest;
        for (; i < n; ++i)
        {
            d[i] = heldDelay (d[i]);
            shortest = d[i] < shortest ? d[i] : shortest;
        }
        return shortest;
    }

    /** For a swept line with feedback, per channel ch < channels: the feedback amount of each of
        n samples into amount[ch] (the channel's ramp moves on once a sample), and the n delays
        in delay[ch] held as holdDelays holds them. Returns the shortest held delay (the maximum
        when there are none). */
    template <typename Ramp>
    float feedbackAmountsAndHeldDelays (Ramp* ramps, float* const* amount, float* const* delay, size_t channels, int n) const noexcept
    {
        float shortest = maxDelay;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto& ramp = ramps[ch];
            if (ramp.isSmoothing())
                for (int i = 0; i < n; ++i)
                    amount[ch][i] = ramp.getNextValue();
            else
                juce::FloatVectorOperations::fill (amount[ch], ramp.getTargetValue(), n);
            shortest = juce::jmin (shortest, holdDelays (delay[ch], n));
        }
        return shortest;
    }

private:
    std::array<std::vector<float>, maxChannels> buffers;
    std::array<size_t, maxChannels> writePos {};
    size_t mask = 3, channels = 1;
    float maxDelay = 0.0f;
};
