#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxOversampledPath.h"

/** Folds the waveform back on itself three times with a smooth parabolic fold, at twice the
    sample rate (the 2x half-band IIR stage of the clipper). Each channel's fold amount follows
    its own linear ramp of 0.05 s. Up to two channels. */
class QxWavefolder : public juce::dsp::ProcessorBase
{
public:
    QxWavefolder();

    /** May allocate: builds the oversampler for the prepared channel count and block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Target of both channels' fold amount (0.025 .. 1.02 as the Fold unit sets it). */
    void setFoldAmount (float amount) noexcept;

    /** The fold curve s (u) = u |u| - 2u on -2..2, repeated every 4 beyond (value and slope
        meet at +-2, so the extension is smooth and the output stays within -1..1). */
    static float fold (float u) noexcept
    {
        if (u > 2.0f || u < -2.0f)
            u -= 4.0f * std::floor ((u + 2.0f) * 0.25f);
        return u * std::abs (u) - 2.0f * u;
    }

    /** Three folds with a doubling between them, of an input already scaled by the fold amount. */
    static float fold3 (float u) noexcept { return fold (2.0f * fold (2.0f * fold (u))); }

    /** The fold amount a drive of 0..1 sets: 0.025 + 0.995 x the drive curve (0.025 .. 1.02). */
    float foldAmountFor (float drive) const noexcept { return 0.995f * driveCurve.processSample (drive) + 0.025f; }

    /** The gain before the first fold at a fold amount of 1. */
    static constexpr float inputScale = 1.9342f;

    /** x^1.3 over 0..1 (128 points), through which the owner reads its drive. */
    const juce::dsp::LookupTableTransform<float>& getDriveCurve() const noexcept { return driveCurve; }

    /** Latency of the whole core in samples: the oversampler's, rounded up to whole samples
        (0 before prepare). */
    int getLatencySamples() const noexcept { return path.getLatencySamples(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float sampleRate = 44100.0f;
    std::array<Ramp, 2> drive {};
    QxOversampledPath path;
    juce::dsp::LookupTableTransform<float> driveCurve;
};
