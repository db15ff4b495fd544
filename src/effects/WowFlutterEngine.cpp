/*
 * Turns four normalised controls into two oscillator rates in Hz and two depths once per block,
 * then lets the delay-line core render the block in place. The rate curves are tabulated at
 * construction, so the audio path only looks them up.
 */
#include "WowFlutterEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting rows[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { WowFlutterEngine::wowSpeed, SettingKind::modulatable, 0.3f, 0, 0.00001f, 1.0f },     // 0.3..6 Hz
    { WowFlutterEngine::wowDepth, SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },
    { WowFlutterEngine::flutterSpeed, SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f }, // 7..80 Hz
    { WowFlutterEngine::flutterDepth, SettingKind::modulatable, 0.1f, 0, 0.00001f, 1.0f }  // squared
};
} // namespace

WowFlutterEngine::WowFlutterEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, rows)
{
    // Exponential in x but exact at both ends: 0 gives 0.3 Hz, 1 gives 6 Hz, and 0.5 gives 7 / 63
    // * 5.7 + 0.3, about 0.93 Hz.
    wowRateTable.initialise ([] (float x) { return (std::pow (64.0f, x) - 1.0f) / 63.0f * 5.7f + 0.3f; }, 0.0f, 1.0f, 128);
    flutterRateTable.initialise ([] (float x) { return (std::pow (64.0f, x) - 1.0f) / 63.0f * 73.0f + 7.0f; }, 0.0f, 1.0f, 128);
}

void WowFlutterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    core.prepare ({ newSpec.sampleRate, newSpec.maximumBlockSize, 2 });
    reset();
}

void WowFlutterEngine::reset()
{
    core.reset();
    justReset = true;
}

void WowFlutterEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (beginBlock())
    {
        const float wowHz = wowRateTable.processSample (evalParam (wowSpeed));
        const float wow = evalParam (wowDepth);
        const float flutterHz = flutterRateTable.processSample (evalParam (flutterSpeed));
        const float flutter = evalParam (flutterDepth);
        core.setRate (wowHz, flutterHz);
        // Squaring gives finer control near zero: the default 0.1 becomes a depth of 0.01.
        core.setDepth (wow, flutter * flutter);
        justReset = false;
    }
    else
    {
        // Only the depths change here; the rates stay as last set.
        core.setDepth (0.0f, 0.0f);
    }
    core.process (context);
    publish (50, core.getLastWowPhase());
}
