/*
 * Runs drive, clipper, output gain and tone filters over the block in place and leaves the blend
 * with the dry signal to DelayedDryBlend. Gains, curve and filter settings are updated once per
 * block while the power toggle is on. When it is off the wet amount is 0, and the gains and curve
 * stay as they were last set.
 */
#include "ClipEngine.h"

namespace
{
constexpr QxSetting kClipSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                     // power
    { 'b', SettingKind::choice, 0.0f, 4 },                  // curve: hard, algebraic, cubic, sine
    { 'c', SettingKind::modulatable, 0.0f, 0, 0.00001f, 1.0f }, // drive
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f }, // output
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },     // mix
    { 'f', SettingKind::value, 0.0f },                      // high-pass setting
    { 'g', SettingKind::value, 1.0f }                       // low-pass setting
};
} // namespace

ClipEngine::ClipEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kClipSettings)
{
    // Both gains start at zero, so the wet path is silent until a block with power on sets them.
    chain.get<driveStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<driveStage>().setRampDurationSeconds (0.0);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
}

void ClipEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    tone.prepare (spec);
    blend.prepare (spec, dryBlk, getNumLatency());
    reset();
}

void ClipEngine::reset()
{
    chain.reset();
    tone.reset (spec.sampleRate);
    blend.reset();
}

void ClipEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    float wet = 0.0f;
    if (isOn ('a'))
    {
        tone.update (value ('f'), value ('g'), sharedTable->hz20To1500, sharedTable->hz100To21000);
        chain.get<clipStage>().setCurve (choice ('b'));

        using namespace qx::unit;
        const float drive = withOffsetAgain (evalParam ('c'), modulationOffset (settings.param ('c')));
        const float output = withOffsetAgain (evalParam ('d'), modulationOffset (settings.param ('d')));
        // Full drive adds 12 dB; a drive of 0.5 adds 6 dB, about a factor of 2.
        chain.get<driveStage>().setGainLinear (gainFromDb (12.0f * drive));
        chain.get<outputStage>().setGainLinear (gainFromDb (24.0f * output - 12.0f));
        wet = wetProportion (evalParam ('e'));
    }
    // The wet path is passed as a callback because it overwrites the block that also holds the dry
    // samples.
    blend.process (block, wet, [&]
    {
        chain.process (context);
        tone.process (context);
    });
}
