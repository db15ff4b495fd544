#pragma once

#include <cmath>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

/** A long two-channel delay line with linearly interpolated reads, for delays of many seconds.
    It behaves like juce::dsp::DelayLine<float, Linear> driven with push-then-pop (a delay of 0
    reads the sample just pushed) but its reset costs nothing however long the line is: samples
    older than what was pushed since the reset read as 0, exactly as if the memory had been
    cleared. That keeps a transport start from clearing megabytes on the audio thread.
    Only setMaximumDelayInSamples allocates. */
class QxEchoLine
{
public:
    QxEchoLine() { setMaximumDelayInSamples (0); }

    /** Room for delays of 0..maxDelay samples on each of two channels; may allocate (only when
        the size changes). */
    void setMaximumDelayInSamples (int maxDelay)
    {
        const int newSize = juce::jmax (4, maxDelay + 2);
        if (newSize != size)
        {
            size = newSize;
            for (auto& b : buffers)
                b.assign ((size_t) size, 0.0f);
        }
        reset();
    }

    /** Longest delay a read can use, in samples. */
    int getMaximumDelayInSamples() const noexcept { return size - 2; }

    /** Forgets every stored sample (they read as 0 from now on). */
    void reset() noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            newest[ch] = 0;
            written[ch] = 0;
        }
    }

    /** Appends one sample to channel 0 or 1. */
    void pushSample (int channel, float x) noexcept
    {
        channel &= 1;
        int w = newest[channel] + 1;
        if (w >= size)
            w = 0;
        buffers[(size_t) channel][(size_t) w] = x;
        newest[channel] = w;
        if (written[channel] < size)
            ++written[channel];
    }

    /** The sample pushed delay samples ago, linearly interpolated; delay is held to
        0..getMaximumDelayInSamples(). */
    float read (int channel, float delay) noexcept
    {
        channel &= 1;
        delay = delay > 0.0f ? juce::jmin (delay, (float) (size - 2)) : 0.0f;
        const int whole = (int) delay;
        const float frac = delay - (float) whole;
        const auto* b = buffers[(size_t) channel].data();
        const int count = written[channel];
        int i1 = newest[channel] - whole;
        if (i1 < 0)
            i1 += size;
        const int i2 = i1 > 0 ? i1 - 1 : size - 1;
        const float x1 = whole < count ? b[i1] : 0.0f;
        const float x2 = whole + 1 < count ? b[i2] : 0.0f;
        return x1 + frac * (x2 - x1);
    }

    /** The delay read uses for a requested one: held to 0..getMaximumDelayInSamples(). */
    float heldDelay (float delay) const noexcept { return delay > 0.0f ? juce::jmin (delay, (float) (size - 2)) : 0.0f; }

    /** What read (channel, delay) will return once `ahead` more samples have been pushed, read
        before they are: it reads pushed samples only while the held delay's whole part is at
        least `ahead` (0 .. size - 1), so an owner whose delays stay that long reads a run of
        samples first and pushes them after. */
    float readAhead (int channel, float delay, int ahead) const noexcept
    {
        channel &= 1;
        delay = heldDelay (delay);
        const int whole = (int) delay;
        const float frac = delay - (float) whole;
        const auto* b = buffers[(size_t) channel].data();
        const int count = juce::jmin (written[channel] + ahead, size);
        int i1 = newest[channel] + ahead - whole;
        if (i1 < 0)
            i1 += size;
        else if (i1 >= size)
            i1 -= size;
        const int i2 = i1 > 0 ? i1 - 1 : size - 1;
        const float x1 = whole < count ? b[i1] : 0.0f;
        const float x2 = whole + 1 < count ? b[i2] : 0.0f;
        return x1 + frac * (x2 - x1);
    }

    /** What readAhead (channel, delay, k + 1) returns for k = 0 .. len - 1, for one delay over the
        whole run: the whole samples and the fraction are worked out once and the reads walk the
        ring one sample a step. */
    void readRunAhead (int channel, float delay, float* out, int len) const noexcept
    {
        channel &= 1;
        delay = heldDelay (delay);
        const int whole = (int) delay;
        const float frac = delay - (float) whole;
        const auto* b = buffers[(size_t) channel].data();
        if (whole + 1 >= juce::jmin (written[channel] + 1, size))
        {
            // Early reads reach past what was pushed since the reset: those read as 0.
            for (int k = 0; k < len; ++k)
                out[k] = readAhead (channel, delay, k + 1);
            return;
        }
        int i1 = newest[channel] + 1 - whole;
        if (i1 < 0)
            i1 += size;
        else if (i1 >= size)
            i1 -= size;
        int k = 0;
        while (k < len)
        {
            if (i1 == 0)
            {
                // The one read whose older neighbour sits at the ring's other end.
                out[k++] = b[0] + frac * (b[size - 1] - b[0]);
                i1 = 1;
                continue;
            }
            // A stretch where both neighbours lie in order in memory, up to the ring's end.
            const int m = juce::jmin (len - k, size - i1);
            const float* newer = b + i1;
            const float* older = b + i1 - 1;
            float* o = out + k;
            for (int j = 0; j < m; ++j)
                o[j] = newer[j] + frac * (older[j] - newer[j]);
            k += m;
            i1 = i1 + m < size ? i1 + m : 0;
        }
    }

    /** pushSample (channel, x[k]) for k = 0 .. n - 1, as at most two block copies. */
    void pushRun (int channel, const float* x, int n) noexcept
    {
        channel &= 1;
        if (n <= 0)
            return;
        auto* b = buffers[(size_t) channel].data();
        written[channel] = juce::jmin (size, written[channel] + juce::jmin (n, size));
        if (n > size) // only the last `size` samples stay in the ring
        {
            newest[channel] = (newest[channel] + (n - size) % size) % size;
            x += n - size;
            n = size;
        }
        int first = newest[channel] + 1;
        if (first >= size)
            first = 0;
        const int head = juce::jmin (n, size - first);
        std::copy (x, x + head, b + first);
        std::copy (x + head, x + n, b);
        newest[channel] = n - head > 0 ? n - head - 1 : first + head - 1;
    }

private:
    std::vector<float> buffers[2];
    int size = 0;
    int newest[2] {};
    int written[2] {};
};
