/*
 * Turns the level of each block into a gain curve in scratch memory, then multiplies the audio by
 * it. The setters reduce threshold, ratio and times to constants, so the sample loop needs at most
 * one power per sample. The sample rate must be known before reset, which derives the coefficients
 * from it. Envelope and gain carry over from one block to the next.
 */
#include "QxCompressor.h"

#include <cmath>

#include "QxInPlace.h"
#include "QxPadeExp.h"
#include "platform/QxVec.h"

QxCompressor::QxCompressor()
{
    curve.initialise ([] (float x) { return qx::padeExpCurve20 (x); }, 0.0f, 1.0f, 128);
    thresholdControl.setCurrentAndTargetValue (1.0f);
    attackControl.setCurrentAndTargetValue (0.0f);
    releaseControl.setCurrentAndTargetValue (0.0f);
    ratioControl.setCurrentAndTargetValue (0.0f);
}

void QxCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) juce::jmax (spec.sampleRate, 8000.0);
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, 2, juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize));
    reset();
}

void QxCompressor::reset()
{
    // Goes back to 1 before setRatio below, which works the make-up constant out from it; the
    // owner's threshold has to be set again afterwards.
    threshold = 1.0f;
    scratch.clear();
    for (auto* s : { &thresholdControl, &attackControl, &releaseControl, &ratioControl })
    {
        const float target = s->getTargetValue();
        s->reset ((int) std::floor (0.001f * sampleRate));
        s->setCurrentAndTargetValue (target);
    }
    setRatio (ratioFor (ratioControl.getTargetValue()));
    setAttackMs (attackMsFor (attackControl.getTargetValue()));
    setReleaseMs (releaseMsFor (releaseControl.getTargetValue()));
    envelope = 0.0f;
    gain = 1.0f;
    needsThresholdUpdate = true;
}

void QxCompressor::setThresholdGain (float t) noexcept
{
    threshold = juce::jmax (1.0e-6f, t);
    // T^(1 - 1/R), the constant part of (e / T)^(1/R - 1). With T = 0.25 and R = 2 it is 0.5, so e
    // = 1 gets a gain of 1^-0.5 x 0.5 = 0.5.
    makeup = std::pow (threshold, 1.0f - inverseRatio);
}

void QxCompressor::setRatio (float r) noexcept
{
    ratio = r;
    inverseRatio = 1.0f / juce::jmax (r, 1.0f);
    exponent = inverseRatio - 1.0f;
    makeup = std::pow (threshold, 1.0f - inverseRatio);
}

void QxCompressor::setAttackMs (float ms) noexcept
{
    attackCoef = qx::padeExp (timeExponent / juce::jmax (ms * 0.001f * sampleRate, 1.0f));
}

void QxCompressor::setReleaseMs (float ms) noexcept
{
    const float samples = juce::jmax (ms * 0.001f * sampleRate, 1.0f);
    releaseCoef = qx::padeExp (timeExponent / samples);
    // At 44100 Hz, 100 ms is 4410 samples for the gain and 1102.5 for the detector.
    detectorReleaseCoef = qx::padeExp (timeExponent / juce::jmax (samples * 0.25f, 1.0f));
}

void QxCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! qx::inputInPlace (context))
        return;

    auto& output = context.getOutputBlock();
    const size_t n = qx::samplesWithin (output, scratch.getNumSamples());
    auto* detector = scratch.getChannelPointer (0);
    auto* gainCurve = scratch.getChannelPointer (1);
    const size_t channels = output.getNumChannels();

    if (channels >= 2)
        qx::vec::max (detector, output.getChannelPointer (0), output.getChannelPointer (1), (int) n);
    else
        qx::vec::copy (detector, output.getChannelPointer (0), (int) n);
    qx::vec::abs (detector, detector, (int) n);

    float e = envelope, g = gain, peak = 0.0f, largest = 0.0f;
    const float t = threshold, k = makeup, p = exponent;
    for (size_t i = 0; i < n; ++i)
    {
        const float d = detector[i];
        peak = juce::jmax (peak, d);
        e = d >= e ? d : d + detectorReleaseCoef * (e - d);
        // The threshold is above 0, so the negative power never sees e = 0.
        const float target = e <= t ? 1.0f : std::pow (e, p) * k;
        g = target + (target < g ? attackCoef : releaseCoef) * (g - target);
        gainCurve[i] = g;
        largest = juce::jmax (largest, std::abs (g));
    }
    // Drops a tiny remainder so that the decay ends at exact zero.
    envelope = std::abs (e) > 1.0e-8f ? e : 0.0f;
    gain = g;
    detectorPeak = peak;
    largestGain = largest;

    for (size_t ch = 0; ch < channels; ++ch)
        qx::vec::multiply (output.getChannelPointer (ch), gainCurve, (int) n);
}
