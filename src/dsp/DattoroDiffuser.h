#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "APF_For_Reverb.h"
#include "QxTptOnePole.h"

/** Input diffuser of the plate reverb: sums a stereo block to mono ((L + R) x 0.707), delays it
    by the pre-delay (0..0.5 s, ramped linearly over 30 ms), low-passes it at 12 kHz (held below
    0.49 x the sample rate) and smears it through four allpasses of 139, 107, 379 and 277 samples;
    the result goes to both channels. Audio thread only after prepare. */
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();

    /** Sizes the pre-delay line (0.52 s) and the allpasses; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Clears the low-pass and the allpasses and snaps the pre-delay (the line keeps its contents). */
    void reset() override;

    /** Target of the pre-delay in samples, held to the line's length. */
    void setPreDelaySamples (float samples) noexcept { qx::setTargetIfChanged (preDelay, samples); }
    float getSampleRate() const noexcept { return sampleRate; }
    float getMaximumPreDelaySamples() const noexcept { return (float) maxPreDelay; }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    QxTptOnePole inputLowPass { QxTptOnePole::Type::lowpass, 12000.0f };
    std::array<APF_For_Reverb, 4> allpasses;
    std::vector<float> preDelayLine;
    size_t preDelayMask = 0, preDelayWrite = 0;
    int maxPreDelay = 0;
    float sampleRate = 44100.0f;
    Ramp preDelay { 0.0f };
};
