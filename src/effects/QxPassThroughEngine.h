#pragma once

#include <array>
#include <atomic>

#include "engine/QxFxEngineBase.h"

/** Stand-in engine for a unit type whose processing is not built yet: it honours the common
    contract (power switch "a", reported latency, the scope's frame queue) and passes its input
    through, delayed by the latency it reports so that lane alignment can be measured. */
class QxPassThroughEngine : public QxFxEngineBase
{
public:
    QxPassThroughEngine (int unitId, juce::ValueTree& root, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;
    void reset() override;
    int getNumLatency() override;

    /** Latency that stand-ins of a type report (tests set it; message thread). */
    static void setLatencyForType (int type, int samples) noexcept;
    static int latencyForType (int type) noexcept;

    static constexpr int maxLatency = 1024;

private:
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delay { maxLatency };
    std::array<float, 512> scopeFrame {};
    int scopeFill = 0;
};
