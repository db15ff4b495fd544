/*
 * Applies stereo width, pan and level in place, then blends the result with the input. The power
 * moves the mixer between fully wet and fully dry; when off, the chain still runs at its last
 * settings. Each block must be pushed to the mixer before the chain overwrites it.
 */
#include "UtilEngine.h"

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kUtilSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.0f, 1.0f },           // gain
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // pan
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // width
};
} // namespace

UtilEngine::UtilEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kUtilSettings)
{
    chain.get<0>().setWidth (1.0f);
    chain.get<1>().setRule (juce::dsp::PannerRule::balanced);
    chain.get<1>().setPan (0.0f);
    chain.get<2>().setGainLinear (1.0f);
    mixer.setMixingRule (0);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
}

void UtilEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    chain.get<2>().setRampDurationSeconds (0.03);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    // Runs last so that the ramps, including the 0.03 s gain ramp set above, start settled on
    // their targets.
    reset();
}

void UtilEngine::reset()
{
    chain.reset(); // width, pan volumes and gain snap to their targets
    mixer.reset();
}

void UtilEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        // A control at 0.5 is neutral in all three: 24 x 0.5 - 12 = 0 dB, pan 2 x 0.5 - 1 = 0 and
        // width 2 x 0.5 = 1. A gain control of 0.75 gives +6 dB.
        chain.get<2>().setGainDecibels (24.0f * evalParam ('b') - 12.0f);
        chain.get<1>().setPan (2.0f * evalParam ('c') - 1.0f);
        chain.get<0>().setWidth (2.0f * evalParam ('d'));
        mixer.setWetMixProportion (1.0f);
        mixer.update();
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
        mixer.update();
    }

    mixer.pushDrySamples (block);
    if (block.getNumChannels() >= 2)
    {
        chain.process (context);
    }
    else
    {
        // Width and pan need two channels: a mono block only gets the level.
        chain.get<2>().process (context);
    }
    mixer.mixWetSamples (block);
}
