#pragma once

#include <array>
#include <memory>

#include "AsgmKnob.h"
#include "QxGuiBase.h"

class MasterData;
class AudioPluginAudioProcessorEditor;

/** What the knob and button controls of a modulatable parameter share: the three assign knobs
    of the parameter's slots, and the binding to the editor's refresh and drag-state Values. While
    a modulation source is being dragged anywhere in the editor (the drag flag) or a slot holds a
    source, the control shows its assign layout.

    The binding finds the editor among the panel's ancestors; outside an editor nothing is bound.
    Message thread only. */
class ModSlotsPanelBase : public QxGuiBase,
                          public juce::Timer,
                          public juce::Value::Listener
{
public:
    explicit ModSlotsPanelBase (MasterData& masterData);
    ~ModSlotsPanelBase() override;

    /** True while some slot holds a source. */
    bool anySlotActive() const;

    /** True while the panel shows its assign layout. */
    bool showsAssignLayout() const;

    void valueChanged (juce::Value&) override;

    MasterData& masterData;

    std::array<std::unique_ptr<AsgmKnob>, 3> asgmKnobs;

    bool dragFlag = false;
    bool bound = false;

    /** Set once the binding delay has passed: from then on the panel binds as soon as it is
        inside an editor. */
    bool bindDue = false;

    /** Key of the parameter's live offset in MasterData's maps. The owning panel sets it. */
    int dispKey = 1000;

    juce::Value refreshValue, dragStateValue;

    static constexpr int bindDelayMs = 1000;

protected:
    /** Builds and shows the assign knobs (called where they belong in the children's order). */
    void createAssignKnobs (juce::UndoManager& undoManager);

    /** Binds slot i's assign knob to letter + (2i + 1) (source) and letter + (2i + 2) (depth). */
    void attachSlots (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& letter);

    /** Binds the shared Values once, when the panel is inside an editor; true if it is bound. */
    bool bindToEditor();

    AudioPluginAudioProcessorEditor* findEditor() const;

private:
    void readDragFlag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSlotsPanelBase)
};
