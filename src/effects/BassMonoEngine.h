#pragma once

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 50, "BASS MONO": a Linkwitz-Riley crossover at 50..500 Hz splits the signal; the low
    band gets its own gain (-12..+12 dB) and is folded to mono, the high band is added back
    unchanged (the two bands sum flat in magnitude). The crossover glides over
    floor (0.0004 x rate) blocks. Power only crossfades: the filters run on while off. */
class BassMonoEngine final : public QxFxEngineBase
{
public:
    BassMonoEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** The crossover frequency in use, Hz. */
    float getCrossoverHz() const noexcept { return crossoverHz; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Smoother crossoverPosition;
    juce::dsp::LinkwitzRileyFilter<float> lowPass, highPass;
    QxGain bassGain;
    QxDryWetMixer<float> mixer { 512 };
    juce::AudioBuffer<float> splitBuffer;
    float crossoverHz = 158.0f;
};
