#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "platform/QxAtomic.h"

class MasterData;

/** Root of the audio engine. For now it passes the block through, delayed by a settable number of
    samples, and reports that delay as its latency; band routing and the lanes replace this. */
class EngineMain
{
public:
    EngineMain (juce::ValueTree& tree, MasterData& data);
    ~EngineMain();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** One block in place, with the host position (empty when the host gave none). */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    /** The engine's latency in samples. */
    int getLatency() noexcept;

    /** Asks for the output fade that follows a state load. */
    void requestFade() noexcept { fadeRequested.raise(); }

    /** Latency of the pass-through stand-in, 0..maxStandInLatency samples (message thread). */
    void setStandInLatency (int samples) noexcept;

    static constexpr int maxStandInLatency = 2048;

private:
    juce::ValueTree& masterTree;
    MasterData& masterData;
    juce::dsp::ProcessSpec engineSpec { 1000.0, 10, 2 };
    qx::Flag fadeRequested { true };
    qx::Relaxed<int> standInLatency { 0 };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delay { maxStandInLatency };
};
