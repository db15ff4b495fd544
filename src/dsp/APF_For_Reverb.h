#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxSampleRing.h"

/** Schroeder allpass of the plate reverb, (g + z^-N) / (1 + g z^-N): per sample d is the sample
    stored N samples ago, v = x - g d is stored, and g v + d comes out. The owner sets the delay
    time (seconds) and gain, then calls makeDelayLine(); N = (int) (rate x time). One channel. */
class APF_For_Reverb : public juce::dsp::ProcessorBase
{
public:
    /** Rebuilds the ring when the rate changed, then clears it; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Channel 0 of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Zeroes the ring. */
    void reset() override { ring.clear(); }

    /** N = (int) (sample rate x delay time) in single precision; allocates and clears the ring. */
    void makeDelayLine();

    /** Delay time in seconds (takes effect at the next makeDelayLine). */
    void setDelayTime (float seconds) noexcept { delayTime = seconds; }
    /** Allpass gain g, |g| < 1. */
    void setGain (float newGain) noexcept { gain = newGain; }
    void setSampleRate (float newSampleRate) noexcept { sampleRate = newSampleRate; }
    int getLength() const noexcept { return length; }

    float processSample (float x) noexcept
    {
        const float d = ring.read (length);
        const float v = x - gain * d;
        ring.write (v);
        return gain * v + d;
    }

private:
    float sampleRate = 44100.0f, delayTime = 0.001f;
    int length = 44;
    QxSampleRing ring;
    float gain = 0.5f;
};
