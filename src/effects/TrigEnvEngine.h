#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxAHDR.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 47, "ENVTRIG": a triggered volume envelope. The signal is silent until the trigger
    fires; then an attack (1..500 ms), hold (0..1 s) and decay (5 ms..1 s) envelope with adjustable
    curvature opens and closes it once, an output gain (-12..+12 dB) follows, and a mix blends the
    result with the input. A press fires once (firing clears the trigger's stored value); a
    modulated trigger fires on each rise through 0.5. Switching the power off only turns the
    output to the input. */
class TrigEnvEngine final : public QxFxEngineBase
{
public:
    TrigEnvEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    static constexpr char attack = 'b', hold = 'c', decay = 'd', mix = 'e', shape = 'f', gain = 'g', trigger = 'h';

    /** The envelope's state and value, for inspection. */
    const QxAHDR& getEnvelope() const noexcept { return envelope; }

private:
    void fire() noexcept;

    QxDryWetMixer<float> mixer { 512 };
    QxGain outputGain;
    bool latch = false;
    QxAHDR envelope;
    juce::HeapBlock<char> envelopeMemory;
    juce::dsp::AudioBlock<float> envelopeBlock;
};
