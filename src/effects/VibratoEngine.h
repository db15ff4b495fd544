#pragma once

#include "dsp/QxVibrato.h"
#include "ModEngineBase.h"

/** Unit type 17, "VIBRATO": a pitch vibrato (a fully wet QxVibrato core) followed by an output
    gain. Switched off, the unit crossfades to its dry input over 0.05 s (the core's mixer) while
    the output gain glides to unity, so that power off is a true bypass.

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
    void applyOutputGain (juce::dsp::AudioBlock<float> block) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain { 1.0f };
};
