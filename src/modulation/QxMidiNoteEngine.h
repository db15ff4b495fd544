#pragma once

#include "QxModEngineBase.h"
#include "platform/QxAtomic.h"

class ModSrcData;

/** MIDI note source (type 21, "MIDI NOTE"): the distance of the last note played from a root
    note over a span of 12 x (range + 1) semitones, as 0..1 upwards from the root, or -0.5..0.5
    around it when bipolar. Settings: "a" power, "b" bipolar (raises the rack's settings-changed
    signal), "c" root note (0..127), "d" octave range (0..10). Display key id x 100 + 50: the
    published value. */
class QxMidiNoteEngine : public QxModEngineBase
{
public:
    QxMidiNoteEngine (int sourceId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    void setParamVal (const juce::String& name, float value) override;

    static constexpr int maxRange = 10;

    qx::Relaxed<bool> power { true }, bipolar { false };
    qx::Relaxed<int> rootNote { 60 }, range { 2 };

private:
    ModSrcData& rack;
};
