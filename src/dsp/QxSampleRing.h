#pragma once

#include <algorithm>
#include <cstddef>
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

    /** What read (k) would return at each of the next n samples if nothing were written
        meanwhile: dst[i] is the sample written k - i samples ago (k in 1 .. capacity). With
        n <= k these are the reads of n read-then-write steps, taken before the n writes. */
    void readBlock (int k, float* dst, int n) const noexcept
    {
        size_t from = (writePos - (size_t) juce::jlimit (1, (int) mask + 1, k)) & mask;
        while (n > 0)
        {
            const int run = juce::jmin (n, (int) (mask + 1 - from));
            std::copy (data.data() + from, data.data() + from + run, dst);
            dst += run;
            n -= run;
            from = 0;
        }
    }

    /** Where the next n reads of read (k) lie (as readBlock takes them) when they are neighbours
        in the ring, else nullptr. */
    const float* readStretch (int k, int n) const noexcept
    {
        const size_t from = (writePos - (size_t) juce::jlimit (1, (int) mask + 1, k)) & mask;
        return from + (size_t) n <= mask + 1 ? data.data() + from : nullptr;
    }

    /** Where the next n writes go when they are neighbours in the ring, else nullptr; the
        caller fills them in order and then calls advance (n). */
    float* writeStretch (int n) noexcept { return writePos + (size_t) n <= mask + 1 ? data.data() + writePos : nullptr; }
    void advance (int n) noexcept { writePos = (writePos + (size_t) n) & mask; }

    /** n successive writes. */
    void writeBlock (const float* src, int n) noexcept
    {
        while (n > 0)
        {
            const int run = juce::jmin (n, (int) (mask + 1 - writePos));
            std::copy (src, src + run, data.data() + writePos);
            src += run;
            n -= run;
            writePos = (writePos + (size_t) run) & mask;
        }
    }

    /** readFractional (k) as it reads when the write position stands `offset` samples from
        where it is now (the samples in between not written): the taps of a block whose writes
        come later, as long as every read reaches back past them. */
    float readFractionalAt (float k, int offset) const noexcept
    {
        const float held = juce::jlimit (1.0f, (float) mask - 1.0f, k);
        const int whole = (int) held; // 1 .. mask - 1, so no further limit is needed
        const size_t base = writePos + (size_t) (std::ptrdiff_t) offset;
        const float a = data[(base - (size_t) whole) & mask], b = data[(base - (size_t) whole - 1) & mask];
        return a + (b - a) * (held - (float) whole);
    }

    /** dst[i] = readFractionalAt (k[i], firstOffset + i) for each i < n (n at most maxRun): the
        positions and fractions of the whole run first (several samples at a time, the limits as
        two selects so that the loop has no branch), then the reads. A slowly moving delay keeps
        one whole part over most runs: the samples are then neighbours in the ring and the run
        reads them as a plain vector loop, without an index per sample. */
    static constexpr int maxRun = 128;
    void readFractionalBlock (const float* k, int firstOffset, float* dst, int n) const noexcept
    {
        jassert (n <= maxRun);
        if (n <= 0)
            return;
        int whole[maxRun];
        float frac[maxRun];
        const float top = (float) mask - 1.0f;
        for (int i = 0; i < n; ++i)
        {
            float held = k[i] < 1.0f ? 1.0f : k[i];
            held = top < held ? top : held;
            whole[i] = (int) held;
            frac[i] = held - (float) whole[i];
        }
        int differs = 0;
        for (int i = 1; i < n; ++i)
            differs |= whole[i] ^ whole[0];

        const size_t base = writePos + (size_t) (std::ptrdiff_t) firstOffset;
        const float* d = data.data();
        const size_t first = (base - (size_t) whole[0]) & mask; // where sample 0 reads its newer neighbour
        if (differs == 0 && first >= 1 && first + (size_t) n <= mask + 1)
        {
            const float* newer = d + first;
            const float* older = newer - 1;
            for (int i = 0; i < n; ++i)
                dst[i] = newer[i] + (older[i] - newer[i]) * frac[i];
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            const size_t at = base + (size_t) i - (size_t) whole[i];
            const float a = d[at & mask], b = d[(at - 1) & mask];
            dst[i] = a + (b - a) * frac[i];
        }
    }

    /** n interpolated reads at one fixed delay, as n read-then-write steps take them before their
        writes: dst[i] = a + (b - a) x frac, a the sample written k - i samples ago and b the one
        written just before it (k >= n, k <= capacity - 1). Away from the ring's end the samples
        are neighbours and the run is a plain vector loop. */
    void readInterpolatedBlock (int k, float frac, float* dst, int n) const noexcept
    {
        const size_t first = (writePos - (size_t) k) & mask;
        const float* d = data.data();
        if (first >= 1 && first + (size_t) n <= mask + 1)
        {
            const float* newer = d + first;
            const float* older = newer - 1;
            for (int i = 0; i < n; ++i)
                dst[i] = newer[i] + (older[i] - newer[i]) * frac;
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            const float a = d[(first + (size_t) i) & mask], b = d[(first + (size_t) i - 1) & mask];
            dst[i] = a + (b - a) * frac;
        }
    }

    /** The sample written k samples ago as seen `offset` samples from now (k - offset >= 1 ago). */
    float readAt (int k, int offset) const noexcept
    {
        return data[(writePos + (size_t) (std::ptrdiff_t) offset - (size_t) k) & mask];
    }

    int capacity() const noexcept { return (int) mask + 1; }

private:
    std::vector<float> data = std::vector<float> (4, 0.0f);
    size_t mask = 3, writePos = 0;
};
