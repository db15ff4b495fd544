/*
 * Compresses the block in place, applies output gain with optional makeup, blends the result with
 * the dry signal and publishes a level history for the display. updateCompressor() moves each
 * control by at most one smoother step per block, so glides are counted in blocks. It has to run
 * before the makeup is worked out, which reads the ratio and threshold gain it sets. When
 * beginBlock() returns false the wet share is 0, but the chain and the history go on.
 */
#include "CompEngine.h"

#include "core/MasterData.h"

namespace
{
constexpr QxSetting kCompSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                               // power
    { 'b', SettingKind::modulatable, 0.8728f, 0, 0.00001f, 0.999999f }, // threshold
    { 'c', SettingKind::modulatable, 0.552f, 0, 0.00001f, 0.999999f },  // ratio
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00000001f, 1.0f },      // output
    { 'e', SettingKind::modulatable, 1.0f, 0, 0.0f, 1.0f },             // mix
    { 'f', SettingKind::value, 0.15f },                                 // attack
    { 'g', SettingKind::value, 0.43f },                                 // release
    { 'h', SettingKind::toggle, 0.0f }                                  // automatic makeup
};

// Gives attack and release the range that the settings table sets for threshold and ratio.
float controlValue (float v) noexcept { return juce::jlimit (0.00001f, 0.999999f, v); }
} // namespace

CompEngine::CompEngine (int unitId, juce::ValueTree& root, MasterData& data) : QxFxEngineBase (unitId, root, data, kCompSettings)
{
    chain.get<outputStage>().setGainLinear (0.0f);
    chain.get<outputStage>().setRampDurationSeconds (0.0);
    mixer.setMixingRule (5);
}

void CompEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    // At 48000 Hz this is 3360 samples between two display updates.
    publishInterval = juce::jmax (1, (int) (0.07 * spec.sampleRate));
    chain.prepare (spec);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    reset();
}

void CompEngine::reset()
{
    chain.reset();
    mixer.reset();
}

void CompEngine::updateCompressor() noexcept
{
    auto& comp = chain.get<compressorStage>();

    bool thresholdChanged = false;
    qx::setTargetIfChanged (comp.thresholdControl, evalParam ('b'));
    const bool thresholdMoving = comp.thresholdControl.isSmoothing();
    if (thresholdMoving)
        comp.thresholdControl.getNextValue();
    // needsThresholdUpdate forces a recompute even when the control is at rest.
    if (thresholdMoving || comp.needsThresholdUpdate)
    {
        comp.setThresholdGain (qx::unit::gainFromDb (thresholdDbFor (comp.thresholdControl.getCurrentValue())));
        comp.needsThresholdUpdate = false;
        thresholdChanged = true;
    }

    qx::setTargetIfChanged (comp.ratioControl, evalParam ('c'));
    const bool ratioMoving = comp.ratioControl.isSmoothing();
    // The ratio is set again after a threshold change too, so the threshold has to be handled
    // first.
    if (ratioMoving || thresholdChanged)
    {
        if (ratioMoving)
            comp.ratioControl.getNextValue();
        comp.setRatio (comp.ratioFor (comp.ratioControl.getCurrentValue()));
    }

    qx::setTargetIfChanged (comp.attackControl, controlValue (value ('f')));
    if (comp.attackControl.isSmoothing())
        comp.setAttackMs (comp.attackMsFor (comp.attackControl.getNextValue()));

    qx::setTargetIfChanged (comp.releaseControl, controlValue (value ('g')));
    if (comp.releaseControl.isSmoothing())
        comp.setReleaseMs (comp.releaseMsFor (comp.releaseControl.getNextValue()));
}

void CompEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (beginBlock())
    {
        updateCompressor();
        mixer.setWetMixProportion (qx::unit::wetProportion (evalParam ('e')));

        const auto& comp = chain.get<compressorStage>();
        float makeup = 1.0f;
        if (isOn ('h'))
        {
            const float r = juce::jmax (comp.getRatio(), 1.0f);
            // With ratio 4 and threshold gain 0.1 this is 0.75 x 10 x 0.5 = 3.75. Ratio 1 gives 0,
            // which the lower limit raises to 1, so the makeup never attenuates.
            makeup = juce::jlimit (1.0f, 100.0f, (1.0f - 1.0f / r) * (1.0f / comp.getThresholdGain()) * 0.5f);
        }
        const float output = evalParam ('d');
        chain.get<outputStage>().setGainLinear (qx::unit::gainFromDb (24.0f * output - 12.0f) * makeup);
    }
    else
    {
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    chain.process (context);
    mixer.mixWetSamples (block);
    publishHistory ((int) block.getNumSamples());
}

void CompEngine::publishHistory (int numSamples) noexcept
{
    const auto& comp = chain.get<compressorStage>();
    // Once full, the buffer starts over at index 0; historySize is both the next write position
    // and the number of entries sent.
    if (historySize >= maxHistory)
        historySize = 0;
    history[historySize++] = (double) (comp.getDetectorPeak() * 0.65f);

    publishCountdown -= numSamples;
    if (publishCountdown > 0)
        return;
    // Adding the interval instead of assigning it carries the overshoot over: with 100 left and an
    // interval of 3360, a 512-sample block gives -412 and then 2948.
    publishCountdown += publishInterval;
    master.dispCurves.write (unitId, history.data(), (int) historySize);
    // A gain of 1 publishes 0, a gain of 0.7 publishes 0.3.
    publish (50, 1.0f - comp.getLargestGain());
}
