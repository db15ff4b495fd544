/*
 * Lowers the signal when it falls under a threshold, and reports the detector level and gain for
 * display. Threshold and depth pass through ramps stepped once per block, while attack and release
 * are converted directly. The mixer is used as a switch, fully wet or fully dry, and the gate runs
 * in both cases. After the audio, each block adds one peak to a history that is sent out at
 * intervals.
 */
#include "GateEngine.h"

#include <cmath>

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kGateSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                            // power
    { 'b', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // threshold
    { 'c', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // depth ("Ratio")
    { 'd', SettingKind::value, 0.03f },                            // attack
    { 'e', SettingKind::value, 0.5f }                              // release
};
} // namespace

GateEngine::GateEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kGateSettings)
{
    mixer.setMixingRule (5);
}

float GateEngine::attackMsFor (float x) noexcept
{
    // The constant is ln 16, so the curve runs from 0.5 to 150 ms; the default 0.03 gives about
    // 1.4 ms.
    return 0.5f + 149.5f * (std::exp (2.7725887f * juce::jlimit (0.0f, 1.0f, x)) - 1.0f) / 15.0f;
}

float GateEngine::releaseMsFor (float x) noexcept
{
    // The constant is ln 1024, giving 1..1000 ms with fine steps at the short end: 0.5 gives about
    // 31 ms.
    return 1.0f + 999.0f * (std::exp (6.9314718f * juce::jlimit (0.0f, 1.0f, x)) - 1.0f) / 1023.0f;
}

void GateEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    publishInterval = juce::jmax (1, (int) (0.07 * spec.sampleRate));
    gate.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void GateEngine::reset()
{
    qx::unit::resetRamp (thresholdRamp, 0.0008, spec.sampleRate);
    qx::unit::resetRamp (depthRamp, 0.0008, spec.sampleRate);
    gate.reset();
    mixer.reset();
    justReset = true;
}

void GateEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        qx::setTargetIfChanged (thresholdRamp, evalParam ('b'));
        qx::setTargetIfChanged (depthRamp, evalParam ('c'));
        const float threshold = thresholdRamp.getNextValue();
        const float depth = depthRamp.getNextValue();

        gate.setThresholdGain (qx::unit::gainFromDb (thresholdDbFor (threshold)));
        // A curve value of 0 has no finite level, so the conversion stops at -200 dB; the outer
        // limit then holds the range at -100 dB or above.
        gate.setRangeDb (juce::jmax (-100.0f, juce::Decibels::gainToDecibels (gate.rangeCurve.processSample (depth), -200.0f)));
        gate.setAttackMs (attackMsFor (value ('d')));
        gate.setReleaseMs (releaseMsFor (value ('e')));
        mixer.setWetMixProportion (1.0f);
        justReset = false;
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    gate.process (context);
    mixer.mixWetSamples (block);
    publishHistory ((int) block.getNumSamples());
}

void GateEngine::publishHistory (int numSamples) noexcept
{
    // Tested before the write so the index stays inside the array; after a wrap the curve starts
    // again from one point.
    if (historySize >= maxHistory)
        historySize = 0;
    history[historySize++] = (double) gate.getDetectorPeak();

    publishCountdown -= numSamples;
    if (publishCountdown > 0)
        return;
    // Adding the interval instead of assigning it carries the overshoot on. With an interval of
    // 3087 and blocks of 512, a countdown of 15 falls to -497 and restarts at 2590, so the average
    // spacing stays right.
    publishCountdown += publishInterval;
    master.dispCurves.write (unitId, history.data(), (int) historySize);
    publish (50, 1.0f - gate.getLastGain());
}
