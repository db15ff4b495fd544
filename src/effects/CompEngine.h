#pragma once

#include <array>

#include "UnitCurves.h"
#include "dsp/QxCompressor.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"
#include "engine/QxFxEngineBase.h"

/** Unit type 37, "COMPRESSOR": a feed-forward peak compressor (threshold -60 to +6 dB, ratio 1 to
    10, attack 1 to 500 ms, release 8.5 to 1200 ms), an output gain (-12 to +12 dB) with optional
    automatic makeup, blended with the dry signal (square-root rule). For its panel it keeps a
    history of detector peaks (one per block, up to 513) and publishes it, with the gain
    reduction under status key 50, about every 70 ms. Reset when its power returns. */
class CompEngine final : public QxFxEngineBase
{
public:
    CompEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setDryBlk (juce::dsp::AudioBlock<float>& block) override { mixer.setDryStorage (block); }

    /** Threshold in dB of a control 0..1: 66 x^0.7 - 60. */
    static float thresholdDbFor (float x) noexcept { return 66.0f * std::pow (x, 0.7f) - 60.0f; }

    static constexpr size_t maxHistory = 513;

private:
    void updateCompressor() noexcept;
    void publishHistory (int numSamples) noexcept;

    enum
    {
        compressorStage,
        outputStage
    };

    juce::dsp::ProcessorChain<QxCompressor, QxGain> chain;
    QxDryWetMixer<float> mixer { 512 };
    int publishInterval = 512, publishCountdown = 0;
    std::array<double, maxHistory> history {};
    size_t historySize = 0;
};
