#pragma once

#include "DelayedDryBlend.h"
#include "WetTone.h"
#include "dsp/QxClip.h"
#include "dsp/QxGain.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 30, "CLIPPER": drive (0 to +12 dB) into one of four oversampled clipping curves,
    output level (-12 to +12 dB), a first-order high-pass (20 to 1500 Hz) and low-pass (100 Hz
    to 21 kHz), blended with the dry signal (square-root rule). The dry path is delayed by the
    clipper's latency. The unit is not reset when its power returns: its wet path keeps running
    while off. */
class ClipEngine final : public QxFxEngineBase
{
public:
    ClipEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { blend.setDryStorage (block); }
    int getNumLatency() override { return chain.get<clipStage>().getLatencySamples(); }

private:
    enum
    {
        driveStage,
        clipStage,
        outputStage
    };

    juce::dsp::ProcessorChain<QxGain, QxClip, QxGain> chain;
    WetTone tone;
    DelayedDryBlend blend;
};
