#include "BbpFlangerEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kBbpFlangerSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },    // waveform
    { 'c', SettingKind::modulatable, 0.25f }, // rate
    { 'd', SettingKind::modulatable, 0.5f },  // depth
    { 'e', SettingKind::modulatable, 0.7f },  // feedback
    { 'f', SettingKind::modulatable, 0.0f },  // stereo
    { 'g', SettingKind::modulatable, 0.2f },  // output gain
    { 'h', SettingKind::modulatable, 0.5f },  // mix
    { 'i', SettingKind::value, 0.0f },        // high-pass
    { 'j', SettingKind::value, 0.9f },        // low-pass
    { 'k', SettingKind::toggle, 0.0f },       // tempo sync
};
} // namespace

BbpFlangerEngine::BbpFlangerEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (unitId, root, data, kBbpFlangerSettings)
{
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void BbpFlangerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    core.prepare (newSpec);
    reset();
}

void BbpFlangerEngine::reset()
{
    core.reset();
    justReset = true;
}

void BbpFlangerEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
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
        core.setRateHz (synced ? tempoSync.syncedRateHz (rate, offset, rateModScale, lfo, master)
                               : tempoSync.freeRateHz (rate, offset, rateModScale, rateTable));
        lfo.sync = synced;
        core.update();

        core.setDepth (evalParam ('d') * 0.95f + 0.05f);
        core.update();
        core.setFeedback (core.getFeedbackTable().processSample (evalParam ('e')));
        core.update();
        core.setStereoOffsetTarget (evalParam ('f') * 0.5f);
        core.setOutputGain (qx::modcurves::gainFromControl (evalParam ('g')));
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
