#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxOversampledPath.h"

/** Four clipping curves run at twice the sample rate (one 2x half-band IIR stage, its latency
    rounded up to whole samples so that the reported latency is the real one):
    0 hard clip at -1..1 with first-order antiderivative anti-aliasing, 1 x / sqrt (x^2 + 1),
    2 the cubic c - c^3 / 3 of x held to -1..1, 3 0.9 sin (pi / 2 x) with the angle held to
    +-3.236068. Any other curve number leaves the samples unchanged. Up to two channels. */
class QxClip : public juce::dsp::ProcessorBase
{
public:
    /** May allocate: builds the oversampler for the prepared channel count and block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Curve 0..3, taking effect at the next block. */
    void setCurve (int newCurve) noexcept { curve = newCurve; }
    int getCurve() const noexcept { return curve; }

    /** Latency of the whole core in samples: the oversampler's, rounded up to whole samples
        (0 before prepare). */
    int getLatencySamples() const noexcept { return path.getLatencySamples(); }

    /** One curve applied to n samples in place; prev is the antiderivative state of curve 0. */
    static void shape (int curve, float* x, size_t n, float& prev) noexcept;

private:
    float sampleRate = 44100.0f;
    std::array<float, 2> previous {};
    int curve = 0;
    QxOversampledPath path;
};
