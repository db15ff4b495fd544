#pragma once

#include "QxModEngineBase.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** MIDI controller source (type 23, "MIDI CC"): publishes the last value of one controller
    (value / 128, so 0..0.9921875), or that minus 0.5 when bipolar; 0 in both modes until the
    controller's first message. Settings: "a" power,
    "b" bipolar (raises the rack's settings-changed signal), "c" controller number (0..127).
    Display key id x 100 + 50: the published value. */
class QxMidiCcEngine : public QxModEngineBase
{
public:
    QxMidiCcEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void setParamVal (const juce::String& name, float value) override;

    qx::Relaxed<bool> power { true }, bipolar { false };
    qx::Relaxed<int> controller { 0 };

private:
    ModSrcData& rack;
};
