#pragma once

#include <array>
#include <memory>

#include <juce_dsp/juce_dsp.h>

#include "BandSplitEngine.h"
#include "CalcUtils.h"
#include "FxEngineMain.h"
#include "dsp/QxGain.h"
#include "modulation/ModEngineMain.h"
#include "platform/QxAtomic.h"

class MasterData;

/** Root of the audio engine: follows the host transport and tempo, lets the modulation host
    render its sources, splits or routes each block into the three lanes by the band mode, sums
    them back with a fixed scale, fades its output out and in after a state load, and answers
    the processor's latency question while aligning parallel lanes. */
class EngineMain : private juce::Timer
{
public:
    EngineMain (juce::ValueTree& tree, MasterData& data);
    ~EngineMain() override;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** One block in place, with the host position (empty when the host gave none). In three
        bands, the split also runs dry's allpasses when they are given (see BnadSplitter2). */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx, juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                  BnadSplitter2::DryAllpasses* dry = nullptr) noexcept;

    /** The engine's latency in samples; also sets every lane's alignment delay. Audio thread. */
    int getLatency() noexcept;

    /** Only with the audio stopped: puts every chain, source list and alignment delay that waits
        for the audio thread in place at once, and returns the engine's latency with them. */
    int applyWaitingChanges() noexcept;

    /** The most latency the engine can align and report in full at a sample rate: three lanes in
        series, each at its lane's alignment capacity. The processor's dry path holds as much. */
    static int latencyCapacity (double sampleRate) noexcept { return 3 * FxEngineMain::latencyCapacity (sampleRate); }

    /** Asks for the output fade that follows a state load (message thread). */
    void requestFade() noexcept { fadeRequested.raise(); }

    /** A state load has begun: every lane fades out while it is built (message thread). */
    void expectLaneChanges() noexcept
    {
        for (auto& lane : lanes)
            lane->expectChange();
    }

    /** The crossover frequency of a normalised point v: 20 x 1000^v Hz. */
    float cutoffHz (float v) const noexcept;

    FxEngineMain& getLane (int index) noexcept { return *lanes[(size_t) juce::jlimit (0, 2, index)]; }
    ModEngineMain& getModEngine() noexcept { return modEngine; }

    /** Deletes what the lanes have let go of (message thread; also runs on a timer). */
    void collectGarbage();

    static constexpr float bandSumScale = 0.96f;
    static constexpr float threeParallelScale = 0.34641016f;
    static constexpr float twoParallelScale = 0.5f;

private:
    void timerCallback() override { collectGarbage(); }
    void syncToHost (juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    void runLane (int lane, juce::dsp::AudioBlock<float>& block) noexcept;

    MasterData& master;
    juce::dsp::ProcessSpec engineSpec { 1000.0, 10, 2 };
    bool jumpedBack = false;
    bool resetPending = true;
    double lastLoopPos = -1.0;
    float lastTempo = 10.0f;
    QxGain fadeGain;
    qx::Flag fadeRequested { true };
    BnadSplitter2 splitter;
    ModEngineMain modEngine;
    std::array<std::unique_ptr<FxEngineMain>, 3> lanes;
    std::array<int, 3> laneLatency {};
    CalcUtils calcUtils;
    juce::dsp::LookupTableTransform<float> cutoffCurve;
};
