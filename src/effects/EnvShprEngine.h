#pragma once

#include <utility>

#include "UnitCurves.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxEnvShaper.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 39, "ENV SHAPER": a transient shaper. Raising "Attack" above 0.5 boosts onsets and
    lowering it softens them; raising "Sustain" above 0.5 lifts decays and lowering it shortens
    them; at 0.5 / 0.5 the signal passes unchanged. Blended with the dry signal (linear rule).
    Reset when its power returns. */
class EnvShprEngine final : public QxFxEngineBase
{
public:
    EnvShprEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Attack coefficients of the onset followers (first, second) for an attack control 0..1. */
    static std::pair<float, float> attackPairFor (float attack) noexcept;
    /** Release multipliers of the decay followers (first, second) for a sustain control 0..1. */
    static std::pair<float, float> sustainPairFor (float sustain) noexcept;

private:
    QxEnvShaper shaper;
    QxDryWetMixer<float> mixer { 512 };
};
