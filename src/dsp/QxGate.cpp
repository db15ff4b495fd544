/*
 * Turns the input into a gain curve and multiplies every channel by it, so the stereo balance is
 * kept. process reuses one scratch channel for each stage: the linked signal is overwritten by the
 * closed or open decision, and that by the smoothed gain. prepare must come first to size the
 * buffer, and after a reset the owner has to set the threshold again.
 */
#include "QxGate.h"

#include <cmath>

#include "QxInPlace.h"
#include "platform/QxVec.h"

QxGate::QxGate()
{
    rangeCurve.initialise ([] (float x) { return x < 1.0f ? 1.0f / (1.0f + 9.0f * x) : 1.0e-8f; }, 0.0f, 1.0f, 128);
    ballistics.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    ballistics.setAttackTime (1.0f);
    ballistics.setReleaseTime (100.0f);
}

void QxGate::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    // One-pole coefficient for the 10 ms detector: at 44100 Hz, 1 - exp (-1 / 441) is about
    // 0.00227.
    rmsCoef = 1.0f - std::exp (-1.0f / (0.01f * sampleRate));
    ballistics.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 2, juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize));
    reset();
}

void QxGate::reset()
{
    threshold = 1.0f;
    scratch.clear();
    ballistics.reset();
}

void QxGate::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! qx::inputInPlace (context))
        return;

    auto& output = context.getOutputBlock();
    const size_t n = qx::samplesWithin (output, scratch.getNumSamples());
    const size_t channels = output.getNumChannels();
    auto* curve = scratch.getChannelPointer (1);

    if (channels >= 2)
        qx::vec::max (curve, output.getChannelPointer (0), output.getChannelPointer (1), (int) n);
    else
        qx::vec::copy (curve, output.getChannelPointer (0), (int) n);

    // RMS detector, then the closed (1) / open (0) decision.
    float m = meanSquare, peak = 0.0f, firstLevel = 0.0f;
    const float t = threshold;
    for (size_t i = 0; i < n; ++i)
    {
        const float s = curve[i];
        m = (1.0f - rmsCoef) * m + rmsCoef * s * s;
        const float level = std::sqrt (m);
        if (i == 0)
            firstLevel = level;
        peak = juce::jmax (peak, level);
        curve[i] = level < t ? 1.0f : 0.0f;
    }
    // The running mean is carried into the next block, but a tiny one becomes 0 so that silence
    // does not decay into denormals.
    meanSquare = std::abs (m) > 1.0e-8f ? m : 0.0f;
    detectorPeak = peak;

    // Smoothed decision to gain.
    float largest = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const float v = ballistics.processSample (0, curve[i]);
        const float db = v * rangeDb;
        // With a range of -60 dB, a half-closed gate (v = 0.5) gives -30 dB, a gain of about
        // 0.032; v = 0 gives 1.
        const float g = db <= -100.0f ? 0.0f : std::pow (10.0f, db * 0.05f);
        curve[i] = g;
        largest = juce::jmax (largest, g);
    }
    ballistics.snapToZero();
    // Blocks of fewer than two samples keep the previous reading.
    if (n > 1)
        lastGain = firstLevel > 0.001f ? largest : 1.0f;

    for (size_t ch = 0; ch < channels; ++ch)
        qx::vec::multiply (output.getChannelPointer (ch), curve, (int) n);
    outputPeak = channels > 0 ? juce::FloatVectorOperations::findMaximum (output.getChannelPointer (0), (int) n) : 0.0f;
}
