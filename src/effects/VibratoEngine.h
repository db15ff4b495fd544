#pragma once

#include "dsp/QxVibrato.h"
#include "ModEngineBase.h"

/** Unit type 17, "VIBRATO": a pitch vibrato (a fully wet QxVibrato core) followed by an output
    gain. The vibrato has no mix: switched off, the signal keeps passing through the core at the
    bottom of its depth (a plain 1 ms delay) and through the output gain at its last setting.
    Switched back on, the core and the gain restart behind a short dip of the output.

    Settings: "a" power; "b" LFO shape (0 rounded sine, 1 pointed triangle); "c" rate 0.1..10 Hz;
    "d" depth (sweep up to 7 ms); "e" stereo offset 0..0.5 cycle; "f" gain -12..+12 dB (applied
    from the next block, without a ramp); "g" high-pass 20..1000 Hz and "h" low-pass
    800..20000 Hz on the input. */
class VibratoEngine final : public ModEngineBase<QxVibrato>
{
public:
    VibratoEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void applyOutputGain (juce::dsp::AudioBlock<float> block) noexcept;
    static void applyRamp (Ramp& ramp, juce::dsp::AudioBlock<float> block) noexcept;

    Ramp outputGain { 1.0f };
    Ramp restartDip { 1.0f };
    int refillSamples = 0; // after a restart, samples of silence while the line fills
};
