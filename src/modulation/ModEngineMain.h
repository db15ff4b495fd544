#pragma once

#include <array>
#include <memory>
#include <vector>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

#include "QxModEngineBase.h"
#include "WaveTables.h"
#include "core/ModSrcData.h"
#include "engine/QxChainHandover.h"
#include "engine/SharedTable.h"

class MasterData;

/** The modulation host: keeps one engine per active modulation source and renders them all once
    per block, ahead of the lanes, in the order of its list (creation order: a new source is
    appended, whatever its place in the rack); it also publishes the eight macros under
    20100..20107.

    Rebuilds are split between the threads. On the message thread `rebuildFromModel` builds the
    sources a new rack list needs (bound to their "M" + id child, loaded and prepared), after a
    state load replaces those whose settings changed, and posts the new list to a single-slot mailbox.
    At the start of its next block the audio thread swaps the list in (sources need no fade),
    writes 0 under the ids of the sources that left, so that parameters still assigned to them
    read 0, and hands the old list back through a second mailbox. The message thread deletes a
    source only once no list the audio thread may hold refers to it. */
class ModEngineMain : public juce::dsp::ProcessorBase
{
public:
    ModEngineMain (juce::ValueTree& root, MasterData& data);
    ~ModEngineMain() override;

    /** Host preparation (never concurrent with process): prepares every source with the sample rate and block size. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** One block (audio thread): takes a posted list, publishes the block length and the macros,
        then runs every source and lets each publish its display values. The audio passes
        unchanged. */
    void process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept override;

    /** Puts a posted list in place now (the audio thread, or another thread while the audio is
        stopped). */
    void applyWaitingChanges() noexcept;

    /** Resets every running source and the block length (audio thread, or while prepared). */
    void reset() override;

    /** Restarts the sequencing sources after the host jumped back inside its loop (audio thread). */
    void loopBackToStart() noexcept;

    /** Builds the list the rack names (after a state load, every source made to play its own
        child's settings: re-bound when they are the same, replaced in its place when they
        differ) and posts it when it differs from the list last posted. Message thread; takes
        the rack model's list flags. */
    void rebuildFromModel();

    /** Deletes the sources and lists the audio thread has let go of (message thread). */
    void collectGarbage();

    /** Ids of the sources the audio thread runs now, in list order (audio thread, or tests while idle). */
    std::vector<int> activeSourceIds() const;

    /** Source at position i of the running list (nullptr past the end). */
    QxModEngineBase* getActiveSource (int i) const noexcept
    {
        const auto& list = lists.running();
        return i >= 0 && i < list.size ? list.units[(size_t) i] : nullptr;
    }

    /** Number of sources that exist, running or waiting for deletion (message thread). */
    int numSourcesAlive() const;

    static constexpr int firstMacroId = 20100;
    static constexpr int numMacros = 8;
    static constexpr int secondOutputOffset = 1000;

private:
    struct SourceList
    {
        std::array<QxModEngineBase*, ModSrcData::maxSources> units {};
        int size = 0;
    };

    void silenceDeparted (const SourceList& outgoing, const SourceList& incoming) noexcept;
    QxModEngineBase* createSource (int sourceId);

    MasterData& master;
    ModSrcData& model;
    juce::dsp::ProcessSpec modSpec { 44100.0, 512, 2 };

    // Hand-over between the threads; its message side runs under builderLock.
    QxChainHandover<QxModEngineBase, SourceList> lists;

    // Message side.
    juce::CriticalSection builderLock;
    juce::ValueTree rootTree;
    std::shared_ptr<ModEngineMain*> hookTarget;

    // Tables the sources share, held for the host's (and so the processor's) life so that no
    // source ever builds them first.
    juce::SharedResourcePointer<WaveTables> waveTables;
    juce::SharedResourcePointer<SharedTable> sharedTable;

    JUCE_DECLARE_NON_COPYABLE (ModEngineMain)
};
