#pragma once

#include <array>
#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "QxOversampledPath.h"

/** Three-mode drive stage run at twice the sample rate (the 2x half-band IIR stage of the
    clipper): 0 "OD", a sine shaper whose curvature grows with the drive; 1 "Dist", a hard-driven
    cubic clip of the band above 720 Hz added to the clean signal and darkened by a low-pass;
    2 "Satu", a soft knee that moves down from full scale as the drive rises. Any other mode
    leaves the signal unshaped. Each channel's drive follows a 3 ms linear ramp. Up to two
    channels. */
class QxOdDist : public juce::dsp::ProcessorBase
{
public:
    QxOdDist();

    /** May allocate: builds the oversampler and the mode-1 buffers. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Mode 0 "OD", 1 "Dist", 2 "Satu", taking effect at the next block. */
    void setMode (int newMode) noexcept { mode = newMode; }

    /** Drive 0..1: stored and set as the target of both channels' ramps. */
    void setDrive (float newDrive) noexcept;

    /** Latency of the whole core in samples: the oversampler's, rounded up to whole samples
        (0 before prepare). */
    int getLatencySamples() const noexcept { return path.getLatencySamples(); }

    /** Mode 0's curve for a drive d: sin (Y x) / sin (min (max (Y, 0.01), pi / 2)). */
    static float sineShape (float x, float d) noexcept;
    /** Mode 2's soft knee for a drive d (the sign of x kept). */
    static float softKnee (float x, float d) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** sineShape for one drive, its drive-only terms worked out once. */
    struct SineCurve
    {
        explicit SineCurve (float d) noexcept;
        float operator() (float x) const noexcept { return std::sin (y * x) / norm; }
        float y, norm;
    };

    void processCurve (juce::dsp::AudioBlock<float>& up) noexcept;
    void processDist (juce::dsp::AudioBlock<float>& up) noexcept;

    float sampleRate = 44100.0f, drive = 0.0f;
    int mode = 0;
    QxOversampledPath path;
    std::array<Ramp, 2> driveRamp {};
    juce::dsp::FirstOrderTPTFilter<float> highPass, lowPass;
    juce::AudioBuffer<float> distBuffer; // clean copy in channels 0..1, high band in 2..3
};
