#pragma once

#include <juce_dsp/juce_dsp.h>

#include "EnvDetectorForLimiter.h"
#include "QxBlockDelay.h"

/** Look-ahead peak limiter. The signal is delayed by the look-ahead H while a peak detector that
    holds each peak for H samples drives a smoothed ceiling gain, so the gain is already down
    when a peak leaves the delay. The output is the input delayed by H samples times a gain that
    never exceeds 1 and brings peaks above the threshold K down toward K. The owner writes the
    threshold, the look-ahead and the release time. Up to two channels. */
class QxLimiter : public juce::dsp::ProcessorBase
{
public:
    /** One-pole envelope speed: the coefficient shrinks a distance to 1 % in one time constant. */
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        void setCoef() noexcept override
        {
            const float c = std::pow (0.01f, 1.0f / (timeConstant * sampleRate));
            coefficient = std::isfinite (c) ? c : 0.009f;
        }
        float coefficient = 0.0f;
    };

    QxLimiter();

    /** May allocate: sizes the delay and work buffers. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears buffers, hold and envelope; acts only when a block ran since the last reset. */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Threshold in dB (-6 .. 0 as the Limiter unit sets it); also sets K = 10^(dB / 20). */
    void setThresholdDb (float db) noexcept;
    /** Look-ahead and peak-hold length in samples, 1 .. 1023. */
    void setLookAhead (int samples) noexcept { lookAhead = juce::jlimit (1, delayLength - 1, samples); }
    int getLookAhead() const noexcept { return lookAhead; }
    float getThresholdGain() const noexcept { return thresholdGain; }

    FastEnvelope attackEnvelope, releaseEnvelope;

    static constexpr int delayLength = 1024;

private:
    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    bool resetPending = true;
    float thresholdDb = 0.0f, thresholdGain = 1.0f;
    int lookAhead = 1;
    int holdCounter = 0;
    float heldPeak = 1.0f, envelope = 1.0f;
    QxBlockDelay delay;
    juce::HeapBlock<char> gainMemory, detectorMemory;
    juce::dsp::AudioBlock<float> gainCurve, detector;
};
