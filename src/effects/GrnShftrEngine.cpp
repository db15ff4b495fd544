/*
 * Sets a granular shifter and a dry/wet mixer from the unit's settings once per block, then
 * captures the dry signal, shifts and mixes in place on the same block. prepare must run first, as
 * it sets up both parts and ends in reset. While beginBlock returns false only the wet share drops
 * to zero; the shifter still runs on its last targets.
 */
#include "GrnShftrEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting rows[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { GrnShftrEngine::tune, SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },            // -24..+24 semitones
    { GrnShftrEngine::fine, SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },   // -0.5..+0.5 semitone
    { GrnShftrEngine::grain, SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // grains of 5..150 ms
    { GrnShftrEngine::mix, SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f }
};
} // namespace

GrnShftrEngine::GrnShftrEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, rows)
{
    mixer.setMixingRule (5); // square root, 3 dB
}

void GrnShftrEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    shifter.prepare ({ newSpec.sampleRate, newSpec.maximumBlockSize, 2 });
    mixer.prepare (newSpec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void GrnShftrEngine::reset()
{
    shifter.reset();
    mixer.reset();
    justReset = true;
}

void GrnShftrEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        // Truncation towards zero gives whole semitones: tune 0.5 gives 0, 0.75 gives 12.25 and so
        // 12, and 1 gives 24.
        const float semitones = std::trunc (49.0f * evalParam (tune) - 24.5f);
        const float total = semitones + evalParam (fine) - 0.5f;
        // The target is the pitch ratio minus one, so no shift is 0 and +12 semitones is about 1.
        shifter.setShiftTarget (std::exp2 (0.083333f * total) - 1.0f);
        publish (50, total);
        shifter.setGrainSizeTarget (evalParam (grain));
        mixer.setWetMixProportion (std::pow (evalParam (mix), 1.5f));
        mixer.update();
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }
    // The dry copy must be taken before the shifter overwrites the block.
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));
    shifter.process (context);
    mixer.mixWetSamples (block);
}
