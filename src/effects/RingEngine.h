#pragma once

#include "UnitCurves.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxRingMod.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 34, "RINGMOD": multiplies the signal by a sine carrier of 1 Hz to about 10 kHz,
    with an optional offset of up to +-500 Hz between the left and right carriers, blended with
    the dry signal (linear rule). Reset, carrier phase included, when its power returns. */
class RingEngine final : public QxFxEngineBase
{
public:
    RingEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

private:
    QxRingMod ringMod;
    QxDryWetMixer<float> mixer { 512 };
};
