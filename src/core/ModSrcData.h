#pragma once

#include <vector>

#include "QxDataModelBase.h"
#include "platform/QxAtomic.h"
#include "platform/QxPublishedList.h"

/** Model of the modulation rack: the source ids in rack order (parsed from "Z_b"), the requests
    through which the list and a settings reload reach the modulation host (audio thread) and the
    interface, and the settings-changed signal. */
class ModSrcData : public QxDataModelBase, private juce::MultiTimer
{
public:
    /** Most sources the rack holds; ids past this are dropped. */
    static constexpr int maxSources = 256;
    using IdList = qx::PublishedList<int, maxSources>;

    explicit ModSrcData (juce::UndoManager& um);
    ~ModSrcData() override;

    void setParamVal (const juce::String& id, float value) override;

    /** Binds the "mastertree" root from which updateModOrder reads. */
    void setValueTreeToCashedVt (juce::ValueTree& tree) { treeHandle = tree; }

    /** Re-reads "Z_b" and publishes the parsed ids; the list flags follow 100 ms after the last call. */
    void updateModOrder();

    /** The last parsed order (message thread). */
    const std::vector<int>& getModIds() const noexcept { return modIds; }

    /** The parsed order as published to the audio thread. */
    const IdList& getPublishedIds() const noexcept { return publishedIds; }

    qx::Flag listChanged, listChangedGui, reloadStates;
    qx::Flag settingsChanged { true };

    static constexpr int listTimerId = 0;
    static constexpr int listDelayMs = 100;

private:
    void timerCallback (int timerId) override;

    std::vector<int> modIds;
    IdList publishedIds;
    juce::ValueTree treeHandle;
};
