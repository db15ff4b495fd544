/*
 * Adds a pitch-drift stage to the shared delay: process sets the stage's rates and depths, runs
 * the base class's loop with PlainTaps, then passes the result through the stage before
 * finishBlock. The constructor extends the common delay settings with four rows and fills the two
 * rate tables, so no power function runs per block.
 */
#include "TapeDlEngine.h"

#include <cmath>

namespace
{
constexpr QxSetting ownRows[] = {
    { TapeDlEngine::wowSpeed, SettingKind::modulatable, 0.3f, 0, 0.00001f, 1.0f },     // 0.3..6 Hz
    { TapeDlEngine::wowDepth, SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f },
    { TapeDlEngine::flutterSpeed, SettingKind::modulatable, 0.5f, 0, 0.00001f, 1.0f }, // 7..80 Hz
    { TapeDlEngine::flutterDepth, SettingKind::modulatable, 0.1f, 0, 0.00001f, 1.0f }  // passed squared
};
constexpr auto allRows = DelayDataBase::withRows (ownRows);
} // namespace

TapeDlEngine::TapeDlEngine (int id, juce::ValueTree& root, MasterData& data)
    : DlEngineBase (id, root, data, DelayDataBase::tableOf (allRows))
{
    // Both curves rise exponentially, giving slow rates the finer control: at x = 0.5, (8 - 1) /
    // 63 = 0.111, so wow runs at about 0.93 Hz and flutter at about 15.1 Hz.
    wowRateTable.initialise ([] (float x) { return (std::pow (64.0f, x) - 1.0f) / 63.0f * 5.7f + 0.3f; }, 0.0f, 1.0f, 128);
    flutterRateTable.initialise ([] (float x) { return (std::pow (64.0f, x) - 1.0f) / 63.0f * 73.0f + 7.0f; }, 0.0f, 1.0f, 128);
}

void TapeDlEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    prepareGlobalStuff (newSpec);
    wowFlutter.prepare ({ newSpec.sampleRate, newSpec.maximumBlockSize, 2 });
    mixer.setDryStorage (dryBlk);
    reset();
}

void TapeDlEngine::reset()
{
    resetGlobalStuff();
    wowFlutter.reset();
    justReset = true;
}

void TapeDlEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();

    // The tape stage follows its parameters also while the unit is off.
    const float wowHz = wowRateTable.processSample (evalParam (wowSpeed));
    const float wow = evalParam (wowDepth);
    const float flutterHz = flutterRateTable.processSample (evalParam (flutterSpeed));
    const float flutter = evalParam (flutterDepth);
    wowFlutter.setRate (wowHz, flutterHz);
    // Squaring gives fine control of small flutter depths: the default 0.1 arrives as 0.01.
    wowFlutter.setDepth (wow, flutter * flutter);

    preProcess (context);
    const float fb = beginDelayLoop ((int) block.getNumSamples());
    PlainTaps taps;
    runDelayLoop (block, fb, taps);
    wowFlutter.process (context);
    finishBlock (context);
    publish (50, wowFlutter.getLastWowPhase()); // the panel's wow/flutter display rides this phase
}
