#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxBallistics.h"

/** Side-chain ducker of the delay and reverb units: turns the unit's own input into a per-sample
    gain 0..1 that the unit multiplies into its wet signal, so the repeats or the tail step back
    while the input is loud. The level is an RMS ballistics envelope (attack 100 ms unless the owner
    sets another, release set by the owner) of the mono sum, scaled by the sensitivity.
    Audio thread only; nothing allocates after prepare. */
class QxDucker_Engine : public juce::dsp::ProcessorBase
{
public:
    QxDucker_Engine();
    ~QxDucker_Engine() override = default;

    /** Sizes the gain block for the maximum block size; attack 100 ms, release 500 ms. May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the envelope and fills the gain block with 0. */
    void reset() override;
    /** Does nothing: the ducker is driven through pushSourceSamples. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    /** Factor applied to the envelope (0 leaves every gain at 1; 10 x curve (amount) in the units). */
    void setSensitivity (float newSensitivity) noexcept { sensitivity = newSensitivity; }
    float getSensitivity() const noexcept { return sensitivity; }
    /** Attack of the envelope in ms. */
    void setAttackTimeMs (float ms) noexcept { envelope.setAttackTime (ms); }
    /** Release of the envelope in ms (below 0.001 ms the envelope falls at once). */
    void setReleaseTimeMs (float ms) noexcept { envelope.setReleaseTime (ms); }

    /** Computes the gain of each sample of source (at most the prepared block size): two channels
        are summed and scaled by 0.707, otherwise the first channel is used. */
    void pushSourceSamples (juce::dsp::AudioBlock<const float> source) noexcept;

    /** The gains of the last pushed block, one per sample. */
    const float* getGains() const noexcept { return gainBlock.getChannelPointer (0); }

    /** The sensitivity curve x^1.3 over 0..1 (128 points) that the owners read. */
    float sensitivityCurve (float x) const noexcept { return curve.processSample (x == x ? x : 0.0f); }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    float sensitivity = 0.0f;
    QxBallistics envelope;
    juce::HeapBlock<char> gainMemory;
    juce::dsp::AudioBlock<float> gainBlock;
    juce::dsp::LookupTableTransform<float> curve;

    JUCE_DECLARE_NON_COPYABLE (QxDucker_Engine)
};
