#pragma once

#include <array>
#include <memory>

#include "AsgmKnob.h"
#include "BtnBase.h"
#include "QxGuiBase.h"
#include "SharedFuncs.h"
#include "gui/lookandfeel/QxCLAF_PauseButton.h"

class MasterData;
class AudioPluginAudioProcessorEditor;

/** The modulatable on/off control of the repeat, reverse, tape-stop and trigger units: a button
    and the three assign knobs of its slots, in a row under the button while a slot holds a source
    or a source is being dragged. While a slot holds a source, a 60 ms poll reads the live offset
    from MasterData's effect map and the button shows the effective state.

    The panel binds the editor's refresh and drag-state Values one second after construction,
    or later as soon as it is placed inside an editor (a panel that is hidden then binds all the
    same). Message thread only. */
class MBtnPanel : public QxGuiBase,
                  public juce::Timer,
                  public juce::Value::Listener
{
public:
    MBtnPanel (MasterData& masterData, juce::UndoManager& undoManager, juce::String name, int unused);
    ~MBtnPanel() override;

    /** Binds the button to letter + "0" (off by default, stored as the integer 0 or 1) and slot
        i's assign knob to letter + (2i + 1) and letter + (2i + 2). The flags have no effect. */
    void setAttaches (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String letter, bool, bool);

    /** Binds the shared Values when the panel is inside an editor (hidden or not). Runs at every
        enablement change, one second after construction, and from then on whenever the panel is
        placed somewhere new. */
    void updateListeners();

    bool anySlotActive() const;
    bool showsAssignLayout() const;

    void enablementChanged() override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback() override;
    void valueChanged (juce::Value&) override;
    void parentHierarchyChanged() override;

    MasterData& masterData;

    juce::SharedResourcePointer<QxCLAF_PauseButton> buttonLook;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    BtnBase button;
    std::array<std::unique_ptr<AsgmKnob>, 3> asgmKnobs;

    bool dragFlag = false;
    bool bound = false;
    bool bindDue = false;

    /** Key of the live offset in the effect map: unit id x 100 (the trigger is the unit's first
        modulatable parameter). The owning panel sets it. */
    int dispKey = 1000;

    juce::Value refreshValue, dragStateValue;

    static constexpr int pollIntervalMs = 60;
    static constexpr int buttonRefreshDelayMs = 400;
    static constexpr int enableDelayMs = 300;
    static constexpr int bindDelayMs = 1000;
    static constexpr int assignRowHeight = 20;

private:
    AudioPluginAudioProcessorEditor* findEditor() const;
    void readDragFlag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MBtnPanel)
};
