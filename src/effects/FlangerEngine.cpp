#include "FlangerEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kFlangerSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },   // LFO shape
    { 'c', SettingKind::modulatable, 0.2f }, // rate
    { 'd', SettingKind::modulatable, 0.5f }, // delay
    { 'e', SettingKind::modulatable, 0.9f }, // depth
    { 'f', SettingKind::modulatable, 0.7f }, // feedback
    { 'g', SettingKind::modulatable, 0.0f }, // stereo
    { 'h', SettingKind::modulatable, 1.0f }, // mix
    { 'i', SettingKind::value, 0.0f },       // high-pass
    { 'j', SettingKind::value, 0.9f },       // low-pass
    { 'k', SettingKind::toggle, 0.0f },      // tempo sync
};
} // namespace

FlangerEngine::FlangerEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (unitId, root, data, kFlangerSettings)
{
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void FlangerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    core.prepare (newSpec);
    reset();
}

void FlangerEngine::reset()
{
    core.reset();
    justReset = true;
}

void FlangerEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        core.setShape (choice ('b'));
        core.setHighPassHz (SharedTable::lookup (sharedTable->hz20To1000, value ('i')));
        core.setLowPassHz (SharedTable::lookup (sharedTable->hz800To20000, value ('j')));

        const bool synced = isOn ('k');
        const auto& rate = settings.param ('c');
        const float offset = modulationOffset (rate);
        publish (settings.modulationIndex ('c'), offset);
        auto& lfo = core.getLfo();
        core.setRateHz (synced ? tempoSync.syncedRateHz (rate, offset, 1.0f, lfo, master)
                               : tempoSync.freeRateHz (rate, offset, 1.0f, rateTable));
        lfo.sync = synced;
        core.update();

        core.setDelayMs (qx::modcurves::delayTimeMs (evalParam ('d')));
        core.setDepth (evalParam ('e') * 0.98f + 0.01f);
        core.update();
        core.setFeedback (core.getFeedbackTable().processSample (evalParam ('f')));
        core.update();
        core.setStereoOffsetTarget (evalParam ('g') * 0.5f);
        core.setMix (evalParam ('h'));
        core.update();
        justReset = false;
    }
    else
    {
        core.setMix (0.0f);
        core.update();
    }
    core.process (context);
}
