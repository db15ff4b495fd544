#pragma once

#include <array>

#include "dsp/QxBiquadDesign.h"
#include "dsp/QxDryWetMixer.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 28, "TILT EQ": a low shelf and a high shelf at one movable centre (50 Hz..12 kHz)
    with opposite gains of up to +-12 dB and a shared Q (0.38..0.9), between an optional
    first-order high-pass (20 Hz..1 kHz) and low-pass (1..20 kHz). Its power switch only fades the
    unit out and in: the filter states are kept. Publishes the combined magnitude at 80 display
    frequencies (20 Hz..21 kHz) after each change or on the panel's request. */
class TiltEqEngine final : public QxFxEngineBase
{
public:
    TiltEqEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    static constexpr int numDisplayPoints = 80, curveLength = 256, subBlockLength = 64;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Section = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
    using Chain = juce::dsp::ProcessorChain<Section, Section, Section, Section>;

    /** Shelves: 0 low, 1 high. Advances the shelf's smoothers and recomputes it. */
    void updateShelf (int shelf) noexcept;
    void publishCurve() noexcept;

    int updateMode = 0;
    float highShelfLimit = 21829.5f;
    Chain filters; // 0 first-order high-pass, 1 low shelf, 2 high shelf, 3 first-order low-pass
    QxDryWetMixer<float> mixer { 512 };
    std::array<Smoother, 2> tiltSmoothers, freqSmoothers, qSmoothers;
    Smoother highPassSmoother, lowPassSmoother;
    std::array<qx::biquad::Coefficients, 4> designs;
    bool changed = true;
    std::array<double, numDisplayPoints> displayHz {};
    std::array<double, curveLength> curve {};
};
