#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

#include "FormantBp2.h"

/** Vowel filter: three formant band-passes in parallel, each with its own centre and level, summed
    as 0.4 x (band 1 + band 2 + band 3). It holds the formant table of five vowels for three voices
    (0 men, 1 women, 2 children). The owner picks the record (selectVowel) and the glide speed once
    per block. At most two channels; audio thread apart from prepare. */
class QxVowelFilter3 : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numVowels = 5, numVoices = 3, numBands = 3;

    QxVowelFilter3();

    /** Sizes the scratch buffers for the maximum block size (allocates) and prepares the bands. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Snaps each band's level and Q and clears its states; the glides go on. */
    void reset() override;

    /** Vowel 0..4 and voice 0..2 (both clamped): the bands head for the record's three
        frequencies and levels. */
    void selectVowel (int vowel, int voice) noexcept;

    /** Half-time of the centre-frequency glide in seconds (> 0). */
    void setGlideHalfTime (float seconds) noexcept;

    /** Sets every band's Q target (ramped over the Q ramp). */
    void setQTarget (float newQ) noexcept;

    float getSampleRate() const noexcept { return sampleRate; }
    const FormantBp2& getBand (int i) const noexcept { return bands[(size_t) juce::jlimit (0, numBands - 1, i)]; }

    /** Formant table: per vowel, F1..F3 of voice 0, of voice 1, of voice 2 (Hz), then L1..L3. */
    static const std::array<float, 60> vowelTable;

    float sampleRate = 44100.0f;
    int voice = 0;
    std::array<float, numBands> selectedHz {}, selectedLevels {};

private:
    juce::HeapBlock<char> scratchMemory, inputMemory;
    juce::dsp::AudioBlock<float> scratch, inputCopy;
    std::array<FormantBp2, numBands> bands;
};
