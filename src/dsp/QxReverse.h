#pragma once

#include <juce_dsp/juce_dsp.h>

/** Reverse mode of the delay units: each block is written forward into a one-second ring and read
    backward from it, so the output plays the input in reversed half-second segments (half of a
    ring of sampleRate samples), each faded in and out by a steep window where segments join.
    Audio thread only, except prepare. */
class QxReverse
{
public:
    QxReverse();

    /** Allocates and clears a two-channel ring of sampleRate + 512 samples; may allocate. */
    void prepare (double sampleRate);

    /** Reverses a block of at most two channels in place. */
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    /** Empties the ring and restarts at write position 0 (the switch-off of reverse mode). */
    void clear() noexcept;

    /** Set after every reversed block; the owner clears it with clear(). */
    bool isActive() const noexcept { return active; }

    /** Ring length in samples (the sample rate, truncated). */
    int getRingLength() const noexcept { return ringLength; }

private:
    float fs = 44100.0f, readScale = 1.0f / 44100.0f;
    int ringLength = 44100;
    size_t ringSize = 44100;
    int writePos = 0;
    bool active = false;
    juce::HeapBlock<char> ringMemory;
    juce::dsp::AudioBlock<float> ring;
    juce::dsp::LookupTableTransform<float> window;

    JUCE_DECLARE_NON_COPYABLE (QxReverse)
};
