#pragma once

#include <array>

#include "dsp/QxBiquadDesign.h"
#include "dsp/QxDryWetMixer.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 26, "3BAND EQ": a low shelf (25..500 Hz, Q 0.75), a bell (220 Hz..5 kHz, Q 0.71) and
    a high shelf (800 Hz..min (0.499 x rate, 20 kHz), Q 0.75) in series, each with a modulatable
    gain of -10..+10 dB and a modulatable frequency swept logarithmically. Gains and frequencies
    glide over floor (0.0005 x rate) updates, one per 64 samples. After each change the unit
    publishes the combined magnitude at 80 display frequencies (20 Hz..20.16 kHz). The unit's
    state also holds "i" (0.0) and "j" (0.8), which nothing plays. */
class ThrBndEQEngine final : public QxFxEngineBase
{
public:
    ThrBndEQEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    static constexpr int numDisplayPoints = 80, curveLength = 256, subBlockLength = 64;

    /** Band k (0 low, 1 mid, 2 high): frequency in Hz of a position 0..1 at the prepared rate. */
    float bandHz (int band, float position) const noexcept;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Section = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    using Chain = juce::dsp::ProcessorChain<Section, Section, Section>;

    void updateBand (int band, bool force) noexcept;
    void publishCurve() noexcept;
    Section& section (int band) noexcept;

    int updateMode = 0;
    float halfRate = 22050.0f;
    Chain filters;
    QxDryWetMixer<float> mixer { 512 };
    std::array<Smoother, 3> gainSmoothers, freqSmoothers;
    std::array<std::array<float, 2>, 3> ranges { { { 25.0f, 500.0f }, { 220.0f, 5000.0f }, { 800.0f, 16000.0f } } };
    std::array<qx::biquad::Coefficients, 3> designs;
    bool changed = true;
    std::array<double, numDisplayPoints> displayHz {};
    std::array<double, curveLength> curve {};
};
