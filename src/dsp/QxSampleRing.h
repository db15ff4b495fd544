#pragma once

#include <vector>

#include <juce_core/juce_core.h>

/** One-channel ring of past samples for the reverb's delay stages: `read (k)` returns the sample
    written k samples ago (k >= 1) and `write` stores the next one. The ring is a power of two at
    least two samples longer than the longest delay asked for, so that a read one past a stage's
    nominal length (an interpolated tap at its end) still finds real history, never new data.
    Sized by `allocate` (message thread); reads and writes never allocate. */
class QxSampleRing
{
public:
    /** Room for reads up to maxDelaySamples + 1 samples back; clears the ring; may allocate. */
    void allocate (int maxDelaySamples)
    {
        size_t size = 4;
        while (size < (size_t) juce::jmax (0, maxDelaySamples) + 2)
            size <<= 1;
        data.assign (size, 0.0f);
        mask = size - 1;
        writePos = 0;
    }

    void clear() noexcept { std::fill (data.begin(), data.end(), 0.0f); }

    /** The sample written k samples ago (k is held to 1 .. capacity). */
    float read (int k) const noexcept
    {
        return data[(writePos - (size_t) juce::jlimit (1, (int) mask + 1, k)) & mask];
    }

    /** Linear interpolation between the samples written floor (k) and floor (k) + 1 ago. */
    float readFractional (float k) const noexcept
    {
        const float held = juce::jlimit (1.0f, (float) mask - 1.0f, k);
        const int whole = (int) held;
        const float a = read (whole), b = read (whole + 1);
        return a + (b - a) * (held - (float) whole);
    }

    void write (float x) noexcept
    {
        data[writePos] = x;
        writePos = (writePos + 1) & mask;
    }

    int capacity() const noexcept { return (int) mask + 1; }

private:
    std::vector<float> data = std::vector<float> (4, 0.0f);
    size_t mask = 3, writePos = 0;
};
