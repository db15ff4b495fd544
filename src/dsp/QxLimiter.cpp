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
    delay.prepare (delayLength - 1);
    delay.setDelay (lookAhead);
    gainCurve = juce::dsp::AudioBlock<float> (gainMemory, 1, length);
    detector = juce::dsp::AudioBlock<float> (detectorMemory, 2, length);
    resetPending = true;
    reset();
}

void QxLimiter::reset()
{
    if (! resetPending)
        return;
    delay.reset();
    gainCurve.clear();
    detector.clear();
    holdCounter = 0;
    heldPeak = thresholdGain;
    envelope = thresholdGain;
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
    const size_t channels = juce::jmin (output.getNumChannels(), (size_t) 2);
    if (channels == 0)
        return;
    float* x[2] = { output.getChannelPointer (0), output.getChannelPointer (channels - 1) };

    // The level the detector follows: the larger magnitude of the channels as they come in.
    auto* level = detector.getChannelPointer (0);
    qx::vec::abs (level, x[0], (int) n);
    if (channels >= 2)
    {
        auto* right = detector.getChannelPointer (1);
        qx::vec::abs (right, x[1], (int) n);
        qx::vec::max (level, level, right, (int) n);
    }

    // The look-ahead delay, a block at a time, then the larger magnitude of what leaves it.
    delay.setDelay (lookAhead);
    delay.process (x, x, channels, n);
    auto* leaving = detector.getChannelPointer (1);
    for (size_t i = 0; i < n; ++i)
    {
        float m = juce::jmax (0.0f, std::abs (x[0][i]));
        if (channels >= 2)
            m = juce::jmax (m, std::abs (x[1][i]));
        leaving[i] = m;
    }

    const float k = thresholdGain;
    const int h = lookAhead;
    if (heldPeak == k && envelope == k && n > 0)
    {
        // At rest, with nothing coming in or going out above the threshold, the loop below would
        // keep the hold and the envelope at k and every gain at exactly 1: only the hold's count
        // moves on (wrapping at the look-ahead).
        bool above = false;
        for (size_t i = 0; i < n; ++i)
            above |= ! (level[i] <= k) || ! (leaving[i] <= k);
        if (! above)
        {
            holdCounter = holdCounter < h ? (int) (((size_t) holdCounter + n) % (size_t) h) : (int) ((n - 1) % (size_t) h);
            return;
        }
    }

    // Two passes: the hold and the envelope, a recursion that runs sample by sample, store the
    // envelope in the gain curve; the gains then follow from it independently of one another,
    // several samples at a time.
    const float attackCoef = attackEnvelope.coefficient, releaseCoef = releaseEnvelope.coefficient;
    float held = heldPeak, e = envelope;
    int counter = holdCounter;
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
        float next = held + (e - held) * (held > e ? attackCoef : releaseCoef);
        if (__builtin_expect (next == e, 0))
            next = held;
        e = next;
        g[i] = e;
    }
    heldPeak = held;
    envelope = std::abs (e) > 1.0e-8f ? e : 0.0f;
    holdCounter = counter;

    const float nearK = 1.0e-7f * k;
    for (size_t i = 0; i < n; ++i)
    {
        const float env = g[i];
        // Below the threshold k / max (e, k) is exactly 1.
        const float toK = k / env;
        const float gainAbove = env <= k ? 1.0f : toK;
        const float gain = std::abs (env - k) <= nearK ? 1.0f : gainAbove;
        // The envelope covers 99 % of a jump within the look-ahead; the last percent of a steep
        // jump would pass the ceiling, so the sample leaving the delay is held to it as well.
        const float out = leaving[i];
        const float hold = k / out;
        g[i] = out * gain > k ? hold : gain;
    }

    for (size_t ch = 0; ch < channels; ++ch)
        qx::vec::multiply (x[ch], g, (int) n);
}
