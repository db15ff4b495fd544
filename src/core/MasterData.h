#pragma once

#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "AudioBufferQueue.h"
#include "FxData.h"
#include "ModSrcData.h"
#include "QxDataModelBase.h"
#include "platform/QxAtomic.h"
#include "platform/QxLockFreeMaps.h"

/** The central data model shared by the audio side and the interface: the global values mirrored
    from the host parameters and the root properties of the state tree, the three lane models, the
    modulation-rack model, host timing, the latest MIDI values, request flags, the lock-free value
    maps through which engines publish modulation and display values, the work blocks lent to the
    engines and the scope queues.

    Threads: every scalar written by one thread while another reads it is atomic (relaxed); the
    maps never allocate or lock after construction and read 0 for a missing key. */
class MasterData : public QxDataModelBase
{
public:
    explicit MasterData (juce::UndoManager& um);
    ~MasterData() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Dispatches one global value by its id (host parameter id or root property name). Values
        that are not finite are ignored; every value is held to its documented range. */
    void setParamVal (const juce::String& id, float value) override;

    /** Stores a shaper's curve points (x, y, curve) under its source id; a first x below 0.006
        becomes 0. At most maxShaperPoints points are kept. */
    void setModShpList (std::vector<std::tuple<float, float, float>>& points, int id);

    /** Copies a shaper's points into dest (room for maxPoints) and returns how many there are. */
    int getModShpList (int id, std::tuple<float, float, float>* dest, int maxPoints) const;

    /** Holds (true) or releases (false) the rebuild requests of the three lanes and of the
        modulation rack while a state load replaces the tree; releasing sends what was asked
        meanwhile, once per engine. */
    void holdEngineRebuilds (bool hold);

    /** Binds the "mastertree" root (the processor registers this model as its listener). */
    void setValueTreeToCashedVt (juce::ValueTree& tree) { treeHandle = tree; }

    /** Controller value / 128 of MIDI controller number cc (0..127); 0 for one not received since
        the last zeroCcVals (the processor's start or the engine's reset). */
    float getCcVal (int cc) const noexcept { return juce::jmax (0.0f, storedCcVal (cc)); }
    /** The value of controller cc, or nothing when it has not been received since the last
        zeroCcVals (one read: the answer and the value belong together). */
    std::optional<float> findCcVal (int cc) const noexcept
    {
        const float v = storedCcVal (cc);
        return v >= 0.0f ? std::optional<float> (v) : std::nullopt;
    }
    /** Stores a received controller value (held at 0 or above; a NaN stores 0). */
    void setCcVal (int cc, float value) noexcept { ccVals[(size_t) juce::jlimit (0, 127, cc)] = juce::jmax (0.0f, value); }
    /** Forgets every controller: each reads 0 and counts as not received. */
    void zeroCcVals() noexcept { for (auto& v : ccVals) v = notReceived; }

    static constexpr int maxShaperPoints = 256;
    static constexpr int maxCurveLength = 1024;

    // Host timing, written by the engine root once per block.
    qx::Relaxed<float> bpm { 120.0f }, bpmInv { 1.0f / 120.0f }, ppqPos { 0.0f };
    qx::Relaxed<int> blkSamples { 0 };
    qx::Relaxed<bool> isPlaying { false }, isDragging { false };
    qx::Flag checkLatency;

    // Latest MIDI values, written by the audio callback.
    qx::Relaxed<int> lastNote { 0 };
    qx::Relaxed<float> lastVelo { 0.0f };

    // Global values.
    qx::Relaxed<float> inGain { 0.0f }, outGain { 0.0f }, masterMix { 1.0f };
    qx::Relaxed<float> xover1 { 0.3333f }, xover2 { 0.6666f }, split2 { 0.5f };
    qx::Relaxed<int> bandMode { 2 }, twoBandRoute { 0 }, oneBandRoute { 0 };
    qx::Relaxed<bool> masterPower { true };

    ModSrcData modSrcData;
    std::array<FxData, 3> fxData;
    std::array<qx::Relaxed<float>, 8> macroVals {};

    // Value maps (see the class comment).
    qx::ScalarMap<float, 4096> srcDispVals;
    qx::ScalarMap<float, 2048> modVals;
    qx::ScalarMap<int, 1024> srcFlags;
    qx::VectorMap<float, 3 * maxShaperPoints, 32> shaperPts;
    qx::ScalarMap<float, 8192> dispVals;
    qx::VectorMap<float, 6, 256> fltDispVals;
    qx::VectorMap<double, maxCurveLength, 64> dispCurves;

    /** Views on the processor's work buffers: 0 the side chain (one channel), 1..9 two channels.
        They are scratch of the audio thread, shared by the lanes, units and sources in turn: only
        code running on the audio thread writes them, never a unit or source being built, prepared,
        reset or loaded on the message thread while others run. */
    std::array<juce::dsp::AudioBlock<float>, 10> workBlks;

    std::array<AudioBufferQueue<float>, 16> scopeQueues;

private:
    // One atomic per controller, so the value and whether it arrived are read together.
    static constexpr float notReceived = -1.0f;
    float storedCcVal (int cc) const noexcept { return (cc >= 0 && cc < 128) ? ccVals[(size_t) cc].load() : notReceived; }
    std::array<qx::Relaxed<float>, 128> ccVals {};
    juce::ValueTree treeHandle;
};
