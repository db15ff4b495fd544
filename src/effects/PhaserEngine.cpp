/*
 * Sets up a phaser core from the unit's settings once per block and lets it process the audio in
 * place. The base class holds the core, the rate table and the tempo sync.
 */
#include "PhaserEngine.h"

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kPhaserSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::choice, 0.0f, 2 },     // LFO shape
    { 'c', SettingKind::modulatable, 0.4f },   // rate
    { 'd', SettingKind::modulatable, 0.481f }, // centre
    { 'e', SettingKind::modulatable, 0.5f },   // depth
    { 'f', SettingKind::modulatable, 0.4f },   // feedback
    { 'g', SettingKind::modulatable, 0.1f },   // stereo
    { 'h', SettingKind::modulatable, 1.0f },   // mix
    { 'i', SettingKind::choice, 0.0f, 5 },     // stages: 4, 6, 8, 10, 12
    { 'j', SettingKind::toggle, 0.0f },        // tempo sync
};
} // namespace

PhaserEngine::PhaserEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kPhaserSettings)
{
    // Spans 0.05 to 20 Hz: the default position 0.4 gives 64^0.4 = 5.28, so 4.28 / 63 x 19.95 +
    // 0.05 = about 1.4 Hz.
    qx::modcurves::initRateTable (rateTable, 19.95f, 0.05f);
}

void PhaserEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        core.setShape (choice ('b'));
        // Choices 0 to 4 become even stage counts, so choice 3 gives 2 x 3 + 4 = 10.
        core.setStages (2 * juce::jlimit (0, 4, choice ('i')) + 4);

        setLfoRate ('c', 'j', 1.0f);
        core.update();

        core.setCentre (evalParam ('d'));
        core.setDepth (evalParam ('e'));
        core.update();
        core.setFeedback (evalParam ('f'));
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
    // Runs with the power off too, since the core's own mixer makes the glide to dry.
    core.process (context);
}
