#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Common base of the data models: a state-tree listener that receives settings as
    (property name, value) pairs. */
class QxDataModelBase : public juce::ValueTree::Listener
{
public:
    explicit QxDataModelBase (juce::UndoManager& um) : undoManager (um) {}
    ~QxDataModelBase() override = default;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

    /** Applies one setting: a property name and its value. */
    virtual void setParamVal (const juce::String& id, float value) { juce::ignoreUnused (id, value); }

    /** Hooks for the modulation-assignment state of a model; empty here. */
    virtual void updateModActiveStates (int) {}
    virtual void updateModActiveStates (int, int) {}

protected:
    juce::UndoManager& undoManager;

    JUCE_DECLARE_NON_COPYABLE (QxDataModelBase)
};
