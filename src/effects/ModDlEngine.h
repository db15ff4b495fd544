#pragma once

#include <cmath>

#include "DlEngineBase.h"
#include "dsp/QxStereoPhasor.h"

/** The Mod Delay's stereo LFO: a raised-cosine or cusp wave that either lengthens the delay by
    up to 6 ms x depth (a chorus-like wobble of the repeats) or sets the level of the wet signal
    between 1 - depth and 1 (a tremolo); the right channel runs up to half a cycle off the left. */
class DlEngineBase::ModItem
{
public:
    ModItem();

    /** Sample rate and the longest block; allocates the LFO block. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** Both phases back to 0, every ramp at its target. */
    void reset() noexcept;

    /** Rate in Hz (magnitude used), ramped over 10 ms. */
    void setRateHz (float hz) noexcept { phasor.setRate (hz); }
    /** Depth 0..1, ramped over 50 ms (per sample). */
    void setDepth (float depth) noexcept;
    /** Right-channel offset 0..1 (0.5 cycle at 1), ramped over 0.1 ms worth of blocks. */
    void setStereo (float stereo) noexcept;

    /** Writes n phases per channel into the LFO block. */
    void renderPhases (int n) noexcept;
    /** Adds wave x depth x 6 ms (in samples) to the delay signals of both channels. */
    void addToDelay (float* left, float* right, int n) noexcept;
    /** Multiplies the wet block by 1 - depth + depth x wave. */
    void applyToWet (juce::dsp::AudioBlock<float> block) noexcept;

    int shape = 0;  // wave table 0 or 1
    int target = 0; // 0 delay time, 1 amplitude

private:
    float wave (float phase) const noexcept { return tables[(size_t) juce::jlimit (0, 1, shape)].processSample (phase); }

    std::array<juce::dsp::LookupTableTransform<float>, 2> tables;
    float maxDepth = 288.0f; // samples
    QxStereoPhasor phasor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depthRamp { 0.0f }, stereoRamp { 0.0f };
    juce::HeapBlock<char> lfoMemory;
    juce::dsp::AudioBlock<float> lfoBlock;
};

/** Unit type 13, "MOD DELAY": the delay with a stereo LFO on the delay time ("Time") or on the
    level of the repeats ("Amp"); the LFO rate is free (0.05..20 Hz) or a note value when the
    delay's sync is on. */
class ModDlEngine final : public DlEngineBase
{
public:
    ModDlEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    static constexpr char lfoRate = 'p', lfoDepth = 'q', lfoStereo = 'r', modTarget = 's', lfoSync = 't', lfoShape = 'u';

    /** The free LFO rate of a "Rate" position (0..1): 0.05 + 19.95 x (96^v - 1) / 95 Hz. */
    static float freeRateHz (float ratePosition) noexcept
    {
        const float v = juce::jlimit (0.0000001f, 0.9999999f, ratePosition == ratePosition ? ratePosition : 0.0f);
        return (std::exp (4.564348f * v) - 1.0f) / 95.0f * 19.95f + 0.05f;
    }

private:
    ModItem lfo;
};
