/*
 * Runs a plate reverb with a tremolo placed before or after the reverb network, in place on one
 * block. pushInput must take the input first, since the later stages overwrite the block, and
 * duckAndMix closes the path. With the power off the settings here are not evaluated, so the
 * tremolo keeps its last rate and depth while the same audio path still runs.
 */
#include "TremverbEngine.h"

#include <cmath>

namespace
{
constexpr float top = 0.999999f;

constexpr QxSetting kTremverbSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },         // pre-delay
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, top },         // high damping
    { 'd', SettingKind::modulatable, 0.35f, 0, 0.00001f, top },        // decay
    { 'e', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },         // high-pass
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.00001f, top },         // low-pass
    { 'g', SettingKind::modulatable, 0.3f, 0, 0.000001f, 0.9999999f }, // mix
    { 'h', SettingKind::modulatable, 0.3f, 0, 0.0f, 1.0f },            // tremolo rate
    { 'i', SettingKind::modulatable, 0.3f, 0, 0.0f, 1.0f },            // tremolo depth
    { 'j', SettingKind::value, 0.0f },                                 // duck amount
    { 'k', SettingKind::value, 0.5f },                                 // duck release
    { 'l', SettingKind::value, 0.5f },                                 // output gain
    { 'm', SettingKind::choice, 0.0f, 2 },                             // position: "Pre", "Post"
};

constexpr int pre = 0;
} // namespace

TremverbEngine::TremverbEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : PlateReverbEngineBase (unitId, root, data, kTremverbSettings, { 'j', 'k', 'l' }, true)
{
    tremolo.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

float TremverbEngine::tremoloRateHz (float r) noexcept
{
    const float x = juce::jlimit (0.0f, 1.0f, r);
    return 0.01f + 19.99f * (std::pow (96.0f, x) - 1.0f) / 95.0f;
}

// The reset comes last because it acts on the reverb and tremolo that the two calls before it
// prepare.
void TremverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareReverb (newSpec);
    tremolo.prepare (newSpec);
    reset();
}

void TremverbEngine::reset()
{
    tremolo.reset();
    resetReverb();
    justReset = true;
}

void TremverbEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (reverbPowerOn())
    {
        evaluateReverbSettings();
        // The rate takes 0.8 of the modulation offset; the panel shows the offset itself.
        const auto& rate = settings.param ('h');
        const float offset = modulationOffset (rate);
        publish (settings.modulationIndex ('h'), offset);
        // The sum is capped at 1 here and held at 0 from below in tremoloRateHz: base 0.9 with
        // offset 0.5 makes 0.9 + 0.4 = 1.3, which becomes 1.
        tremolo.setRateHz (tremoloRateHz (juce::jmin (rate.base + rateModScale * offset, 1.0f)));
        const float depth = evalParam ('i');
        // A depth of 0.3 aims at 0.3^1.5, about 0.16. getNextValue runs once per powered block, so
        // the glide counts blocks, not samples; an extra call would shorten it.
        tremolo.depth.setTargetValue (std::pow (depth, 1.5f));
        tremolo.setWetProportion (juce::jlimit (0.0f, 1.0f, tremolo.depth.getNextValue()));
    }
    pushInput (block);
    // This context refers to the same samples as block, so the tremolo and the reverb stages hand
    // audio on without copying.
    const juce::dsp::ProcessContextReplacing<float> wet (block);
    if (choice ('m') == pre)
    {
        tremolo.process (wet);
        runFiltersAndDiffuser (block);
        runTankAndGain (block);
    }
    else
    {
        runFiltersAndDiffuser (block);
        runTankAndGain (block);
        tremolo.process (wet);
    }
    duckAndMix (block);
}
