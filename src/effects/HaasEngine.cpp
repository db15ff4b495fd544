/*
 * Turns one bipolar control into two per-channel delay targets and runs the delayer in place
 * between the mixer's dry capture and its mix. The mixer is fully wet while beginBlock returns
 * true and fully dry otherwise, with the delayer running either way.
 */
#include "HaasEngine.h"

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kHaasSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                                // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f },  // delay side and amount
};
} // namespace

HaasEngine::HaasEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, kHaasSettings)
{
    mixer.setMixingRule (0);
    mixer.setWetMixProportion (1.0f);
    mixer.update();
}

void HaasEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    delayer.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void HaasEngine::reset()
{
    // Only the mixer restarts here; the delayer keeps its state.
    mixer.reset();
}

void HaasEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        const float c = evalParam ('b');
        const float maxDelay = maxDelaySeconds * (float) delayer.getSampleRate();
        // At most one channel has a delay target above zero. With b at 0.25, channel 0 gets half
        // of 40 ms, which is 960 samples at 48 kHz, and channel 1 gets none.
        delayer.setTargetDelay (0, c < 0.5f ? maxDelay * (1.0f - 2.0f * c) : 0.0f);
        delayer.setTargetDelay (1, c > 0.5f ? maxDelay * (2.0f * c - 1.0f) : 0.0f);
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
    delayer.process (context);
    mixer.mixWetSamples (block);
}
