#include "QxLimiter.h"

#include <cmath>

#include "platform/QxVec.h"

QxLimiter::QxLimiter()
{
    attackEnvelope.setSampleRate (1000.0f);
    attackEnvelope.setTc (0.001f);
    releaseEnvelope.setSampleRate (1000.0f);
    releaseEnvelope.setTc (0.01f);
}

void QxLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackEnvelope.setSampleRate ((float) spec.sampleRate);
    releaseEnvelope.setSampleRate ((float) spec.sampleRate);
    const auto length = (size_t) juce::jmax ((int) spec.maximumBlockSize, delayLength);
    delay = juce::dsp::AudioBlock<float> (delayMemory, juce::jmax ((size_t) 1, (size_t) spec.numChannels), length);
    gainCurve = juce::dsp::AudioBlock<float> (gainMemory, 1, length);
    detector = juce::dsp::AudioBlock<float> (detectorMemory, 2, length);
    resetPending = true;
    reset();
}

void QxLimiter::reset()
{
    if (! resetPending)
        return;
    delay.clear();
    gainCurve.clear();
    detector.clear();
    holdCounter = 0;
    heldPeak = thresholdGain;
    envelope = thresholdGain;
    writeIndex = 0;
    resetPending = false;
}

void QxLimiter::setThresholdDb (float db) noexcept
{
    thresholdDb = db;
    thresholdGain = juce::Decibels::decibelsToGain (db, -100.0f);
}

void QxLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& input = context.getInputBlock();
    auto& output = context.getOutputBlock();
    if (context.usesSeparateInputAndOutputBlocks())
        output.copyFrom (input);
    resetPending = true;

    const size_t n = juce::jmin (output.getNumSamples(), gainCurve.getNumSamples());
    jassert (n == output.getNumSamples());
    const size_t channels = juce::jmin (output.getNumChannels(), delay.getNumChannels());
    auto* level = detector.getChannelPointer (0);
    qx::vec::abs (level, output.getChannelPointer (0), (int) n);
    if (channels >= 2)
    {
        auto* right = detector.getChannelPointer (1);
        qx::vec::abs (right, output.getChannelPointer (1), (int) n);
        qx::vec::max (level, level, right, (int) n);
    }

    const float k = thresholdGain;
    const float attackCoef = attackEnvelope.coefficient, releaseCoef = releaseEnvelope.coefficient;
    const int h = lookAhead;
    constexpr int mask = delayLength - 1;
    float held = heldPeak, e = envelope;
    int counter = holdCounter, w = writeIndex;
    auto* g = gainCurve.getChannelPointer (0);
    for (size_t i = 0; i < n; ++i)
    {
        const float p = juce::jmax (k, level[i]);
        if (++counter >= h || p > held)
        {
            held = p;
            counter = 0;
        }
        // Once a step rounds to nothing (a long release leaves e some hundred float steps above
        // the threshold for good, which would keep a small gain loss), land on the target.
        const float next = held + (e - held) * (held > e ? attackCoef : releaseCoef);
        e = next != e ? next : held;
        float gain = std::abs (e - k) <= 1.0e-7f * k ? 1.0f : k / juce::jmax (e, k);

        const int r = (w - h) & mask;
        float leaving = 0.0f;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* line = delay.getChannelPointer (ch);
            auto& sample = output.getChannelPointer (ch)[i];
            line[w] = sample;
            sample = line[r];
            leaving = juce::jmax (leaving, std::abs (sample));
        }
        w = (w + 1) & mask;
        // The envelope covers 99 % of a jump within the look-ahead; the last percent of a steep
        // jump would pass the ceiling, so the sample leaving the delay is held to it as well.
        if (leaving * gain > k)
            gain = k / leaving;
        g[i] = gain;
    }
    heldPeak = held;
    envelope = std::abs (e) > 1.0e-8f ? e : 0.0f;
    holdCounter = counter;
    writeIndex = w;

    for (size_t ch = 0; ch < channels; ++ch)
        qx::vec::multiply (output.getChannelPointer (ch), g, (int) n);
}
