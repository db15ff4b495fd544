/*
 * Runs a plate reverb in place on one block, with the stages themselves supplied by the base
 * class. Each block passes through input push, filters and diffuser, tank and gain, then ducking
 * and mixing, and every stage works on what the one before it left.
 */
#include "ReverbEngine.h"

namespace
{
constexpr float top = 0.999999f;

constexpr QxSetting kReverbSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },             // pre-delay
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, top },             // high damping
    { 'd', SettingKind::modulatable, 0.35f, 0, 0.00001f, top },            // decay
    { 'e', SettingKind::modulatable, 0.0f, 0, 0.00001f, top },             // high-pass
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.00001f, top },             // low-pass
    { 'g', SettingKind::modulatable, 0.3f, 0, 0.000001f, 0.9999999f },     // mix
    { 'h', SettingKind::value, 0.0f },                                     // duck amount
    { 'i', SettingKind::value, 0.5f },                                     // duck release
    { 'j', SettingKind::value, 0.5f },                                     // output gain
};
} // namespace

ReverbEngine::ReverbEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : PlateReverbEngineBase (unitId, root, data, kReverbSettings, { 'h', 'i', 'j' }, false)
{
}

void ReverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareReverb (newSpec);
    // The reset follows the base preparation, so processing starts from cleared state at the new
    // spec.
    reset();
}

void ReverbEngine::reset()
{
    resetReverb();
    justReset = true;
}

void ReverbEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // With the power off only the evaluation of the settings is skipped; the four stages below
    // still run on every block.
    if (reverbPowerOn())
        evaluateReverbSettings();
    pushInput (block);
    runFiltersAndDiffuser (block);
    runTankAndGain (block);
    duckAndMix (block);
}
