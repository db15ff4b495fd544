#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** One formant band: a topology-preserving state-variable filter whose band-pass output is used
    (peak gain Q at the centre), with a gliding centre frequency, a smoothed Q and a ramped level.
    Coefficients are renewed once per slice of 32 samples. Two channels of state; audio thread
    only, nothing allocates. */
struct FormantBp2
{
    static constexpr int sliceLength = 32;

    /** Rate in Hz (at least 1000), the level ramp in samples and the Q ramp in slices; snaps both
        and clears the states. */
    void prepare (double newSampleRate, int levelRampSamples, int qRampSlices) noexcept;

    /** Snaps the level and Q to their targets and clears the states; the glide goes on. */
    void reset() noexcept;

    /** Filters input into output (same size; at most two channels), then applies the level. */
    void processBlock (juce::dsp::AudioBlock<const float> input, juce::dsp::AudioBlock<float> output) noexcept;

    /** What processBlock (input, outputs[b]) of each of numBands bands (at most 3) computes, with
        every band's and channel's recursion side by side in one loop per slice, so that their
        latencies overlap. The outputs have the input's size. */
    static void processBands (FormantBp2* bands, size_t numBands, juce::dsp::AudioBlock<const float> input, const juce::dsp::AudioBlock<float>* outputs) noexcept;

    /** The coefficients of one slice: gh = g h, kg = k + g, twoG = 2 g. */
    struct SliceCoefficients
    {
        float gh, kg, twoG;
    };

    /** Moves the glide and the Q ramp on by one slice and returns the slice's coefficients. */
    SliceCoefficients nextSlice() noexcept;

    /** Applies the level ramp to numSamples samples of output and flushes the states. */
    void finishBlock (juce::dsp::AudioBlock<float> output, size_t numChannels, size_t numSamples) noexcept;

    float sampleRate = 44100.0f, sampleRateInv = 1.0f / 44100.0f;
    float targetHz = 500.0f;           // centre the glide heads for
    float g = 0.0f, h = 1.0f, k = 1.0f; // coefficients of the present slice
    std::array<float, 2> s1 {}, s2 {};
    float centreHz = 0.0f;             // gliding centre, from 0 Hz at construction
    float glideCoefficient = 0.0001f;  // share of the remaining distance covered per slice
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> level { 1.0f }, q { 1.0f };
};
