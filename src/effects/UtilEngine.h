#pragma once

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxStereoWidth.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 48, "UTILITY": stereo width (0 mono, 1 unchanged, 2 widest), balanced pan and level
    (-12..+12 dB), in that order. Power only crossfades; no reset on its return. */
class UtilEngine final : public QxFxEngineBase
{
public:
    UtilEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

private:
    juce::dsp::ProcessorChain<QxStereoWidth, juce::dsp::Panner<float>, QxGain> chain;
    QxDryWetMixer<float> mixer { 512 };
};
