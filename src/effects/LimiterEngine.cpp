/*
 * Runs an input gain and a look-ahead limiter as one chain, in place, with a mixer that picks
 * either the chain's output or a dry copy delayed to match. Settings are read once per block and
 * passed on only when they have moved. The chain also runs while the power is off, so the limiter
 * goes on receiving the current input.
 */
#include "LimiterEngine.h"

#include "engine/FxTypes.h"

namespace
{
constexpr QxSetting kLimiterSettings[] = {
    { 'a', SettingKind::toggle, 1.0f },                             // power
    { 'b', SettingKind::modulatable, 0.84f, 0, 0.00001f, 0.999999f }, // threshold
    { 'c', SettingKind::modulatable, 0.7f, 0, 0.0f, 1.0f },           // input gain
    { 'd', SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }   // release
};

constexpr float lookAheadSeconds = qx::fx::limiterLookAheadSeconds;
} // namespace

LimiterEngine::LimiterEngine (int unitId, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (unitId, root, data, kLimiterSettings)
{
    // The gain starts at zero without a ramp. The first block with the power on sets the real one,
    // because lastInputGain starts as NaN and NaN compares unequal to everything.
    chain.get<inputStage>().setGainLinear (0.0f);
    chain.get<inputStage>().setRampDurationSeconds (0.0);
    mixer.setMixingRule (5);
    // A starting value only; prepare replaces it with the limiter's look-ahead.
    mixer.setWetLatency (128.0f);
}

void LimiterEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    QxFxEngineBase::prepare (newSpec);
    chain.prepare (spec);
    auto& limiter = chain.get<limiterStage>();
    // The cast drops the fraction: 2 ms at 44.1 kHz is 88.2 and becomes 88 samples. This count is
    // also what getNumLatency reports.
    limiter.setLookAhead ((int) (spec.sampleRate * (double) lookAheadSeconds));
    limiter.attackEnvelope.setTc (lookAheadSeconds);
    mixer.prepare (spec);
    mixer.setDryStorage (dryBlk);
    // The dry path lines up with the look-ahead from the start, so the unit's output (dry while
    // off) always has the latency it reports.
    mixer.setWetLatency ((float) juce::jmin (limiter.getLookAhead(), mixer.getMaximumWetLatency() - 1));
    reset();
}

void LimiterEngine::reset()
{
    qx::unit::resetRamp (thresholdRamp, 0.0008, spec.sampleRate);
    qx::unit::resetRamp (releaseRamp, 0.0008, spec.sampleRate);
    mixer.reset();
    justReset = true;
}

void LimiterEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    if (isOn ('a'))
    {
        auto& limiter = chain.get<limiterStage>();
        // Each curve below costs a power or an exponential: worked out only when its input moves.
        qx::setTargetIfChanged (thresholdRamp, evalParam ('b'));
        // The ramp moves one step per block here, not per sample, so its length in time depends on
        // the block size.
        const float threshold = thresholdRamp.getNextValue();
        if (threshold != lastThreshold)
        {
            lastThreshold = threshold;
            // Maps 0..1 to -6..0 dB; the default 0.84 gives -0.96 dB.
            limiter.setThresholdDb (6.0f * threshold - 6.0f);
        }

        qx::setTargetIfChanged (releaseRamp, evalParam ('d'));
        const float release = releaseRamp.getNextValue();
        if (release != lastRelease)
        {
            lastRelease = release;
            // releaseMsFor returns milliseconds and the factor makes seconds: 0.5 gives about
            // 176.6 ms, or 0.1766.
            limiter.releaseEnvelope.setTc (releaseMsFor (release) * 0.001f);
        }

        const float inputGain = evalParam ('c');
        if (inputGain != lastInputGain)
        {
            lastInputGain = inputGain;
            // A control of 0.5 is 0 dB; the default 0.7 gives +4.8 dB.
            chain.get<inputStage>().setGainLinear (qx::unit::gainFromDb (24.0f * inputGain - 12.0f));
        }
        justReset = false;
        mixer.setWetMixProportion (1.0f);
    }
    else
    {
        resetRequested = true;
        mixer.setWetMixProportion (0.0f);
    }
    mixer.update();
    mixer.pushDrySamples (block);
    chain.process (context);
    mixer.mixWetSamples (block);
}
