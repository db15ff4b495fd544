#pragma once

#include <juce_dsp/juce_dsp.h>

/** Feed-forward peak compressor with a hard knee. A linked detector (the larger signed sample of
    the two channels, then its magnitude) follows the peak with instant attack and a release of a
    quarter of the release time; above the threshold T the gain is (e / T)^(1/R - 1); the gain
    is smoothed with the attack coefficient while it falls and the release coefficient while it
    rises, then multiplies every channel.

    The owner drives the four parameter smoothers (threshold, attack, release, ratio: control
    values 0..1) and writes the working values below before each block; reset() computes them
    from the smoothers' targets. Time constants are one-pole coefficients P(ln 0.367 / n), which
    bring a step to 36.7 % of its distance in n samples (P the Pade approximant of e^y). */
class QxCompressor : public juce::dsp::ProcessorBase
{
public:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    QxCompressor();

    /** May allocate: sizes the detector and gain buffers for the maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Ratio 1 .. 10 of a ratio control 0..1: 1 + 9 curve (x). */
    float ratioFor (float x) const noexcept { return 1.0f + 9.0f * curve.processSample (x); }
    /** Attack time in ms of a control 0..1: 1 + 499 curve (x) (1 to 499.5 ms). */
    float attackMsFor (float x) const noexcept { return 1.0f + 499.0f * curve.processSample (x); }
    /** Release time in ms of a control 0..1: 8.5 + 1191.5 curve (x) (8.5 to 1198.8 ms). */
    float releaseMsFor (float x) const noexcept { return 8.5f + 1191.5f * curve.processSample (x); }

    /** Threshold as a linear level (> 0). */
    void setThresholdGain (float t) noexcept;
    /** Ratio >= 1; renews 1/R, the exponent and the make-up constant. */
    void setRatio (float r) noexcept;
    /** Gain-smoothing times in ms (the detector releases in a quarter of the release time). */
    void setAttackMs (float ms) noexcept;
    void setReleaseMs (float ms) noexcept;

    float getThresholdGain() const noexcept { return threshold; }
    float getRatio() const noexcept { return ratio; }

    /** The block's largest detector value and largest gain. */
    float getDetectorPeak() const noexcept { return detectorPeak; }
    float getLargestGain() const noexcept { return largestGain; }

    /** Raised by reset: the owner recomputes the threshold and lowers it. */
    bool needsThresholdUpdate = true;
    Smoother thresholdControl, attackControl, releaseControl, ratioControl;

    /** The time-constant exponent ln (0.367). */
    static constexpr float timeExponent = -1.0023935f;

private:
    float sampleRate = 44100.0f;
    float threshold = 1.0f, ratio = 3.0f, inverseRatio = 1.0f / 3.0f, exponent = 1.0f / 3.0f - 1.0f, makeup = 1.0f;
    float attackCoef = 0.0f, releaseCoef = 0.0f, detectorReleaseCoef = 0.0f;
    float envelope = 0.0f, gain = 1.0f;
    float detectorPeak = 0.0f, largestGain = 1.0f;
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
    juce::dsp::LookupTableTransform<float> curve;
};
