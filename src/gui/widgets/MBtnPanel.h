#pragma once

#include "BtnBase.h"
#include "ModSlotsPanelBase.h"
#include "SharedFuncs.h"
#include "gui/lookandfeel/QxCLAF_PauseButton.h"

/** The modulatable on/off control of the repeat, reverse, tape-stop and trigger units: a button
    and the three assign knobs of its slots, in a row under the button while a slot holds a source
    or a source is being dragged. While a slot holds a source, a 60 ms poll reads the live offset
    from MasterData's effect map and the button shows the effective state.

    The panel binds the editor's refresh and drag-state Values one second after construction,
    or later as soon as it is placed inside an editor (a panel that is hidden then binds all the
    same). Message thread only. */
class MBtnPanel : public ModSlotsPanelBase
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

    void enablementChanged() override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback() override;
    void parentHierarchyChanged() override;

    juce::SharedResourcePointer<QxCLAF_PauseButton> buttonLook;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    BtnBase button;

    // dispKey: the live offset's key in the effect map, unit id x 100 (the trigger is the unit's
    // first modulatable parameter); the owning panel sets it.

    static constexpr int pollIntervalMs = 60;
    static constexpr int buttonRefreshDelayMs = 400;
    static constexpr int enableDelayMs = 300;
    static constexpr int assignRowHeight = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MBtnPanel)
};
