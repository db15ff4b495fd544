#pragma once

#include <array>
#include <functional>
#include <vector>

#include "EnvfData.h"
#include "GateSeqData.h"
#include "LfoData.h"
#include "QxDataModelBase.h"
#include "RebuildHold.h"
#include "RndData.h"
#include "ShaperData.h"
#include "StepSeqData.h"
#include "TwodLfoData.h"
#include "XyData.h"
#include "platform/QxAtomic.h"
#include "platform/QxPublishedList.h"

/** Model of the modulation rack: the source ids in rack order (parsed from "Z_b"), the requests
    through which the list and a settings reload reach the modulation host and the interface, the
    settings-changed signal, and one settings record per possible source instance of each kind
    (for the interface; the running sources keep records of their own). */
class ModSrcData : public QxDataModelBase, private juce::MultiTimer
{
public:
    /** Most sources the rack holds; ids past this are dropped. */
    static constexpr int maxSources = 256;
    using IdList = qx::PublishedList<int, maxSources>;

    explicit ModSrcData (juce::UndoManager& um);
    ~ModSrcData() override;

    /** Routes one setting to a record: the third character of id names the kind ("A" LFO,
        "B" 2-D LFO, "C" random, "D" envelope follower, "E" XY, "F" step sequencer, "G" gate
        sequencer, "H" shaper, "I" the spare kind), the characters from the fourth on the
        instance. Unknown kinds and instances out of range change nothing. */
    void setParamVal (const juce::String& id, float value) override;

    /** One display output of one record, chosen by a code: category x 100 + instance x 10 +
        output (1000 is the first LFO record's first output). Unknown categories give 0. */
    float getModDispVal (int code) const noexcept;

    /** Binds the "mastertree" root from which updateModOrder reads. */
    void setValueTreeToCashedVt (juce::ValueTree& tree) { treeHandle = tree; }

    /** Re-reads "Z_b" and publishes the parsed ids; the list flags follow 100 ms after the last call. */
    void updateModOrder();

    /** True while a change of "Z_b" waits for its 100 ms to pass. */
    bool isListUpdatePending() const { return isTimerRunning (listTimerId); }

    /** Hands a change of "Z_b" that waits for its 100 ms to the modulation host now (message thread). */
    void flushListUpdate()
    {
        if (isListUpdatePending())
            timerCallback (listTimerId);
    }

    /** Raises listChanged (and reloadStates with reload) and tells the modulation host
        (message thread). While rebuilds are held, the request waits for the hold to end. */
    void requestRebuild (bool reload);

    /** Holds (true) or releases (false) the requests to the modulation host, as FxData does
        during a state load; releasing hands over what was requested meanwhile, once. */
    void holdRebuilds (bool hold);

    /** Called on the message thread whenever a rebuild is requested (the modulation host sets it). */
    std::function<void()> onRebuildRequest;

    /** The last parsed order (message thread). */
    const std::vector<int>& getModIds() const noexcept { return modIds; }

    /** The parsed order as published to the audio thread. */
    const IdList& getPublishedIds() const noexcept { return publishedIds; }

    /** The spare record kind "I": a power switch, four modulatable values and four displays. */
    struct KindIRecord
    {
        qx::Relaxed<bool> power { true };
        std::array<MyParam<float>, 4> params {};
        std::array<qx::Relaxed<float>, 4> display {};
    };

    std::array<LfoData, 8> lfoRecs;
    std::array<TwodLfoData, 4> twodLfoRecs;
    std::array<RndData, 8> rndRecs;
    std::array<EnvfData, 4> envfRecs;
    std::array<XyData, 4> xyRecs;
    std::array<StepSeqData, 4> stepSeqRecs;
    std::array<GateSeqData, 4> gateSeqRecs;
    std::array<ShaperData, 4> shaperRecs;
    std::array<KindIRecord, 2> kindIRecs;

    qx::Flag listChanged, listChangedGui, reloadStates;
    qx::Flag settingsChanged { true };

    static constexpr int listTimerId = 0;
    static constexpr int listDelayMs = 100;

private:
    void timerCallback (int timerId) override;

    std::vector<int> modIds;
    IdList publishedIds;
    RebuildHold rebuildHold;
    juce::ValueTree treeHandle;
};
