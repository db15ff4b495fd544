#pragma once

#include "UnitCurves.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "dsp/QxLimiter.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 40, "LIMITER": an input gain of -12 to +12 dB, then a 2 ms look-ahead peak limiter
    that keeps the output at or below a threshold of -6 to 0 dB, with a release of 0.1 ms to about
    3 s. The look-ahead is the unit's latency; its dry path (heard while the power is off) is
    delayed by the same amount. No mix control. Not reset when its power returns. */
class LimiterEngine final : public QxFxEngineBase
{
public:
    LimiterEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }
    int getNumLatency() override { return chain.get<limiterStage>().getLookAhead(); }

    /** Release in ms of a control 0..1: (256^u - 1) / 255 x 3000.9 + 0.1. */
    static float releaseMsFor (float u) noexcept { return (std::exp (5.5451775f * u) - 1.0f) / 255.0f * 3000.9f + 0.1f; }

private:
    enum
    {
        inputStage,
        limiterStage
    };

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    juce::dsp::ProcessorChain<QxGain, QxLimiter> chain;
    QxDryWetMixer<float> mixer { 512 };
    Ramp thresholdRamp { 0.961f }, releaseRamp { 0.5f };
    // The ramps' and the input gain's last values (NaN: none yet).
    float lastThreshold = std::numeric_limits<float>::quiet_NaN(), lastRelease = lastThreshold, lastInputGain = lastThreshold;
};
