/*
 * Feeds a flanger core with delay, depth, feedback, stereo offset and mix once per block, and with
 * an LFO rate that is free or tempo-synced. The free rate goes through a table filled in the
 * constructor. The core's update is called after each group of settings, and the audio is
 * processed in either branch.
 */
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
    : ModEngineBase (unitId, root, data, kFlangerSettings)
{
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void FlangerEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        core.setShape (choice ('b'));
        setToneFilters ('i', 'j');

        setLfoRate ('c', 'k', 1.0f);
        core.update();

        core.setDelayMs (qx::modcurves::delayTimeMs (evalParam ('d')));
        // Keeps the depth within 0.01..0.99 for a control of 0..1; the default 0.9 becomes 0.892.
        core.setDepth (evalParam ('e') * 0.98f + 0.01f);
        core.update();
        // The control is translated by the core's own table, so the feedback range is defined
        // there.
        core.setFeedback (core.getFeedbackTable().processSample (evalParam ('f')));
        core.update();
        core.setStereoOffsetTarget (evalParam ('g') * 0.5f);
        core.setMix (evalParam ('h'));
        core.update();
        justReset = false;
    }
    else
    {
        fadeOutWet();
    }
    core.process (context);
}
