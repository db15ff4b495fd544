#pragma once

#include <functional>
#include <vector>

#include "QxDataModelBase.h"
#include "RebuildHold.h"
#include "platform/QxAtomic.h"
#include "platform/QxPublishedList.h"

/** Model of one effect lane: mute, solo, bypass, gain and mix, the unit ids of its rack in order
    (parsed from the lane's order property "Z_c" + lane number) and the two requests that tell the
    lane's engine to rebuild its chain or to reload its units' settings. The message thread writes;
    the lane engine reads on the audio thread. */
class FxData : public QxDataModelBase
{
public:
    /** Most units one lane holds; ids past this are dropped from the chain. */
    static constexpr int maxUnitsPerLane = 512;
    using OrderList = qx::PublishedList<int, maxUnitsPerLane>;

    FxData (juce::UndoManager& um, int laneIndex);

    void setParamVal (const juce::String&, float) override {}

    /** Binds the "mastertree" root from which updateFxOrder reads. */
    void setValueTreeToCashedVt (juce::ValueTree& tree);

    /** Re-reads "Z_c" + lane number, publishes the parsed ids and raises orderChanged. */
    void updateFxOrder();

    /** Raises orderChanged (and reloadStates with reload) and tells the lane's engine. While
        rebuilds are held (see holdRebuilds), the request waits for the hold to end. */
    void requestRebuild (bool reload);

    /** Holds (true) or releases (false) the requests to the lane's engine: a state load replaces
        the tree one property and child at a time, and the engine must build from the complete
        tree, once. Releasing hands over what was requested meanwhile, as one request. */
    void holdRebuilds (bool hold);

    /** Called on the message thread whenever a rebuild is requested (the lane's engine sets it). */
    std::function<void()> onRebuildRequest;

    /** The last parsed order (message thread). */
    const std::vector<int>& getFxOrder() const noexcept { return fxOrder; }

    /** The parsed order as published to the audio thread. */
    const OrderList& getPublishedOrder() const noexcept { return publishedOrder; }

    const int laneIdx;
    qx::Flag orderChanged, reloadStates;
    qx::Relaxed<bool> mute { false }, solo { false }, bypass { false };
    qx::Relaxed<float> gain { 0.0f }, mix { 1.0f };

private:
    std::vector<int> fxOrder;
    OrderList publishedOrder;
    RebuildHold rebuildHold;
    juce::ValueTree treeHandle;
};
