#pragma once

#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxVowelFilter3.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 27, "FORMANT": a vowel filter of three band-passes (Q 11.5) tuned to the first three
    formants of one of five vowels for one of three voices ("Men", "Women", "Children"), weighted by
    the formants' levels; the centres glide to a new vowel with a half-time of 0.9 ms..0.6 s. An
    output gain of -10..+10 dB, a fixed make-up of 1.2 and a dry/wet mix follow. */
class FormantEngine final : public QxFxEngineBase
{
public:
    FormantEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Vowel 0..4 of a position (clamped to 0..1): floor (4.5 x position), at most 4. */
    static int vowelIndex (float position) noexcept;
    /** Glide half-time in seconds of a smoothness position 0..1 (0.0009..0.6 s). */
    static float glideHalfTime (float position) noexcept;

    static constexpr float bandQ = 11.5037394f, makeUpGain = 1.2f;

    const QxVowelFilter3& getVowelFilter() const noexcept { return chain.get<0>(); }

private:
    juce::dsp::ProcessorChain<QxVowelFilter3, QxGain> chain;
    QxDryWetMixer<float> mixer { 512 };
};
