#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxSampleRing.h"

/** One-channel delay of the plate tank read at four taps that a modulation value moves toward
    shorter delays (tap k at centre_k - depth_k x m samples, linear interpolation); the fourth
    tap is read only when its centre is above 0. */
class QxModMtapDelay : public juce::dsp::ProcessorBase
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    /** Zeroes the ring. */
    void reset() override { ring.clear(); }

    /** Ring of N samples, the tap centres (samples, 0 switches the fourth off) and the depths
        (samples per unit of modulation); may allocate. */
    void configure (int lengthSamples, std::array<float, 4> centreSamples, std::array<float, 4> depthSamples);

    /** Reads the taps at modulation m (0..1), then writes x. A switched-off fourth tap leaves out3 alone. */
    void processSample (float x, float& out0, float& out1, float& out2, float& out3, float m) noexcept
    {
        out0 = ring.readFractional (centres[0] - depths[0] * m);
        out1 = ring.readFractional (centres[1] - depths[1] * m);
        out2 = ring.readFractional (centres[2] - depths[2] * m);
        if (centres[3] > 0.0f)
            out3 = ring.readFractional (centres[3] - depths[3] * m);
        ring.write (x);
    }

    /** Tap 0 as each of the next n processSample calls reads it at modulations m[0 .. n), before
        their writes (n at most shortestTap0() and maxRun). */
    void tap0Block (const float* m, float* out0, int n) const noexcept { tapBlock (0, m, 0, out0, n); }

    /** The rest of those n processSample calls: writes x[0 .. n), then reads taps 1 to 3 as
        each call read them (n at most writeRoom() and maxRun; out3 left alone while the fourth
        tap is off). */
    void writeAndTapBlock (const float* x, const float* m, float* out1, float* out2, float* out3, int n) noexcept
    {
        ring.writeBlock (x, n);
        tapBlock (1, m, -n, out1, n);
        tapBlock (2, m, -n, out2, n);
        if (centres[3] > 0.0f)
            tapBlock (3, m, -n, out3, n);
    }

    /** The shortest delay tap 0 can reach (its centre less its depth at full modulation). */
    float shortestTap0() const noexcept { return centres[0] - depths[0]; }
    /** How many samples writeAndTapBlock can take at once (the ring must still hold the
        oldest sample the first call reads). */
    int writeRoom() const noexcept { return ring.capacity() - length - 2; }
    static constexpr int maxRun = QxSampleRing::maxRun;

    int getLength() const noexcept { return length; }

private:
    void tapBlock (size_t k, const float* m, int firstOffset, float* out, int n) const noexcept
    {
        float at[maxRun];
        const float c = centres[k], d = depths[k];
        for (int i = 0; i < n; ++i)
            at[i] = c - d * m[i];
        ring.readFractionalBlock (at, firstOffset, out, n);
    }

    QxSampleRing ring;
    int length = 1;
    std::array<float, 4> centres {}, depths {};
};
