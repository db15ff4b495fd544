#pragma once

#include <array>

#include "UnitCurves.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGate.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 38, "GATE": attenuates the signal while its RMS level stays below a threshold (-60
    to +6 dB), by a depth of 0 to about -98 dB, closing within the attack time (0.5 to 150 ms)
    and opening within the release time (1 to 1000 ms). No mix control: the mixer only switches
    to the dry signal while the power is off. For its panel it keeps a history of detector
    levels (one per block, up to 65) and publishes it, with a status value under key 50, about
    every 70 ms. Reset when its power returns. */
class GateEngine final : public QxFxEngineBase
{
public:
    GateEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Threshold in dB of a control 0..1: 66 x - 60. */
    static float thresholdDbFor (float x) noexcept { return 66.0f * x - 60.0f; }
    /** Attack in ms of a setting 0..1: 0.5 + 149.5 (16^x - 1) / 15. */
    static float attackMsFor (float x) noexcept;
    /** Release in ms of a setting 0..1: 1 + 999 (1024^x - 1) / 1023. */
    static float releaseMsFor (float x) noexcept;

    static constexpr size_t maxHistory = 65;

private:
    void publishHistory (int numSamples) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    Ramp thresholdRamp { 0.0f }, depthRamp { 1.0f };
    QxGate gate;
    QxDryWetMixer<float> mixer { 512 };
    int publishInterval = 512, publishCountdown = 0;
    std::array<double, maxHistory> history {};
    size_t historySize = 0;
};
