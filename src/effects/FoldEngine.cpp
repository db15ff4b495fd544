/*
 * Folds the signal, sets its level, filters it and blends it with a delayed dry copy. Settings are
 * read once per block, and the folding, gain and filtering are passed to the blend as one
 * callable. Power is tested directly, without beginBlock, and decides whether the wet share leaves
 * 0.
 */
#include "FoldEngine.h"

namespace
{
constexpr QxSetting kFoldSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                         // power
    { 'b', SettingKind::modulatable, 0.0f, 0, 0.00001f, 1.0f }, // drive
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f }, // output
    { 'd', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },     // mix
    { 'e', SettingKind::value, 0.0f },                          // high-pass setting
    { 'f', SettingKind::value, 1.0f }                           // low-pass setting
};
} // namespace

FoldEngine::FoldEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kFoldSettings)
{
    // The stage starts silent and takes its first real gain when process finds the unit switched
    // on.
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
}

void FoldEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    tone.prepare (spec);
    // The chain is prepared before this line because the latency passed here is asked of the
    // folder inside it.
    blend.prepare (spec, dryBlk, getNumLatency());
    reset();
}

void FoldEngine::reset()
{
    chain.reset();
    blend.reset();
    tone.reset (spec.sampleRate);
}

void FoldEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    float wet = 0.0f;
    if (isOn ('a'))
    {
        tone.update (value ('e'), value ('f'), sharedTable->hz20To1000, sharedTable->hz500To21000);

        using namespace qx::unit;
        auto& folder = chain.get<folderStage>();
        const float drive = evalParam ('b');
        folder.setFoldAmount (folder.foldAmountFor (drive));
        publish (50, drive);
        const float output = withOffsetAgain (evalParam ('c'), modulationOffset (settings.param ('c')));
        // Maps 0..1 to -12..+12 dB in a straight line, so 0.5 is unity gain and 0.75 is +6 dB.
        chain.get<outputStage>().setGainLinear (gainFromDb (24.0f * output - 12.0f));
        wet = wetProportion (evalParam ('d'));
    }
    blend.process (block, wet, [&]
    {
        chain.process (context);
        tone.process (context);
    });
}
