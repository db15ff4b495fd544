#pragma once

#include <array>
#include <atomic>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "FxTypes.h"
#include "QxChainHandover.h"
#include "QxFxEngineBase.h"
#include "core/FxData.h"
#include "dsp/QxBlockDelay.h"
#include "dsp/QxDryWetMixer.h"
#include "dsp/QxGain.h"

class MasterData;

/** One effect lane: its unit chain, faded rebuild, latency delay, mix, gain, mute, solo and bypass.

    Rebuilds are split between the threads. On the message thread `rebuildFromModel` builds the
    units a new rack order needs (bound to their "F" + id child, loaded and prepared), after a
    state load replaces those whose settings changed, and posts the new ordered chain to a
    single-slot mailbox. On the audio thread the lane sees the posted chain, fades out over
    0.03 s, swaps the chain in the first block that starts with the fade below 0.001, fades back
    in, and hands the old chain back through a second mailbox. The message
    thread deletes a unit only once no chain the audio thread may hold refers to it. */
class FxEngineMain : public juce::dsp::ProcessorBase
{
public:
    FxEngineMain (int laneIndex, juce::ValueTree& root, MasterData& data);
    ~FxEngineMain() override;

    /** Host preparation (not concurrent with process): prepares every unit and the lane itself,
        and installs a chain that waits for the audio thread (see applyWaitingChanges). */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Only with the audio stopped: installs a posted chain and a new alignment delay at once,
        without the fade, so that the next block runs them. */
    void applyWaitingChanges() noexcept;

    /** One block in place (audio thread). */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) override;

    /** Resets every unit of the chain, snaps the mute ramp and the fade, clears the latency delay. */
    void reset() override;

    /** Sum of the latencies of the chain's units (audio thread). */
    int getUnitLatency() noexcept;

    /** Delay in samples before the units, to align parallel lanes (0..getMaxLatencyDelay(); audio
        thread). A new delay takes effect behind the lane's fade, so the alignment never clicks. */
    void setLatencyDelay (int samples) noexcept;

    /** The longest alignment delay the lane holds at its prepared rate (see latencyCapacity). */
    int getMaxLatencyDelay() const noexcept { return latencyCapacityNow; }

    /** The longest alignment delay a lane prepares for at a sample rate: a chain of
        alignedUnits units that each report the most latency any unit type reports at that rate.
        A stage whose lanes differ by more is aligned up to this and reports its full latency. */
    static int latencyCapacity (double sampleRate) noexcept { return alignedUnits * qx::fx::maxUnitLatency (sampleRate); }

    /** The alignment delay in use now (audio thread). */
    int getLatencyDelay() const noexcept { return latencyDelaySamples; }

    /** Reads the lane's order and builds the units it needs, bound to their children of the
        tree as it is now; with reload (a state load), every unit is made to play its own child's
        settings: re-bound when they are the same, replaced by a new unit when they differ. Posts
        the chain only when it differs from the one last posted, so a rebuild that finds nothing
        to change neither fades the lane nor empties a unit. Message thread; the data model's
        order flags are taken here. */
    void rebuildFromModel();

    /** A state load has begun and will rebuild this lane (message thread): the lane starts its
        fade out now, while the load builds the new chain, and stays silent until that rebuild
        has posted its chain or found nothing to change. So what the listener waits for after a
        load is the fade alone, not the fade after the rebuild. */
    void expectChange() noexcept { changesExpected.store (changesExpected.load (std::memory_order_relaxed) + 1, std::memory_order_release); }

    /** Deletes the units and chains the audio thread has let go of (message thread). */
    void collectGarbage();

    /** Unit ids of the chain the audio thread runs now (audio thread, or tests while idle). */
    std::vector<int> activeUnitIds() const;

    /** Unit at position i of the chain the audio thread runs now (nullptr past the end). */
    QxFxEngineBase* getActiveUnit (int i) const noexcept
    {
        const auto& chain = chains.running();
        return i >= 0 && i < chain.size ? chain.units[(size_t) i] : nullptr;
    }

    /** Number of units that exist for this lane, running or waiting for deletion (message thread). */
    int numUnitsAlive() const;

    static constexpr int alignedUnits = 32;
    /** The lane's dry path follows its wet path's latency up to at least this many samples. */
    static constexpr int minDryLatencyCapacity = 4096;
    static constexpr float silentFade = 0.001f;
    /** Longest a lane waits silent for a change a load announced (expectChange). */
    static constexpr double maxExpectSeconds = 1.0;

private:
    struct Chain
    {
        std::array<QxFxEngineBase*, FxData::maxUnitsPerLane> units {};
        int size = 0;
    };

    void computeLaneState (bool& muted, bool& bypassed) const noexcept;
    QxFxEngineBase* findUnit (int unitId) const;
    QxFxEngineBase* createUnit (int unitId);

    const int laneIdx;
    MasterData& master;
    FxData& model;
    juce::dsp::ProcessSpec laneSpec { 44100.0, 512, 2 };

    // Audio side.
    QxDryWetMixer<float> laneMixer { minDryLatencyCapacity };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> muteRamp, fade;
    QxGain laneGain;
    QxBlockDelay latencyDelay;
    int latencyDelaySamples = 0, pendingDelaySamples = 0;
    int latencyCapacityNow = latencyCapacity (laneSpec.sampleRate);
    bool everRebuilt = false;
    bool fadingForChange = false;
    int silentHoldSamples = 0; // after a change, stay silent until the new delays have filled
    int expectedSilentSamples = 0; // how long the lane has waited silent for an expected change
    juce::uint32 changeGivenUpOn = 0; // the expected change the lane stopped waiting for
    // Loads that announced a change (message thread) and how many of them a rebuild has served:
    // a change is expected while they differ.
    std::atomic<juce::uint32> changesExpected { 0 }, changesServed { 0 };

    // Hand-over between the threads; its message side runs under builderLock.
    QxChainHandover<QxFxEngineBase, Chain> chains;

    // Message side.
    juce::CriticalSection builderLock;
    juce::ValueTree rootTree;

    JUCE_DECLARE_NON_COPYABLE (FxEngineMain)
};
