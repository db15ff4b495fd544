/*
 * Multiplies the block by a carrier and blends the product with the dry input. The settings are
 * read only while the power is on; with it off the modulator still runs, and a wet share of zero
 * makes the output the dry signal.
 */
#include "RingEngine.h"

namespace
{
constexpr QxSetting kRingSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                            // power
    { 'b', SettingKind::modulatable, 0.3f, 0, 0.00001f, 0.999999f }, // carrier frequency
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // left/right offset
    { 'd', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f }          // mix
};
} // namespace

RingEngine::RingEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kRingSettings)
{
    mixer.setMixingRule (0);
}

void RingEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    ringMod.prepare (spec);
    mixer.prepare (spec);
    // The mixer keeps its dry copy in dryBlk unless setDryBlk gives it another block.
    mixer.setDryStorage (dryBlk);
    reset();
}

void RingEngine::reset()
{
    mixer.reset();
    ringMod.reset();
    justReset = true;
}

void RingEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        ringMod.setFrequencyControl (evalParam ('b'));
        ringMod.setOffsetHz (ringMod.offsetHz (evalParam ('c')));
        mixer.setWetMixProportion (qx::unit::wetProportion (evalParam ('d')));
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    // The dry copy has to be taken before the modulator overwrites the block in place.
    mixer.pushDrySamples (block);
    ringMod.process (context);
    mixer.mixWetSamples (block);
}
