/*
 * Maps the settings to the chorus core's units once per block, then runs the core. When
 * beginBlock() returns false these settings are not read; fadeOutWet() is called instead and the
 * core still processes the block.
 */
#include "ChorusEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kChorusSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },         // LFO shape
    { 'c', SettingKind::modulatable, 0.7f },       // rate
    { 'd', SettingKind::modulatable, 0.2f },       // delay
    { 'e', SettingKind::modulatable, 0.4f },       // depth
    { 'f', SettingKind::modulatable, 0.0f },       // feedback
    { 'g', SettingKind::modulatable, 1.0f },       // stereo
    { 'h', SettingKind::modulatable, 1.0f },       // mix
    { 'i', SettingKind::value, 0.0f },             // high-pass
    { 'j', SettingKind::value, 0.8f },             // low-pass
};
} // namespace

ChorusEngine::ChorusEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kChorusSettings)
{
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void ChorusEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        core.setShape (choice ('b'));
        setToneFilters ('i', 'j');
        core.setRateHz (rateTable.processSample (evalParam ('c')));
        core.update();
        core.setDelayMs (qx::modcurves::delayTimeMs (evalParam ('d')));
        // Holds the depth between 0.01 and 0.99, clear of both ends: control 0.4 gives 0.402.
        core.setDepth (evalParam ('e') * 0.98f + 0.01f);
        core.update();
        const float fb = evalParam ('f');
        // Squaring gives finer control at low settings: 0.5 becomes 0.225, 1 becomes 0.9.
        core.setFeedback (fb * fb * 0.9f);
        core.update();
        core.setStereoOffset (evalParam ('g') * 0.5f);
        // Control 0.6 gives a wet proportion of 0.3.
        core.setMix (juce::jlimit (0.0f, 0.5f, evalParam ('h') * 0.5f));
        core.update();
        justReset = false;
    }
    else
    {
        fadeOutWet();
    }
    core.process (context);
}
