#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "CalcUtils.h"
#include "QxUnitSettings.h"
#include "Scurve.h"
#include "SharedTable.h"

class MasterData;

/** Base of every effect engine, the audio side of one unit in a lane's rack.

    Threads: the unit is built, bound to its "F" + id child, loaded and prepared on the message
    thread; the lane then runs `process`, `reset` and `updateDispSig` on the audio thread. Setting
    changes arrive through the tree listener on the message thread and only store atomics (the
    shared decoder of QxUnitSettings), which `process` picks up at its next block.

    Conventions every engine follows: "a" is the power switch; a block processed while off sets
    resetRequested and lets the input through dry; the first block on again calls reset() first
    (beginBlock does both). Modulatable parameters are evaluated once per block with evalParam,
    which also publishes the live modulation offset for the panels. */
class QxFxEngineBase : public juce::dsp::ProcessorBase, public juce::ValueTree::Listener
{
public:
    /** unitId: type x 1000 + instance; root: the "mastertree" tree; settings: the unit's table. */
    QxFxEngineBase (int unitId, juce::ValueTree& root, MasterData& data, QxSettingsTable settings);
    ~QxFxEngineBase() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    /** Re-copies the shared work blocks from the data model (every prepare calls it first). */
    virtual void prepareSliders();
    virtual void resetSliders() {}
    virtual void setModSigBlk (juce::dsp::AudioBlock<float>& block) { modSigBlk = block; }
    virtual void setDryBlk (juce::dsp::AudioBlock<float>&) {}
    /** Called by the lane after its mix, every block. */
    virtual void updateDispSig() {}
    virtual void syncToHost (float, bool) {}
    virtual void loopBackToStart() {}
    /** The unit's latency in samples. */
    virtual int getNumLatency() { return 0; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** One setting by property name; the default decodes it through the unit's table. */
    virtual void setParamVal (const juce::String& name, float value);

    /** Applies every property of a tree through setParamVal and marks the unit fresh. */
    void loadUnitStateFromVt (const juce::ValueTree& tree);

    /** Binds the unit to its child "F" + id of root (an invalid tree when there is none) and
        listens to it (message thread). */
    void attachToTree (const juce::ValueTree& root);

    int getUnitId() const noexcept { return unitId; }
    int getType() const noexcept { return unitId / 1000; }
    const juce::ValueTree& getUnitTree() const noexcept { return unitTree; }
    const QxUnitSettings& getSettings() const noexcept { return settings; }

    /** The name of a unit's child in the state tree: "F" + id. */
    static juce::Identifier childTypeFor (int unitId) { return juce::Identifier ("F" + juce::String (unitId)); }

    /** Display key of a status value (gain reduction and the like). */
    int statusKey (int subKey = 50) const noexcept { return dispKeyBase + subKey; }

protected:
    /** Power rule: true when the unit is on for this block (a pending reset runs first); false
        when off (a reset is then requested for the next switch-on). */
    bool beginBlock() noexcept;

    /** base + modulation offset of a modulatable letter, clamped to its bounds; publishes the
        offset under display key base + the parameter's position. Audio thread, once per block. */
    float evalParam (char letter) noexcept;

    /** The modulation offset alone (clamped to -1..1), without publishing it. */
    float modulationOffset (const MyParam<float>& p) const noexcept;

    /** Publishes a display value under display-key base + subKey. */
    void publish (int subKey, float value) noexcept;

    bool isOn (char letter) const noexcept { return settings.isOn (letter); }
    int choice (char letter) const noexcept { return settings.choice (letter); }
    float value (char letter) const noexcept { return settings.value (letter); }

    juce::SharedResourcePointer<SharedTable> sharedTable;
    juce::SharedResourcePointer<Scurve> scurve;
    const int unitId;
    const int dispKeyBase;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    /** Views on MasterData's shared work blocks. Every unit of every lane shares them, one after
        the other, so they belong to the audio thread: nothing that runs on the message thread
        (construction, prepare, reset or loading of a unit being built) writes them, and a unit
        fills what it reads of them in the same block, at the point of use. */
    juce::dsp::AudioBlock<float> modSigBlk, workBlk3, workBlk4, dryBlk;
    CalcUtils calcUtils;
    const float rateModScale = 0.8f;
    qx::Relaxed<bool> justReset { true };
    bool resetRequested = false;
    MasterData& master;
    QxUnitSettings settings;
    juce::ValueTree unitTree;

    static constexpr double shortRampSeconds = 0.001, gainRampSeconds = 0.01;

    JUCE_DECLARE_NON_COPYABLE (QxFxEngineBase)
};
