#pragma once

#include "Mod_UnitPanelBase.h"
#include "gui/lookandfeel/QxCLAF_IconButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/MyDocumentWindow.h"
#include "gui/widgets/NotePadFloatPanel.h"

/** The notepad of the modulation rack: a free text (the unit's "A_J_b") in a text field, with
    "Trash2" (clears it) and "Open" (a larger floating window over the editor with a second
    field on the same text) under it. It modulates nothing: no drag handle, no power switch.

    Both fields edit the text; 200 ms after the last keystroke (timer 0) the text is written in an
    undo step of its own, so typing never writes per key. An edit still waiting is written at
    once when it must not wait: a mouse press outside both fields (before the undo button or any
    other control acts, so an undo right after typing undoes the typing), before the tree is read
    back (after undo and redo, command 1000), before the unit is deleted and when the panel goes
    (the editor closes). While the window is open the panel's own field is hidden; timer 1
    (100 ms) notices the window's own close and shows it again. Message thread only. */
class Mod_NotePanel final : public Mod_UnitPanelBase,
                            public juce::Value::Listener,
                            public juce::ComponentListener,
                            public juce::MultiTimer
{
public:
    Mod_NotePanel (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_NotePanel() override;

    /** Empties the field (and its own undo history) and the stored text. */
    void initialize() override;

    /** Creates an empty "A_J_b" (without undo) when missing and shows the stored text. */
    void setAttaches (juce::ValueTree& tree) override;
    int getPnlW() const override { return panelWidth; }
    void undoRedoTrigged() override;
    /** Writes an edit still waiting, then removes the unit from the rack (destroys the panel). */
    void deleteThisModule() override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void valueChanged (juce::Value&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback (int timerID) override;

    /** Writes the field's text into "A_J_b" in a new undo step, when it differs. */
    void updateTree();

    /** Shows the stored text in both fields (empty when missing or not a text), after writing
        an edit still waiting. */
    void loadTxtFromVt();

    /** Writes an edit still waiting for timer 0 now, in its own undo step; nothing when none
        waits or the unit's child is no longer in the state (a load replaced it). */
    void writePendingText();

    /** Whether the field holds an edit not yet written: its text differs from the text last
        loaded into it or written from it (known at once, before the field's change
        notification arrives). */
    bool isWritePending() const { return fieldText() != syncedText; }

    /** The open button's action: opens the window over the editor, or closes it when open. */
    void toggleWindow();

    /** Whether the window is a child of the editor now. */
    bool isWindowOpen() const;

    enum TimerIds
    {
        writeTimer = 0,
        watchTimer = 1
    };

    static constexpr int writeDelayMs = 200, watchIntervalMs = 100;
    static constexpr int panelWidth = 180;
    static constexpr int themeColour = 26;
    static inline const juce::Identifier textProperty { "A_J_b" };

    juce::SharedResourcePointer<QxCLAF_IconButton> iconBtnLaf;
    juce::TextEditor textField;
    AniButton openBtn, clearBtn;
    NotePadFloatPanel floatPanel;
    MyDocumentWindow window;

private:
    /** While an edit waits: a mouse press anywhere outside both fields writes it first. */
    struct PressWatcher final : juce::MouseListener
    {
        explicit PressWatcher (Mod_NotePanel& p) : panel (p) {}
        void mouseDown (const juce::MouseEvent& e) override;
        Mod_NotePanel& panel;
    };

    void textEdited();
    void stopWatchingPresses();

    juce::TextEditor& windowField() { return floatPanel.textEditor; }
    const juce::TextEditor& windowField() const { return floatPanel.textEditor; }
    /** The text being edited: the window's field while the window is open, else the panel's. */
    juce::String fieldText() const;

    juce::String syncedText; // what the fields and "A_J_b" last agreed on
    PressWatcher pressWatcher { *this };
    bool watchingPresses = false;
    void initButton (AniButton& button, const juce::String& text, bool toggles, const juce::String& tooltip, const juce::String& corners);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_NotePanel)
};
