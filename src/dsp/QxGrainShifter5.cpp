/*
 * Shifts pitch by reading a delay line through two taps half a grain apart, each faded by a sine
 * window. A phase shared by all channels sweeps the tap delays; advancePhase moves it, findTaps
 * turns it into delays and window gains, and shiftChannel applies those to one channel. That order
 * must hold for every frame, whether it comes through process or processSample.
 */
#include "QxGrainShifter5.h"

#include <cmath>

QxGrainShifter5::QxGrainShifter5()
{
    window.initialise ([] (float x) { return std::abs (std::sin (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 256);
}

void QxGrainShifter5::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    fs = (float) spec.sampleRate;
    maxGrainDelay = juce::jmax (8000.0f * fs / 44100.0f, 8000.0f);
    line.prepare (spec);
    // The longest grain plus 16 spare samples: at 48000 Hz, 8707 + 16 = 8723.
    const int wanted = (int) maxGrainDelay + 16;
    if (line.getMaximumDelayInSamples() != wanted)
        line.setMaximumDelayInSamples (wanted);
    lineTop = line.getMaximumDelayInSamples();
    timeStep = 1.0f / juce::jmax (fs, 8000.0f);
    for (auto* s : { &grainSize, &shiftRatio })
    {
        // The ramps step only on every fourth sample, so 250 steps last 1000 samples.
        s->reset (250);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
    reset();
}

void QxGrainShifter5::reset()
{
    updateCounter = 0;
    phase = 0.0f;
    increment = 0.0f;
    line.reset();
    for (auto* s : { &grainSize, &shiftRatio })
        s->setCurrentAndTargetValue (s->getTargetValue());
    grainSeconds = grainSecondsFor (grainSize.getCurrentValue());
    // Needs grainSeconds from the line above. At phase 0, tap A is silent at the full grain delay
    // and tap B is at its peak at half of it.
    findTaps (false);
}

void QxGrainShifter5::advancePhase() noexcept
{
    if (updateCounter == 0)
    {
        const float size = grainSize.getNextValue();
        const float shift = shiftRatio.getNextValue();
        grainSeconds = grainSecondsFor (size);
        // Multiplied by the grain length in samples, this shortens the delay by shift samples per
        // sample (from 8000 Hz up), so the taps read at 1 + shift times normal speed: 0 keeps the
        // pitch, 1 raises it an octave, -0.5 lowers it an octave.
        increment = (1.0f / grainSeconds) * shift * timeStep;
        // An infinite or NaN step would spoil the phase for good, so the sweep stands still
        // instead.
        if (! std::isfinite (increment))
            increment = 0.0f;
    }
    phase += increment;
    // Wrap into 0..1 as repeated subtraction or addition of 1 would (1 itself may stay).
    if (phase > 1.0f)
        phase -= std::ceil (phase - 1.0f);
    else if (phase < 0.0f)
        phase -= std::floor (phase);
}

namespace
{
/** fmod (x, 1) without the library call for the phases here (0 .. 1.5, where taking 1 away is
    exact); any other value goes to the library. */
inline float wrapUnit (float x) noexcept
{
    if (x >= 0.0f && x < 2.0f)
        return x >= 1.0f ? x - 1.0f : x;
    return std::fmod (x, 1.0f);
}
} // namespace

void QxGrainShifter5::findTaps (bool limitDelays) noexcept
{
    const float pA = wrapUnit (phase);
    const float pB = wrapUnit (phase + 0.5f);
    taps.windowA = window.processSample (pA);
    taps.windowB = window.processSample (pB);
    const float span = grainSeconds * fs;
    // The delay jumps by a whole span where the phase wraps, but the window is 0 there, which
    // hides the jump while the other tap is at its peak.
    float dA = (1.0f - pA) * span;
    float dB = (1.0f - pB) * span;
    if (limitDelays)
    {
        dA = juce::jmin (dA, maxGrainDelay);
        dB = juce::jmin (dB, maxGrainDelay);
    }
    // This bound holds on both paths and keeps the reads inside the line even when limitDelays is
    // false.
    const float top = (float) lineTop;
    line.split (juce::jlimit (0.0f, top, dA), taps.wholeA, taps.fractionA);
    line.split (juce::jlimit (0.0f, top, dB), taps.wholeB, taps.fractionB);
}

float QxGrainShifter5::shiftChannel (float x, int channel) noexcept
{
    line.pushSample (channel, x);
    const float vA = line.popSampleAt (channel, taps.wholeA, taps.fractionA, false);
    const float vB = line.popSampleAt (channel, taps.wholeB, taps.fractionB, true);
    return taps.windowA * vA + taps.windowB * vB;
}

void QxGrainShifter5::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // Bypass leaves the block untouched and also freezes the line and the phase.
    if (context.isBypassed)
        return;
    const auto numChannels = (int) juce::jmin (block.getNumChannels(), (size_t) spec.numChannels);
    const auto n = block.getNumSamples();
    for (size_t i = 0; i < n; ++i)
    {
        advancePhase();
        findTaps (true);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* x = block.getChannelPointer ((size_t) ch);
            x[i] = shiftChannel (x[i], ch);
        }
        updateCounter = (updateCounter + 1) & 3;
    }
}

float QxGrainShifter5::processSample (float x, unsigned long channel, unsigned long) noexcept
{
    if (channel >= (unsigned long) spec.numChannels)
        return x;
    // Channel 0 must come first in each frame: it moves the phase and sets the taps that the other
    // channels reuse.
    if (channel == 0)
    {
        advancePhase();
        findTaps (false);
        const float y = shiftChannel (x, 0);
        updateCounter = (updateCounter + 1) & 3;
        return y;
    }
    return shiftChannel (x, (int) channel);
}
