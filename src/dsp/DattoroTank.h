#pragma once

#include <juce_dsp/juce_dsp.h>

#include "APF_For_Reverb.h"
#include "ModulatedAPF_For_Reverb.h"
#include "QxLookupTable.h"
#include "QxModMtapDelay.h"
#include "QxNoFbMtapDelay.h"
#include "QxSimdPhasor.h"
#include "QxTptOnePole.h"

/** Figure-eight decay tank of the plate reverb (Dattorro's topology): two cross-fed branches of
    a wandering allpass, a multi-tap delay, a damping low-pass, the decay gain, a second allpass
    and a modulated multi-tap delay. The diffused signal comes in on channels 0 and 1 and the
    stereo tail, taken from taps of both branches, replaces it. Every delay length is a fixed
    sample count, the same at every rate.

    The owner sets, as ramp targets: the decay factor (loop gain 0.119..0.9995, one step per
    block), the damping amount (0..1: cutoff 2 kHz .. min (14 kHz, 0.49 x the sample rate), one
    step per block), the tap-modulation rate (Hz, one step per block) and depth (0..1, per
    sample). Audio thread only after prepare. */
class DattoroTank : public juce::dsp::ProcessorBase
{
public:
    DattoroTank();

    /** Builds every stage and the LFO buffer; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the tail (rings, feedback, damping state, allpass LFO phases); the tap LFOs and
        the ramps keep their state. */
    void reset() override;

    void setDecay (float loopGain) noexcept { qx::setTargetIfChanged (decay, juce::jlimit (0.0f, 0.9995f, loopGain)); }
    void setDamping (float amount) noexcept { qx::setTargetIfChanged (damping, juce::jlimit (0.0f, 1.0f, amount)); }
    void setModRateHz (float hz) noexcept { qx::setTargetIfChanged (modRate, hz); }
    void setModDepth (float amount) noexcept { qx::setTargetIfChanged (modDepth, juce::jlimit (0.0f, 1.0f, amount)); }

    float getDampingCutoffHz() const noexcept { return dampingFilter.getCutoffHz(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    APF_For_Reverb allpassA2, allpassB2;
    ModulatedAPF_For_Reverb allpassA1, allpassB1;
    QxNoFbMtapDelay delayA1, delayB1;
    QxModMtapDelay delayA2, delayB2;
    QxTptOnePole dampingFilter { QxTptOnePole::Type::lowpass, 6500.0f };
    float feedbackIntoB = 0.0f, feedbackIntoA = 0.0f;
    QxLookupTable lfoShape;
    QxSimdPhasor lfoA, lfoB;
    juce::AudioBuffer<float> lfoBuffer;
    Ramp decay { 0.7420864f }, damping { 0.5f }, modRate { 0.5f }, modDepth { 0.1f };
    float lfoRate = 44100.0f;
    static constexpr int maxRun = 128;
    int runLength = 1;
};
