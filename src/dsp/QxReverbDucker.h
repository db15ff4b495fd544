#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxBallistics.h"

/** Side-chain ducker of the reverb units: turns the unit's own input into a per-sample gain
    0..1 that the unit multiplies into its wet signal, so that the tail is pushed down while the
    input is loud and recovers after it stops. The level is an RMS envelope (attack 100 ms,
    release set by the owner) of the mono sum ((L + R) x 0.707) times the sensitivity; the gain
    is 1 - min (level, 1). Audio thread only after prepare. */
class QxReverbDucker
{
public:
    QxReverbDucker();

    /** Sizes the gain buffer; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the envelope and fills the gain buffer with 0. */
    void reset() noexcept;

    /** Factor on the envelope, >= 0 (the reverbs use 10 x amount^1.3). */
    void setSensitivity (float newSensitivity) noexcept { sensitivity = juce::jmax (0.0f, newSensitivity); }
    /** Release time of the envelope in ms (20.1..1500 from the owners). */
    void setReleaseMs (float ms) noexcept { envelope.setReleaseTime (juce::jmax (0.001f, ms)); }

    /** Computes the gain of every sample of the block (at most the prepared size). */
    void pushSourceSamples (juce::dsp::AudioBlock<const float> source) noexcept;
    /** The gains of the samples last pushed. */
    const float* getGain() const noexcept { return gain.getData(); }

    /** The amount curve x^1.3 over 0..1. */
    const juce::dsp::LookupTableTransform<float>& getSensitivityCurve() const noexcept { return curve; }

private:
    float sensitivity = 0.0f;
    QxBallistics envelope;
    juce::HeapBlock<float> gain;
    int maxBlock = 0;
    juce::dsp::LookupTableTransform<float> curve;
};
