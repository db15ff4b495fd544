/*
 * Builds a plate reverb tail with a chorus between the diffuser and the tank. The base class
 * supplies the power check, the shared settings and the audio steps; this code adds the chorus
 * and, in blocks with the power on, splits the movement between the chorus and the tank's taps.
 * The audio steps run in the same order whether the power is on or off, so the tail goes on while
 * the unit is muted.
 */
#include "ModverbEngine.h"

#include <cmath>

namespace
{
constexpr float top = 0.999999f;

constexpr QxSetting kModverbSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },         // pre-delay
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, top },         // high damping
    { 'd', SettingKind::modulatable, 0.35f, 0, 0.00001f, top },        // decay
    { 'e', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },         // high-pass
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.00001f, top },         // low-pass
    { 'g', SettingKind::modulatable, 0.3f, 0, 0.000001f, 0.9999999f }, // mix
    { 'h', SettingKind::modulatable, 0.3f, 0, 0.0f, 1.0f },            // modulation rate
    { 'i', SettingKind::modulatable, 0.3f, 0, 0.0f, 1.0f },            // modulation depth
    { 'j', SettingKind::value, 0.0f },                                 // duck amount
    { 'k', SettingKind::value, 0.5f },                                 // duck release
    { 'l', SettingKind::value, 0.5f },                                 // output gain
    { 'm', SettingKind::choice, 0.0f, 2 },                             // position: "Pre", "Post"
};

constexpr int pre = 0;
} // namespace

// The letters are duck amount, duck release and output gain, in that order; the final true selects
// the computed mix^2.1 instead of the table lookup.
ModverbEngine::ModverbEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : PlateReverbEngineBase (unitId, root, data, kModverbSettings, { 'j', 'k', 'l' }, true)
{
    chorus.setRateHz (3.0f);
    chorus.update();
    chorus.setDepth (0.696f);
    chorus.update();
    chorus.setFeedback (0.0f);
    chorus.update();
    chorus.setStereoOffset (0.5f);
    chorus.setMix (0.5f);
    chorus.update();
}

float ModverbEngine::modRateHz (float r) noexcept
{
    // Half the travel stays slow: r = 0.5 gives 300^0.5 = 17.32, so 0.05 + 4.95 x 16.32 / 299 =
    // about 0.32 Hz.
    const float x = juce::jlimit (0.0f, 1.0f, r);
    return 0.05f + 4.95f * (std::pow (300.0f, x) - 1.0f) / 299.0f;
}

void ModverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareReverb (newSpec);
    chorus.prepare (newSpec);
    reset();
}

void ModverbEngine::reset()
{
    chorus.reset();
    resetReverb();
    justReset = true;
}

void ModverbEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (reverbPowerOn())
    {
        evaluateReverbSettings();
        const float rate = modRateHz (evalParam ('h'));
        const float depth = evalParam ('i');
        chorus.setRateHz (rate);
        chorus.update();
        if (choice ('m') == pre)
        {
            chorus.setDepth (0.98f * depth + 0.01f);
            chorus.update();
            chorus.setMix (0.25f);
            chorus.update();
            // In "Pre" the tap movement follows the depth only up to 0.01, so that the chorus
            // carries the effect.
            tank.setModDepth (juce::jmin (0.01f, depth));
        }
        else
        {
            // The mix stops growing at a depth of 0.1: a depth of 0.06 gives 0.03, while 0.3 gives
            // 0.05.
            chorus.setMix (juce::jmin (depth, 0.1f) * 0.5f); // the depth keeps its last "Pre" value
            chorus.update();
            tank.setModDepth (depth);
        }
        tank.setModRateHz (rate);
    }
    // The ducker and the dry store have to take the input here, before the filters overwrite the
    // block.
    pushInput (block);
    runFiltersAndDiffuser (block);
    chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
    runTankAndGain (block);
    duckAndMix (block);
}
