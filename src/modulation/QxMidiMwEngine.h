#pragma once

#include "QxModEngineBase.h"
#include "platform/QxAtomic.h"

/** Mod-wheel source (type 24): follows MIDI controller 1. The wheel's travel spans the positive
    half of the bipolar range (0 at rest, 0.49609375 at the top), so a parameter it is assigned to
    sits at its own value until the wheel moves. Setting: "a" power. Display key id x 100 + 50:
    the published value. */
class QxMidiMwEngine : public QxModEngineBase
{
public:
    QxMidiMwEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void setParamVal (const juce::String& name, float value) override;

    static constexpr int modWheelController = 1;

    qx::Relaxed<bool> power { true };
};
