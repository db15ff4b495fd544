#pragma once

#include "DelayedDryBlend.h"
#include "WetTone.h"
#include "dsp/QxGain.h"
#include "dsp/QxPulseMod.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 33, "PULSEMOD": an oversampled core that optionally rectifies the signal and
    multiplies it by a stepped pulse-train gain, output level (-12 to +12 dB), a first-order
    high-pass (20 to 1500 Hz) and low-pass (100 Hz to 21 kHz), blended with the dry signal
    (square-root rule). The dry path is delayed by the core's latency. The unit is not reset
    when its power returns: its wet path keeps running while off. */
class PlsMdEngine final : public QxFxEngineBase
{
public:
    PlsMdEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { blend.setDryStorage (block); }
    int getNumLatency() override { return chain.get<coreStage>().getLatencySamples(); }

private:
    enum
    {
        coreStage,
        outputStage
    };

    juce::dsp::ProcessorChain<QxPulseMod, QxGain> chain;
    WetTone tone;
    DelayedDryBlend blend;
};
