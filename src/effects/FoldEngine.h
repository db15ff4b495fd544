#pragma once

#include "DelayedDryBlend.h"
#include "WetTone.h"
#include "dsp/QxGain.h"
#include "dsp/QxWavefolder.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 32, "FOLD DIST": an oversampled wave folder whose fold amount (0.025 to 1.02) is the
    drive, output level (-12 to +12 dB), a first-order high-pass (20 to 1000 Hz) and low-pass
    (500 Hz to 21 kHz), blended with the dry signal (square-root rule). The dry path is delayed by
    the folder's latency. Publishes the modulated drive under status key 50 for the fold curve.
    The unit is not reset when its power returns: its wet path keeps running while off. */
class FoldEngine final : public QxFxEngineBase
{
public:
    FoldEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { blend.setDryStorage (block); }
    int getNumLatency() override { return chain.get<folderStage>().getLatencySamples(); }

private:
    enum
    {
        folderStage,
        outputStage
    };

    juce::dsp::ProcessorChain<QxWavefolder, QxGain> chain;
    WetTone tone;
    DelayedDryBlend blend;
};
