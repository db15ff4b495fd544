/*
 * Once per block, translates the unit's settings into the ranges the flanger core is given, then
 * lets the core process the audio. The settings are applied only when beginBlock() returns true;
 * otherwise fadeOutWet() is called and the other settings are left unread.
 */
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
    : ModEngineBase (unitId, root, data, kBbpFlangerSettings)
{
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void BbpFlangerEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        // "b" picks the sweep: 0 the delays ramp down (the comb's notches rise), 1 up.
        core.setShape (choice ('b'));
        core.setDirection (choice ('b'));
        setToneFilters ('i', 'j');

        setLfoRate ('c', 'k', rateModScale);
        core.update();

        // Keeps the depth between 0.05 and 1: control 0.5 gives 0.525.
        core.setDepth (evalParam ('d') * 0.95f + 0.05f);
        core.update();
        core.setFeedback (core.getFeedbackTable().processSample (evalParam ('e')));
        core.update();
        // A full control asks for half a cycle of offset, control 0.5 for a quarter.
        core.setStereoOffsetTarget (evalParam ('f') * 0.5f);
        core.setOutputGain (qx::modcurves::gainFromControl (evalParam ('g')));
        core.setMix (evalParam ('h'));
        core.update();
        justReset = false;
    }
    else
    {
        fadeOutWet();
    }
    // Runs in both cases, so the core goes on receiving the signal while the unit is off.
    core.process (context);
}
