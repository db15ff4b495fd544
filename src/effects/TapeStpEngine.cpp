/*
 * Imitates a braking tape by writing the input to a delay line and reading it back at a growing
 * delay. process checks the trigger once per block: a press calls startStop, which fixes the stop
 * time and starts the ramp, and a release turns the mixer back to dry. The ramp, shaped into a
 * curve for the block, drives the read delay, the fade and, through one Glide per channel, the
 * low-pass cutoff. prepare must come first, since it sizes the line and the curve buffer.
 */
#include "TapeStpEngine.h"

#include <cmath>

#include "core/MasterData.h"
#include "dsp/QxPade.h"
#include "platform/QxMath.h"

namespace
{
constexpr QxSetting rows[] = {
    { 'a', SettingKind::toggle, 1.0f },
    { TapeStpEngine::sync, SettingKind::toggle, 0.0f },
    { TapeStpEngine::time, SettingKind::modulatable, 0.5f, 0, 0.00001f, 0.999999f }, // stop time
    { TapeStpEngine::trigger, SettingKind::trigger, 0.0f, 0, 0.0f, 1.0f }            // held at 0.5 or more
};

/** Synced stop times from a 1/64 note (index 2) to one 4/4 bar, in seconds at one beat per minute. */
constexpr float noteFactors[18] = { 1.875f, 2.49995995f, 3.75f, 4.99997997f, 7.5f, 9.99999619f, 15.0f, 19.999979f, 30.0f,
                                    39.999958f, 45.0f, 60.0f, 75.0f, 79.9999847f, 90.0f, 120.0f, 180.0f, 240.0f };

constexpr float longestStopLimit = 5.0f;
constexpr int glideSteps = 4000;

// Twelve beats last 720 / bpm seconds: 180 bpm gives 4 s, while 120 bpm gives 6 s and is cut to 5
// s.
float limitForTempo (float bpm) noexcept { return juce::jlimit (2.0f, longestStopLimit, 720.0f / bpm); }
} // namespace

// A changed input restarts the glide, so while the curve keeps moving, each sample covers only
// 1/4000 of the remaining gap: from 0 toward 0.4 the first step is 0.0001. steps begins at 0,
// which forces a restart on the first call.
float TapeStpEngine::Glide::next (float w) noexcept
{
    if (! qx::approxEqual (w, target) || steps != glideSteps)
    {
        target = w;
        steps = glideSteps;
        countdown = glideSteps;
        step = (w - current) / (float) glideSteps;
    }
    if (countdown > 0)
    {
        --countdown;
        current = countdown == 0 ? target : current + step;
    }
    else
    {
        current = target;
    }
    return current;
}

// With numSteps = 4, next() returns 0.25, 0.5, 0.75 and 1. Fewer than one step jumps straight to
// 1, which also avoids a division by zero.
void TapeStpEngine::StopRamp::start (int numSteps) noexcept
{
    current = 0.0f;
    target = 1.0f;
    if (numSteps < 1)
    {
        current = target;
        countdown = 0;
        return;
    }
    countdown = numSteps;
    step = 1.0f / (float) numSteps;
}

float TapeStpEngine::StopRamp::next() noexcept
{
    if (countdown > 0)
    {
        --countdown;
        current = countdown == 0 ? target : current + step;
    }
    return countdown > 0 ? current : target;
}

TapeStpEngine::TapeStpEngine (int id, juce::ValueTree& root, MasterData& data)
    : QxFxEngineBase (id, root, data, rows)
{
    for (auto& f : filters)
    {
        f.setType (QxOnePoleTpt::Type::lowpass);
        f.setCutoffFrequency (1000.0f);
    }
    triggerMixer.setMixingRule (1); // balanced
    triggerMixer.setWetMixProportion (0.0f);
    triggerMixer.update();
    timeCurve.initialise ([] (float x) { return qx::pade::exp20Curve (x) * 3.995f + 0.005f; }, 0.0f, 1.0f, 128);
    cutoffTable.initialise ([] (float x) { return 20000.0f - 20000.0f * x; }, 0.0f, 1.0f, 128);
}

float TapeStpEngine::tempoBpm() const noexcept { return qx::sanitiseBpm ((double) master.bpm.load()); }

void TapeStpEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    sampleRate = (float) spec.sampleRate;

    triggerMixer.prepare (spec);
    triggerMixer.setDryStorage (dryBlk);
    for (auto& f : filters)
        f.prepare (spec.sampleRate);

    // Room for the longest stop at any tempo, so a tempo change never needs a new line.
    const int lineMax = (int) (longestStopLimit * sampleRate + 512.0f);
    if (tape.getMaximumDelayInSamples() != lineMax)
        tape.setMaximumDelayInSamples (lineMax);

    stopCurve = juce::dsp::AudioBlock<float> (curveMemory, 1, (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize), 16);
    stopCurve.clear();

    tempoAtAllocation = tempoBpm();
    stopTimeLimit = limitForTempo (tempoAtAllocation);
    reset();
}

void TapeStpEngine::reset()
{
    const float bpm = tempoBpm();
    if (! qx::approxEqual (bpm, tempoAtAllocation))
    {
        tempoAtAllocation = bpm;
        stopTimeLimit = limitForTempo (bpm);
    }
    tape.reset();
    for (auto& f : filters)
        f.reset();
    triggerMixer.reset();
    triggerMixer.setWetMixProportion (0.0f);
    triggerMixer.update();
    stopRamp.snap();
    justReset = true;
}

void TapeStpEngine::startStop() noexcept
{
    const float v = evalParam (time);
    // For v = 0.5 the index is 7 + 2 = 9, so at 120 bpm the stop lasts 40 / 120, about 0.33 s. The
    // offset of 2 means the first two table entries are not reached.
    if (isOn (sync))
        stopTime = juce::jlimit (0.005f, stopTimeLimit, noteFactors[juce::jlimit (2, 17, (int) (15.5f * v) + 2)] / tempoBpm());
    else
        stopTime = timeCurve.processSample (v);

    stopping = true;
    stopRamp.start ((int) std::floor (stopTime * sampleRate));
    stopExponent = 2.0f;
    for (auto& g : glides)
        g.target = -1.0f; // no stop-curve value: both restart on their next sample
    triggerMixer.setWetMixProportion (1.0f);
    triggerMixer.update();
    for (auto& f : filters)
        f.setCutoffFrequency (20000.0f);
}

void TapeStpEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    const int n = (int) juce::jmin (block.getNumSamples(), stopCurve.getNumSamples());
    if (n <= 0)
        return;

    if (isOn ('a'))
    {
        triggerHeld = evalParam (trigger) >= 0.5f;
        // stopping latches the press, so a trigger held over many blocks starts one stop only. A
        // release ends the stop even if the ramp has not finished.
        if (triggerHeld && ! stopping)
        {
            startStop();
        }
        else
        {
            if (stopping && ! triggerHeld)
            {
                stopping = false;
                triggerMixer.setWetMixProportion (0.0f);
                triggerMixer.update();
            }
            // The result is dropped; with startStop making the same call, time is evaluated once
            // in each powered block on either path.
            evalParam (time);
        }
        justReset = false;
    }
    else
    {
        triggerMixer.setWetMixProportion (0.0f);
        triggerMixer.update();
    }

    // The dry copy has to be taken here, because the loop below overwrites the block in place.
    triggerMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (block));

    auto* w = stopCurve.getChannelPointer (0);
    // The ramp advances once per sample, ahead of the channel loop, so both channels follow the
    // same curve.
    for (int k = 0; k < n; ++k)
    {
        const float r = stopRamp.next();
        w[k] = stopExponent == 2.0f ? r * r : std::pow (r, stopExponent);
    }

    // With exponent 2 the delay is 0.5 * T * r * r, whose slope is r, so playback speed falls
    // linearly as 1 - r. For T = 1 s at 48 kHz, halfway gives 24000 * 0.25 = 6000 samples of delay
    // at half speed. The delay ends at T / 2, so reading never reaches back past the start of the
    // stop.
    const float delayScale = 0.5f * stopTime * sampleRate;
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) 2);
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* x = block.getChannelPointer (ch);
        auto& glide = glides[ch];
        auto& filter = filters[ch];
        for (int k = 0; k < n; ++k)
        {
            const float wk = w[k];
            const float closed = glide.next (wk);
            if ((k & 31) == 0)
                filter.setCutoffFrequency (cutoffTable.processSample (closed));
            // The gain is 1 up to a curve value of 0.9, about 0.5 at 0.95 and exactly 0 at 1,
            // since the divisor equals 1 - 0.9f in float. It scales the recorded input as well as
            // the output.
            const float g = wk <= 0.9f ? 1.0f : 1.0f - (wk - 0.9f) / 0.100000024f;
            tape.pushSample ((int) ch, x[k] * g);
            const float y = tape.read ((int) ch, delayScale * wk);
            x[k] = g * filter.processSample (0, y);
        }
        filter.snapToZero();
    }

    triggerMixer.mixWetSamples (block);
}
