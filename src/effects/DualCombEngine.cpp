/*
 * Turns the unit's settings into targets for a two-comb core once per block, then lets that core
 * process the block in place. The table gives each setting its key, kind and default, and process
 * reads them back by the same letters, so a changed key must change in both places. The base class
 * decides through beginBlock whether the settings are read at all.
 */
#include "DualCombEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kDualCombSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::toggle, 0.0f },                          // long range, comb 1
    { 'c', SettingKind::toggle, 0.0f },                          // long range, comb 2
    { 'd', SettingKind::toggle, 0.0f },                          // cross feedback
    { 'e', SettingKind::modulatable, 0.3f },                     // delay 1
    { 'f', SettingKind::modulatable, 0.3f },                     // delay 2
    { 'g', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.99999f }, // feedback
    { 'h', SettingKind::modulatable, 0.5f },                     // tone
    { 'i', SettingKind::modulatable, 0.5f },                     // output gain
    { 'j', SettingKind::modulatable, 0.5f },                     // mix
    { 'k', SettingKind::value, 0.0f },                           // high-pass
    { 'l', SettingKind::value, 0.8f },                           // low-pass
};
} // namespace

DualCombEngine::DualCombEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kDualCombSettings)
{
}

void DualCombEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        // The keys themselves are passed here, not values, unlike the calls that follow.
        setToneFilters ('k', 'l');
        const float delay1 = evalParam ('e'), delay2 = evalParam ('f');
        core.setTimePositions (delay1, delay2);
        core.setLongRanges (isOn ('b'), isOn ('c'));
        core.setFeedbackTarget (evalParam ('g'));
        core.setStereoMode (isOn ('d'));
        // Tone: the more "Tone", the less diffusion (0.9 at 0, 0.01 at 1).
        core.setDiffusionTarget (juce::jlimit (0.01f, 0.9f, 1.0f - evalParam ('h')));
        core.setOutputGain (qx::modcurves::gainFromControl (evalParam ('i')));
        core.setWetProportion (evalParam ('j'));
        justReset = false;
    }
    else
    {
        // The core still runs below, with its other targets left as last set, so the wet
        // proportion alone silences the effect here.
        core.setWetProportion (0.0f);
    }
    core.process (context);
}
