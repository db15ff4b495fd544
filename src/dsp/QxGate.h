#pragma once

#include <juce_dsp/juce_dsp.h>

/** Noise gate. A linked RMS detector (10 ms) of the larger signed sample of the two channels
    decides per sample whether the signal is below the threshold (closed) or not (open); the
    decision is smoothed by a ballistics filter, whose attack time sets how fast the gate closes
    and whose release time how fast it opens, and becomes an attenuation of up to the range in
    dB. The owner writes threshold, range and times before each block and reads the readouts
    after it. */
class QxGate : public juce::dsp::ProcessorBase
{
public:
    QxGate();

    /** May allocate: sizes the gain buffer and prepares the ballistics filter. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Threshold back to 1, buffer and decision state cleared (the RMS state carries on). */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Threshold as a linear RMS level. */
    void setThresholdGain (float t) noexcept { threshold = t; }
    /** Range in dB, 0 or below (-100 or below silences a closed gate). */
    void setRangeDb (float db) noexcept { rangeDb = juce::jmin (0.0f, db); }
    /** How fast the gate closes and opens, in ms (a time below 0.001 ms acts at once). */
    void setAttackMs (float ms) noexcept { ballistics.setAttackTime (ms); }
    void setReleaseMs (float ms) noexcept { ballistics.setReleaseTime (ms); }

    /** The block's largest detector level, largest gain (1 when the block starts quiet) and
        largest output sample of channel 0. */
    float getDetectorPeak() const noexcept { return detectorPeak; }
    float getLastGain() const noexcept { return lastGain; }
    float getOutputPeak() const noexcept { return outputPeak; }

    /** The range curve the Gate unit reads its depth from: 1 / (1 + 9x) over 0..1, 1e-8 at 1
        (128 points). */
    juce::dsp::LookupTableTransform<float> rangeCurve;

private:
    float sampleRate = 44100.0f;
    float threshold = 1.0f, rangeDb = 3.0f;
    float detectorPeak = 0.0f, outputPeak = 0.0f, lastGain = 1.0f;
    float rmsCoef = 0.0f, meanSquare = 0.0f;
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
    juce::dsp::BallisticsFilter<float> ballistics;
};
