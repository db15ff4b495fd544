/*
 * Turns stored settings into parameters for a tremolo and auto-pan core, then runs it on the block
 * in place. While beginBlock returns true, process sends the core its settings and publishes
 * unmodulated bases for display. While it returns false, just the wet proportion is refreshed,
 * from the depth curve's zero point, and the core still processes the block.
 */
#include "TrePanEngine.h"

#include <cmath>

#include "ModUnitCurves.h"

namespace
{
constexpr QxSetting kTrePanSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { 'b', SettingKind::toggle, 1.0f },      // tempo sync
    { 'c', SettingKind::modulatable, 0.5f }, // rate
    { 'd', SettingKind::modulatable, 1.0f }, // depth
    { 'e', SettingKind::modulatable, 0.0f }, // shape
    { 'f', SettingKind::modulatable, 0.0f }, // start phase
    { 'g', SettingKind::modulatable, 0.0f }, // left/right offset
    { 'h', SettingKind::modulatable, 0.5f }, // gain
    { 'i', SettingKind::choice, 0.0f, 4 },   // wave
};

enum DisplayKey
{
    alive = 50,
    wave = 51,
    offsetBase = 52,
    startBase = 53,
    shapeBase = 54,
    depthBase = 55
};
} // namespace

TrePanEngine::TrePanEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : ModEngineBase (unitId, root, data, kTrePanSettings)
{
}

// A u of 0 gives 0.05 Hz and 1 gives 20 Hz; 0.5 gives 96^0.5 = 9.80, so 8.80 / 95 x 19.95 + 0.05,
// about 1.90 Hz. Nothing is clamped here, so process holds u to 0..1 first.
float TrePanEngine::freeRateHz (float u) noexcept
{
    return (std::exp (u * std::log (96.0f)) - 1.0f) / 95.0f * 19.95f + 0.05f;
}

void TrePanEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        const int waveIndex = juce::jlimit (0, 3, choice ('i'));
        core.setWaveIndex (waveIndex);
        publish (wave, (float) waveIndex);

        const bool synced = isOn ('b');
        const auto& rate = settings.param ('c');
        // Base and offset stay apart because syncedRateHz takes them separately; the free branch
        // adds and clamps them, so 0.9 + 0.3 becomes 1.
        const float offset = modulationOffset (rate);
        publish (settings.modulationIndex ('c'), offset);
        auto& lfo = core.getLfo();
        float hz;
        if (synced)
        {
            hz = tempoSync.syncedRateHz (rate, offset, 1.0f, lfo, master);
        }
        else
        {
            hz = freeRateHz (juce::jlimit (0.0f, 1.0f, rate.base + offset));
            tempoSync.noteRate (hz);
        }
        core.setRateHz (hz);
        lfo.sync = synced;

        publish (depthBase, settings.param ('d').base);
        core.setWetProportion (juce::jlimit (0.0f, 1.0f, core.getDepthTable().processSample (evalParam ('d'))));
        publish (shapeBase, settings.param ('e').base);
        core.setShape (evalParam ('e'));
        publish (startBase, settings.param ('f').base);
        const float start = evalParam ('f');
        // The initial -1 lies outside the phase range, so the first powered block sets the phase.
        // The value is remembered before the cap, so a steady 1, sent as 0.9999, is not sent again
        // on later blocks.
        if (start != lastStartPhase)
        {
            lastStartPhase = start;
            core.setStartPhase (juce::jmin (start, 0.9999f));
        }
        publish (offsetBase, settings.param ('g').base);
        core.setLeftRightOffset (evalParam ('g'));
        core.setOutputGain (qx::modcurves::gainFromControl (evalParam ('h')));
        justReset = false;
    }
    else
    {
        core.setWetProportion (core.getDepthTable().processSample (0.0f));
    }
    core.process (context);
    publish (alive, 1.0f);
}
