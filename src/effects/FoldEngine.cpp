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
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
    chain.get<highPassStage>().setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    chain.get<lowPassStage>().setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    chain.get<highPassStage>().setCutoffFrequency (1000.0f);
    chain.get<lowPassStage>().setCutoffFrequency (1000.0f);
    mixer.setMixingRule (5);
}

void FoldEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    chain.prepare (spec);
    mixer.setWetLatency ((float) getNumLatency());
    reset();
}

void FoldEngine::reset()
{
    chain.reset();
    mixer.reset();
    tone.reset (spec.sampleRate);
}

void FoldEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (isOn ('a'))
    {
        const auto [highPassHz, lowPassHz] = tone.next (value ('e'), value ('f'), sharedTable->hz20To1000, sharedTable->hz500To21000);
        chain.get<highPassStage>().setCutoffFrequency (highPassHz);
        chain.get<lowPassStage>().setCutoffFrequency (lowPassHz);

        using namespace qx::unit;
        auto& folder = chain.get<folderStage>();
        const float drive = evalParam ('b');
        folder.setFoldAmount (0.995f * folder.getDriveCurve().processSample (drive) + 0.025f);
        publish (50, drive);
        const float output = withOffsetAgain (evalParam ('c'), modulationOffset (settings.param ('c')));
        chain.get<outputStage>().setGainLinear (gainFromDb (24.0f * output - 12.0f));
        mixer.setWetMixProportion (wetProportion (evalParam ('d')));
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    chain.process (context);
    mixer.mixWetSamples (block);
}
