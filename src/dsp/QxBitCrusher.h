#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "QxGain.h"

/** Quantiser of the lo-fi unit, in three modes: 0 first-order error feedback with a small dither,
    1 second-order error feedback without dither, 2 plain rounding with dither. Modes 0 and 1
    quantise to steps of 2^(1 - N), mode 2 to steps of 2^-N, with N = floor (15.5 x + 1) for the
    bit control x (1 to 16 bits). Quiet input (below 0.005 in mode 0, 0.009 in mode 1) counts as
    silence so tails fall to zero instead of hissing. An input gain K and an output gain 1 / K,
    both ramped over 0.01 s, set the quality. Up to two channels. */
class QxBitCrusher : public juce::dsp::ProcessorBase
{
public:
    QxBitCrusher();

    /** May allocate: sizes the dither buffer for the maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Mode 0, 1 or 2 (held to that range). */
    void setMode (int newMode) noexcept { mode = juce::jlimit (0, 2, newMode); }
    /** Target of the bit control, 0..1 (moves over 0.1 ms, one step per block). */
    void setBitDepth (float x) noexcept;
    /** Targets of the input gain K (0.2 .. 1) and the output gain 1 / K. */
    void setQuality (float inputGain, float outputGain) noexcept;

    /** 2^(N - 1) and 2^-N of a bit control x (the 128-point tables, interpolated). */
    float levelsAt (float x) const noexcept { return levelTable.processSample (x); }
    float stepAt (float x) const noexcept { return stepTable.processSample (x); }

private:
    float sampleRate = 44100.0f;
    int mode = 2;
    std::array<float, 2> s1 {}, s2 {}, q {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bitControl { 1.0f };
    QxGain inputGain, outputGain;
    juce::Random random; // seeded randomly
    juce::HeapBlock<float> noise;
    size_t noiseSize = 0;
    juce::dsp::LookupTableTransform<float> levelTable, stepTable;
};
