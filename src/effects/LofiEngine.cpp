#include "LofiEngine.h"

#include <cmath>

#include "dsp/QxPadeExp.h"

namespace
{
constexpr QxSetting kLofiSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                         // power
    { 'b', SettingKind::choice, 0.0f, 3 },                      // crusher mode
    { 'c', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // rate
    { 'd', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // bit depth
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.00001f, 1.0f }, // quality
    { 'f', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },     // mix
    { 'g', SettingKind::value, 0.0f },                          // high-pass setting
    { 'h', SettingKind::value, 1.0f }                           // low-pass setting
};
} // namespace

LofiEngine::LofiEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kLofiSettings)
{
    chain.get<crusherStage>().setMode (0);
    chain.get<highPassStage>().setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    chain.get<lowPassStage>().setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    chain.get<highPassStage>().setCutoffFrequency (1000.0f);
    chain.get<lowPassStage>().setCutoffFrequency (1000.0f);
    levelTable.initialise ([] (float x) { return std::pow (2.0f, std::floor (15.5f * x + 1.0f)); }, 0.0f, 1.0f, 128);
    mixer.setMixingRule (5);
}

int LofiEngine::targetRateFor (float v) noexcept
{
    return (int) (100.0f + 44000.0f * qx::padeExpCurve20 (juce::jlimit (0.00001f, 1.0f, v)));
}

float LofiEngine::qualityGainFor (float q, int mode) noexcept
{
    const float floor = mode == 2 ? 0.85f : 0.33f;
    return juce::jmax (0.2f, (1.0f - floor) * std::pow (juce::jmax (q, 0.000001f), 1.5f) + floor);
}

void LofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    chain.prepare (spec);
    reset();
}

void LofiEngine::reset()
{
    chain.reset();
    tone.reset (spec.sampleRate);
}

void LofiEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (isOn ('a'))
    {
        const auto [highPassHz, lowPassHz] = tone.next (value ('g'), value ('h'), sharedTable->hz20To1500, sharedTable->hz100To21000);
        chain.get<highPassStage>().setCutoffFrequency (highPassHz);
        chain.get<lowPassStage>().setCutoffFrequency (lowPassHz);

        const int mode = choice ('b');
        auto& crusher = chain.get<crusherStage>();
        crusher.setMode (mode);

        const int rate = targetRateFor (evalParam ('c'));
        chain.get<rateStage>().setTargetRate (rate);
        publish (51, (float) rate);

        const float bits = evalParam ('d');
        crusher.setBitDepth (bits);
        publish (52, levelTable.processSample (bits));

        const float quality = juce::jlimit (0.00001f, 1.0f, evalParam ('e') + modulationOffset (settings.param ('e')));
        const float k = qualityGainFor (quality, mode);
        crusher.setQuality (k, 1.0f / k);

        mixer.setWetMixProportion (qx::unit::wetProportion (evalParam ('f')));
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    chain.process (context);
    mixer.mixWetSamples (block);
    publish (50, 1.0f);
}
