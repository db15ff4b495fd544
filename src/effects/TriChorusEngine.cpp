/*
 * Passes one block's settings to a three-voice chorus core, which then processes the block in
 * place. The core's update follows the voice depths, the rate, and the stereo and mix pair in
 * turn. When beginBlock returns false, the settings are left unread, fadeOutWet acts instead and
 * the core still runs.
 */
#include "TriChorusEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kTriChorusSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },   // waveform
    { 'c', SettingKind::modulatable, 0.5f }, // left voice depth
    { 'd', SettingKind::modulatable, 0.5f }, // centre voice depth
    { 'e', SettingKind::modulatable, 0.5f }, // right voice depth
    { 'f', SettingKind::modulatable, 0.7f }, // rate
    { 'g', SettingKind::modulatable, 1.0f }, // stereo
    { 'h', SettingKind::modulatable, 1.0f }, // mix
    { 'i', SettingKind::value, 0.0f },       // high-pass
    { 'j', SettingKind::value, 0.8f },       // low-pass
};

// The core numbers the centre voice first, while the settings run left, centre, right: "c" drives
// voice 1, "d" voice 0 and "e" voice 2.
constexpr int centreVoice = 0, leftVoice = 1, rightVoice = 2;
} // namespace

TriChorusEngine::TriChorusEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kTriChorusSettings)
{
    // A span of 2.9 above a floor of 0.1 makes the 0.1..3 Hz range; process looks rates up here.
    qx::modcurves::initRateTable (rateTable, 2.9f, 0.1f);
}

void TriChorusEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        core.setShape (choice ('b'));
        setToneFilters ('i', 'j');
        const float left = evalParam ('c'), centre = evalParam ('d'), right = evalParam ('e');
        core.setVoiceDepth (leftVoice, left);
        core.setVoiceDepth (centreVoice, centre);
        core.setVoiceDepth (rightVoice, right);
        core.update();
        core.setRateHz (rateTable.processSample (evalParam ('f')));
        core.update();
        core.setStereoAmount (evalParam ('g'));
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
