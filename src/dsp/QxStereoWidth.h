#pragma once

#include <juce_dsp/juce_dsp.h>

/** Mid/side width stage on a stereo block: width 0 folds to mono, 1 leaves the signal as it is,
    2 doubles the side signal against the mid. The width glides over 44 steps, one step per 64
    samples (its ramp is sized for 44.1 kHz whatever the rate). Mono blocks pass unchanged. */
class QxStereoWidth : public juce::dsp::ProcessorBase
{
public:
    QxStereoWidth();

    void prepare (const juce::dsp::ProcessSpec&) override { reset(); }
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Snaps the width to its target. */
    void reset() override;

    /** Target width, 0..2. */
    void setWidth (float newWidth) noexcept { width.setTargetValue (juce::jlimit (0.0f, 2.0f, newWidth)); }
    float getWidth() const noexcept { return width.getCurrentValue(); }

private:
    static constexpr int stepLength = 64;
    static constexpr float rampRate = 44100.0f;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> width { 0.5f };
};
