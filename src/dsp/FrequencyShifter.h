#pragma once

#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "HilbertProcessor.h"

/** Single-sideband frequency shifter: the analyser turns the input into its analytic signal,
    a complex oscillator rotates it by the shift, and the cleaner removes what the rotation pushed
    below 0 Hz before the real part is taken. Every frequency moves by the same number of hertz.
    Every channel sees the same oscillator phase. At most two channels; audio thread only. */
class FrequencyShifter
{
public:
    /** Prepares both filters and the oscillator table for the sample rate and block size (may allocate). */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears both filters and the oscillator phase. */
    void reset() noexcept;

    /** Shifts every channel of the block in place by shiftHz (negative: down). */
    void process (juce::dsp::AudioBlock<float> block, float shiftHz) noexcept;

    /** The shift of the last block in Hz. */
    float getShiftHz() const noexcept { return shift; }

private:
    HilbertProcessor analyser, cleaner;
    std::vector<float> cosTable, sinTable;
    float radiansPerHz = 6.2831855f / 44100.0f;
    float phase = 0.0f;
    float shift = 0.0f;
};
