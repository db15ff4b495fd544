#include "QxLimiter.h"

#include <cmath>

#include "QxFloat4.h"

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
    const int count = (int) n;
    using qx::Float4;

    // The level the detector follows: the larger magnitude of the channels as they come in.
    // (With one channel both pointers name it.)
    auto* level = detector.getChannelPointer (0);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const auto a = Float4::load (x[0] + i).abs(), b = Float4::load (x[1] + i).abs();
        Float4::max (a, b).store (level + i);
    }
    for (; i < count; ++i)
        level[i] = juce::jmax (std::abs (x[0][i]), std::abs (x[1][i]));

    // The look-ahead delay, a block at a time, then the larger magnitude of what leaves it.
    delay.setDelay (lookAhead);
    delay.process (x, x, channels, n);
    auto* leaving = detector.getChannelPointer (1);
    const Float4 zero = Float4::zero();
    for (i = 0; i + 4 <= count; i += 4)
    {
        const auto a = Float4::load (x[0] + i).abs(), b = Float4::load (x[1] + i).abs();
        const auto m = Float4::max (a, zero);
        Float4::max (b, m).store (leaving + i);
    }
    for (; i < count; ++i)
        leaving[i] = juce::jmax (juce::jmax (0.0f, std::abs (x[0][i])), std::abs (x[1][i]));

    const float k = thresholdGain;
    const int h = lookAhead;
    if (heldPeak == k && envelope == k && n > 0)
    {
        // At rest, with nothing coming in or going out above the threshold, the loop below would
        // keep the hold and the envelope at k and every gain at exactly 1: only the hold's count
        // moves on (wrapping at the look-ahead).
        const Float4 kk = Float4::broadcast (k), one = Float4::broadcast (1.0f);
        Float4 above4 = zero;
        for (i = 0; i + 4 <= count; i += 4)
        {
            above4 = Float4::select (Float4::load (level + i) <= kk, above4, one);
            above4 = Float4::select (Float4::load (leaving + i) <= kk, above4, one);
        }
        bool above = above4[0] != 0.0f || above4[1] != 0.0f || above4[2] != 0.0f || above4[3] != 0.0f;
        for (; i < count; ++i)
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
    //
    // The envelope moves toward the held peak by the attack constant while below it and by the
    // release constant while above it, and never crosses it: a step toward the peak shrinks the
    // distance by a factor below 1, so the side it is on, and with it the constant, can change
    // only where the held peak does (once on the peak, either constant keeps it there). The
    // constant is chosen there, off the path from one sample's envelope to the next.
    const float attackCoef = attackEnvelope.coefficient, releaseCoef = releaseEnvelope.coefficient;
    float held = heldPeak, e = envelope;
    float c = held > e ? attackCoef : releaseCoef;
    int counter = holdCounter;
    auto* g = gainCurve.getChannelPointer (0);
    for (i = 0; i < count; ++i)
    {
        const float p = juce::jmax (k, level[i]);
        if (++counter >= h || p > held)
        {
            counter = 0;
            if (p != held)
            {
                held = p;
                c = held > e ? attackCoef : releaseCoef;
            }
        }
        // Once a step rounds to nothing (a long release leaves e some hundred float steps above
        // the threshold for good, which would keep a small gain loss), land on the target.
        float next = held + (e - held) * c;
        if (__builtin_expect (next == e, 0))
            next = held;
        e = next;
        g[i] = e;
    }
    heldPeak = held;
    envelope = std::abs (e) > 1.0e-8f ? e : 0.0f;
    holdCounter = counter;

    // The gains, applied as they are found. Below the threshold k / max (e, k) is exactly 1. The
    // envelope covers 99 % of a jump within the look-ahead; the last percent of a steep jump
    // would pass the ceiling, so the sample leaving the delay is held to it as well.
    const float nearK = 1.0e-7f * k;
    const Float4 kk = Float4::broadcast (k), near4 = Float4::broadcast (nearK), one = Float4::broadcast (1.0f);
    for (i = 0; i + 4 <= count; i += 4)
    {
        const auto env = Float4::load (g + i);
        const auto gainAbove = Float4::select (env <= kk, one, kk / env);
        const auto gain = Float4::select ((env - kk).abs() <= near4, one, gainAbove);
        const auto out = Float4::load (leaving + i);
        const auto total = Float4::select (out * gain > kk, kk / out, gain);
        (Float4::load (x[0] + i) * total).store (x[0] + i);
        if (channels >= 2)
            (Float4::load (x[1] + i) * total).store (x[1] + i);
    }
    for (; i < count; ++i)
    {
        const float env = g[i];
        const float gainAbove = env <= k ? 1.0f : k / env;
        const float gain = std::abs (env - k) <= nearK ? 1.0f : gainAbove;
        const float out = leaving[i];
        const float total = out * gain > k ? k / out : gain;
        x[0][i] *= total;
        if (channels >= 2)
            x[1][i] *= total;
    }
}
