#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Transient shaper. Four envelope followers run on the sum of the channels (its positive
    excursions: no magnitude is taken). Followers 0 and 1 share one release and differ in attack
    speed, so their difference lives during onsets; followers 2 and 3 share one attack and differ
    in release, so their difference lives during decays. The sum C of the two differences scales
    a lightly smoothed copy of each channel that is added to it: out = x + C w. With equal
    coefficients in each pair C stays 0 and the signal passes unchanged. The owner writes the
    coefficient pairs before each block. Up to two channels. */
class QxEnvShaper : public juce::dsp::ProcessorBase
{
public:
    /** May allocate: sizes the detector buffer for the maximum block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the buffer, the followers and the pre-filter. */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;

    /** Attack coefficients (fraction of the distance per sample, 0..1) of followers 0 and 1. */
    void setAttackPair (float first, float second) noexcept { attack[0] = first; attack[1] = second; }
    /** Release multipliers (per sample, 0..1) of followers 2 and 3. */
    void setSustainPair (float first, float second) noexcept { release[2] = first; release[3] = second; }

    /** The coefficient each pair member takes when its control is neutral. */
    static constexpr float neutralAttack = 0.031622775f, neutralSustain = 0.99996835f;

private:
    // Followers 0 and 1 release together, followers 2 and 3 attack together.
    std::array<float, 4> followers {};
    std::array<float, 4> attack { neutralAttack, neutralAttack, 0.03981072f, 0.03981072f };
    std::array<float, 4> release { 0.9996019f, 0.9996019f, neutralSustain, neutralSustain };
    std::array<float, 2> preFilter {};
    juce::HeapBlock<char> scratchMemory;
    juce::dsp::AudioBlock<float> scratch;
};
