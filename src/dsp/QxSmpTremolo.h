#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxOnePassDryWetMixer.h"
#include "QxSimdPhasor.h"

/** Plain cosine tremolo with its own dry/wet mixer: every channel is multiplied by
    0.5 + 0.5 cos (2 pi phase), so at a wet proportion of 1 the signal is silenced once per cycle.
    The rate ramp advances one step per block; the owner advances the depth ramp itself (once per
    block) and uses it as the mixer's wet proportion. Audio thread only after prepare. */
class QxSmpTremolo : public juce::dsp::ProcessorBase
{
public:
    QxSmpTremolo();

    /** May allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Resets mixer and phase, snaps both ramps (rate: 0.5 ms, depth: 5 ms worth of blocks). */
    void reset() override;

    /** Target of the rate ramp, Hz. */
    void setRateHz (float hz) noexcept { qx::setTargetIfChanged (rate, hz); }
    /** Wet proportion 0..1 of the tremolo's mixer. */
    void setWetProportion (float proportion) noexcept { mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, proportion)); }
    void setMixingRule (juce::dsp::DryWetMixingRule rule) noexcept { mixer.setMixingRule (rule); }

    /** Depth ramp, stepped by the owner once per block. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depth { 0.1f };

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rate { 0.5f };
    juce::dsp::LookupTableTransform<float> wave;
    QxOnePassDryWetMixer mixer;
    QxSimdPhasor lfo;
    double sampleRate = 44100.0;
    float lfoRate = 44100.0f;
    juce::AudioBuffer<float> lfoBuffer;
    int maxBlock = 0;
};
