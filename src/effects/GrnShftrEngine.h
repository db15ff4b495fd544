#pragma once

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGrainShifter5.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 35, "PITCH SHIFTER": transposes by -24..+24 whole semitones plus up to half a
    semitone either way with the granular shifter, blended with the input. Publishes the total
    shift in semitones at display key 50 while on. */
class GrnShftrEngine final : public QxFxEngineBase
{
public:
    GrnShftrEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    static constexpr char tune = 'b', fine = 'c', grain = 'd', mix = 'e';

private:
    QxGrainShifter5 shifter;
    QxDryWetMixer<float> mixer { 512 };
};
