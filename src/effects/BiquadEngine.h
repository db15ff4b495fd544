#pragma once

#include <cmath>

#include "dsp/QxBiquadCascade.h"
#include "dsp/QxBiquadDesign.h"
#include "dsp/QxDryWetMixer.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 24, "BIQUAD": one second-order section per channel with seven responses (low-pass,
    band-pass, high-pass, notch, low shelf, bell, high shelf), a modulatable frequency
    (20 Hz..20 kHz, held below 0.49 x the sample rate), Q (0.1..10) and gain (-12..+12 dB, shelves
    and bell only). Frequency, Q and gain glide over floor (0.0005 x rate) coefficient updates, one
    per 64 samples. Publishes the coefficients of its response, computed at 44.1 kHz, for the
    panel. */
class BiquadEngine final : public QxFxEngineBase
{
public:
    BiquadEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Advances the three smoothers one step and recomputes the coefficients at the actual rate. */
    void updateFilterState() noexcept;

    /** Frequency position 0..1 to Hz on the audio path: 20 x 1000^v. */
    static float positionToHz (float v) noexcept { return std::exp (6.9077549f * v + 2.9957323f); }
    /** Q position 0..1 to Q: 0.1 + 9.9 (128^v - 1) / 127. */
    static float positionToQ (float v) noexcept { return 0.1f + 9.9f * (std::exp (4.8520303f * v) - 1.0f) / 127.0f; }

    static constexpr int subBlockLength = 64;
    static constexpr double displayRate = 44100.0;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Filter = QxBiquadCascade<1>; // both channels side by side, the framework's filter to the bit

    void publishDisplay() noexcept;
    void snapSmoothersToSettings() noexcept;

    int updateMode = 0;
    Smoother freqSmoother, qSmoother, gainSmoother;
    float publishedFreqPos = -1.0f, publishedQPos = -1.0f, publishedGain = -1.0f;
    int publishedResponse = -1;
    float freqPos = 1.0f, qPos = 0.00001f, gainTarget = 1.0f;
    int responseInUse = 0;
    Filter filter;
    QxDryWetMixer<float> mixer { 512 };
};
