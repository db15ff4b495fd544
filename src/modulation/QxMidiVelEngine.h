#pragma once

#include "QxModEngineBase.h"
#include "platform/QxAtomic.h"

/** MIDI velocity source (type 22, "MIDI VELO"): the velocity of the last note-on, / 127 (0..1).
    Setting: "a" power. Display key id x 100 + 50: the published value. */
class QxMidiVelEngine : public QxModEngineBase
{
public:
    QxMidiVelEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void setParamVal (const juce::String& name, float value) override;

    qx::Relaxed<bool> power { true };
};
