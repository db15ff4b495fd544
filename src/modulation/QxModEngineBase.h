#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "core/MyParam.h"
#include "engine/CalcUtils.h"
#include "engine/Scurve.h"
#include "engine/SharedTable.h"

class MasterData;

/** Base of every modulation-source engine.

    Threads: a source is built, bound to its "M" + id child of the state tree, loaded and prepared
    on the message thread; the modulation host then runs `process`, `updateDispSig`, `reset`,
    `syncToHost` and `loopBackToStart` on the audio thread. Property changes of the child arrive
    through the tree listener on the message thread as `setParamVal` calls, which only store
    relaxed atomics in the source's settings record.

    Conventions the sources share: "a" is the power switch; a modulatable source parameter is
    evaluated once per block from the values other sources published (`evalParam`), its offset
    published under display key id x 100 + its position; the output level glides over 512
    samples; a source publishes its output block's sample min (n, 36) - 1 under its id. */
class QxModEngineBase : public juce::dsp::ProcessorBase, public juce::ValueTree::Listener
{
public:
    /** sourceId: type x 1000 + instance; root: the "mastertree" tree. */
    QxModEngineBase (int sourceId, juce::ValueTree& root, MasterData& data);
    ~QxModEngineBase() override;

    /** Stores the sample rate and block size and re-copies the shared blocks (message thread, never during process). */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Re-copies the shared blocks and puts the level ramp at 0 with its 512-sample length. */
    virtual void prepareSliders();
    /** The level ramp jumps to its target. */
    virtual void resetSliders();
    virtual void setScBlk (juce::dsp::AudioBlock<float>&) {}
    /** Publishes the display values (after every source has processed its block). */
    virtual void updateDispSig() {}
    /** Realigns the phase to the host position ppq (quarter notes). */
    virtual void syncToHost (float ppq, bool force) { juce::ignoreUnused (ppq, force); }
    /** Restarts a sequence after the host jumped back inside its loop. */
    virtual void loopBackToStart() {}

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** One setting by property name (the source's record decodes it). */
    virtual void setParamVal (const juce::String& name, float value) { juce::ignoreUnused (name, value); }

    /** Applies every property of tree, in its order, through setParamVal, then lets the source
        read the settings it keeps in child trees (loadChildStatesFromVt). */
    void loadUnitStateFromVt (const juce::ValueTree& tree);

    /** Reads settings kept in child trees of the source's tree (message thread; the shaper's
        curve). Called at the end of every loadUnitStateFromVt, also with an invalid tree. */
    virtual void loadChildStatesFromVt (const juce::ValueTree& tree) { juce::ignoreUnused (tree); }

    /** Binds the source to the first child "M" + id of root (an invalid tree when there is none)
        and listens to it (message thread). */
    void attachToTree (const juce::ValueTree& root);

    /** Allocates the output block: numChannels x numSamples, 16-byte aligned, cleared (prepare only). */
    void prepareBlk (int numSamples, int numChannels);

    int getSourceId() const noexcept { return id; }
    int getType() const noexcept { return id / 1000; }
    const juce::ValueTree& getSourceTree() const noexcept { return sourceTree; }
    const juce::dsp::AudioBlock<float>& getOutputBlock() const noexcept { return outputBlock; }

    /** The name of a source's child in the state tree: "M" + id. */
    static juce::Identifier childTypeFor (int sourceId) { return juce::Identifier ("M" + juce::String (sourceId)); }

    /** Index of the sample a source publishes from a block of n samples. */
    static int publishIndex (int n) noexcept { return juce::jmin (n, 36) - 1; }

    static constexpr float paramLo = 1.0e-7f, paramHi = 0.9999999f;

protected:
    /** The modulation offset of p: depth-weighted sum of its sources' values, held to -1..1 (0
        when p is not modulated or the sum is not finite). */
    float modulationOffset (const MyParam<float>& p) const noexcept;

    /** Offset of p, published under display key id x 100 + k. */
    float publishedOffset (const MyParam<float>& p, int k) noexcept;

    /** base + offset of p held to 1e-7..0.9999999; the offset is published under display key k. */
    float evalParam (const MyParam<float>& p, int k) noexcept;

    static float clampParam (float v) noexcept { return juce::jlimit (paramLo, paramHi, v); }

    /** The level ramp's target, held to 1e-7..0.9999999 (a repeated target starts no ramp). */
    void setLevelTarget (float level) noexcept;

    /** Multiplies x by the level: sample by sample while the ramp moves, else by its target
        unless that is exactly 1. */
    void applyLevel (float* x, int n) noexcept;

    /** Free rate in Hz of the LFO rate curve at x (0.01..20 Hz, 300^x warp), not held. */
    float lfoRateCurveHz (float x) const noexcept { return SharedTable::lookup (sharedTable->rateTo20, x); }

    /** Rate in Hz of the LFO rate value x: synced, the note value x (held to 0..1) at tempo; free,
        the LFO rate curve at x held to 0.01..20 Hz. */
    float lfoRateHz (float x, bool synced, float tempo) const noexcept;

    void publishDisplay (int subKey, float value) noexcept;
    void publishValue (int key, float value) noexcept;
    void publishFlag (int key, int flag) noexcept;

    /** The start of a block of a source with two outputs (channels 0 and 1, published under id
        and secondId): the number of samples to render, or 0 when there is nothing to render
        (an empty block, or the power is off, in which case both outputs are silenced and 0 is
        published under both ids). */
    int beginTwoOutputBlock (const juce::dsp::ProcessContextReplacing<float>& ctx, int secondId, bool power) noexcept;

    juce::SharedResourcePointer<SharedTable> sharedTable;
    juce::SharedResourcePointer<Scurve> scurve;
    const int id;
    const int displayKeyBase;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    /** Shared work blocks of the audio thread (see MasterData::workBlks): written only while
        rendering, never by preparation, reset or loading on the message thread. */
    juce::dsp::AudioBlock<float> sharedInputBlock, scratchBlock;
    CalcUtils calcUtils;
    bool loopBackPending = false;
    bool firstBlockPending = true;
    juce::ValueTree sourceTree;
    MasterData& master;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp;
    juce::dsp::AudioBlock<float> outputBlock;

private:
    juce::HeapBlock<char> outputMemory;

    JUCE_DECLARE_NON_COPYABLE (QxModEngineBase)
};
