#pragma once

#include <array>

#include "UnitCurves.h"
#include "dsp/QxBiquadCascade.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxOdDist.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 31, "OD|DIST": an oversampled drive core in three characters ("OD", "Dist",
    "Satu"), output level (-12 to +12 dB), a three-band tone stage (peak at 100 Hz, peak at
    976 Hz, high shelf at 1380 Hz, each -10 to +10 dB) and a dry/wet blend (square-root rule) in
    a mixer of its own whose dry path is delayed by the core's latency. The unit is not reset
    when its power returns: its wet path keeps running while off. */
class OdDistEngine final : public QxFxEngineBase
{
public:
    OdDistEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    int getNumLatency() override { return chain.get<coreStage>().getLatencySamples(); }
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Biquad coefficients (b0, b1, b2, a0, a1, a2, not normalised) of band 0 (low peak),
        1 (mid peak) or 2 (high shelf) at a linear gain, for a sample rate. */
    static std::array<float, 6> bandCoefficients (int band, float gain, double sampleRate) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    enum
    {
        coreStage,
        outputStage,
        toneStage // the low, mid and high bands in series
    };

    void updateBand (int band, Ramp& ramp, float setting) noexcept;

    juce::dsp::ProcessorChain<QxOdDist, QxGain, QxBiquadCascade<3>> chain;
    QxDryWetMixer<float> mixer { 512 };
    Ramp lowRamp { 0.5f }, midRamp { 0.5f }, highRamp { 0.5f };
};
