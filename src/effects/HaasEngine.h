#pragma once

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxHaas.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 49, "HAAS": widens a stereo signal by delaying one channel by up to 40 ms; one knob
    moves from channel 0 delayed (0) through no delay (0.5) to channel 1 delayed (1). The delay
    glides through a 0.13 Hz one-pole low-pass. Power only crossfades; no reset on its return. */
class HaasEngine final : public QxFxEngineBase
{
public:
    HaasEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** The delayer (its smoothed delays are what the unit applies). */
    const QxHaas& getDelayer() const noexcept { return delayer; }

    static constexpr float maxDelaySeconds = 0.04f;

private:
    QxHaas delayer;
    QxDryWetMixer<float> mixer { 512 };
};
