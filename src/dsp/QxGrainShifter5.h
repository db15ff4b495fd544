#pragma once

#include <juce_dsp/juce_dsp.h>

#include "QxLinearDelayLine.h"

/** Granular pitch shifter: two grains read a delay line half a period apart, each weighted by a
    |sin| window, their delays sweeping at a speed set by the pitch ratio, so the read position
    moves at (1 + shift) times the input rate. Runs over whole blocks (`process`) or one sample at
    a time inside a feedback loop (`processSample`, channel 0 first in each sample frame).
    Audio thread only; nothing allocates after prepare. */
class QxGrainShifter5 : public juce::dsp::ProcessorBase
{
public:
    QxGrainShifter5();
    ~QxGrainShifter5() override = default;

    /** Sizes the delay line for the longest grain at this sample rate; may allocate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Phase 0, empty delay line, both smoothers at their targets. */
    void reset() override;
    /** Shifts every channel of the block in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Shifts one sample of channel 0 or 1; call channel 0 first in every sample frame (only the
        channel-0 call advances the grains). The third argument is not used. */
    float processSample (float x, unsigned long channel, unsigned long = 0) noexcept;

    /** Frequency ratio minus 1 (0: no shift, 1: an octave up, -0.5: an octave down); reached over
        250 parameter updates (1000 samples). */
    void setShiftTarget (float ratioMinusOne) noexcept { shiftRatio.setTargetValue (ratioMinusOne); }
    /** Grain-size position 0..1: grains of 5 ms to 150 ms; reached like the shift. */
    void setGrainSizeTarget (float position) noexcept { grainSize.setTargetValue (position); }

    float getShiftTarget() const noexcept { return shiftRatio.getTargetValue(); }
    /** Present grain length in seconds. */
    float getGrainSeconds() const noexcept { return grainSeconds; }

    /** The grain length in seconds of a grain-size position (held to 0..1, NaN as 0). */
    static float grainSecondsFor (float position) noexcept
    {
        return 0.005f + 0.145f * juce::jlimit (0.0f, 1.0f, position == position ? position : 0.0f);
    }

private:
    /** Where the two grains read and how much of each is heard: the same for every channel
        of a sample frame. */
    struct GrainTaps
    {
        int wholeA = 0, wholeB = 0;
        float fractionA = 0.0f, fractionB = 0.0f, windowA = 0.0f, windowB = 0.0f;
    };

    void advancePhase() noexcept;
    /** The grains' taps at the present phase. */
    void findTaps (bool limitDelays) noexcept;
    float shiftChannel (float x, int channel) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    float fs = 44100.0f, maxGrainDelay = 8000.0f;
    float grainSeconds = 0.005f, timeStep = 1.0f;
    float phase = 0.0f, increment = 0.0f;
    int updateCounter = 0;
    juce::dsp::LookupTableTransform<float> window;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> grainSize { 0.6f }, shiftRatio { 0.0f };
    QxLinearDelayLine line { 0 };
    int lineTop = 0;
    GrainTaps taps;

    JUCE_DECLARE_NON_COPYABLE (QxGrainShifter5)
};
