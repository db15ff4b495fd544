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

    /** Tap 0 at modulation m as processSample reads it `ahead` samples from now, before the
        samples in between are written (valid while tap 0 reaches back past them). */
    float tap0Ahead (float m, int ahead) const noexcept { return ring.readFractionalAt (centres[0] - depths[0] * m, ahead); }

    /** processSample without tap 0 (read beforehand through tap0Ahead). */
    void processSampleAfterTap0 (float x, float& out1, float& out2, float& out3, float m) noexcept
    {
        out1 = ring.readFractional (centres[1] - depths[1] * m);
        out2 = ring.readFractional (centres[2] - depths[2] * m);
        if (centres[3] > 0.0f)
            out3 = ring.readFractional (centres[3] - depths[3] * m);
        ring.write (x);
    }

    /** The shortest delay tap 0 can reach (its centre less its depth at full modulation). */
    float shortestTap0() const noexcept { return centres[0] - depths[0]; }

    int getLength() const noexcept { return length; }

private:
    QxSampleRing ring;
    int length = 1;
    std::array<float, 4> centres {}, depths {};
};
