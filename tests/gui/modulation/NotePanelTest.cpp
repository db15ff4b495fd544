#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/PeerMouse.h"
#include "gui/modulation/Mod_NotePanel.h"
#include "gui/window/MenuTestSupport.h"
#include "gui/window/PluginEditor.h"

namespace
{
using qxtest::ModRackFixture;

Mod_NotePanel& note (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_NotePanel&> (*p); }

bool editorHasChild (AudioPluginAudioProcessorEditor& editor, const juce::String& id)
{
    for (auto* c : editor.getChildren())
        if (c->getComponentID() == id)
            return true;
    return false;
}
} // namespace

// A new notepad: the hint, an empty "A_J_b" stored, no handle and no power switch, the buttons.
TEST (NotePanel, NewUnit)
{
    ModRackFixture f;
    auto& p = note (f.add (25));
    EXPECT_EQ (p.getTitle(), "NOTEPAD1");
    EXPECT_TRUE (f.unit (25100).hasProperty ("A_J_b"));
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "");
    EXPECT_EQ (p.textField.getTextToShowWhenEmpty(), "Enter your text here.");
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    EXPECT_FALSE (p.titleBar.powerButton.isVisible());
    EXPECT_EQ (p.openBtn.getButtonText(), "Open");
    EXPECT_TRUE (p.openBtn.getClickingTogglesState());
    EXPECT_EQ (p.clearBtn.getButtonText(), "Trash2");
    EXPECT_EQ (p.getPnlW(), 180);
    EXPECT_EQ (p.presetExt, ".mnote");
}

// Layout in the rack's 180-px row: the field over the button row of 24 px.
TEST (NotePanel, Layout)
{
    ModRackFixture f;
    auto& p = note (f.add (25));
    ASSERT_EQ (p.getHeight(), 180);
    const auto field = p.textField.getBounds();
    EXPECT_EQ (p.openBtn.getHeight(), 24);
    EXPECT_EQ (p.clearBtn.getBottom(), p.openBtn.getBottom());
    EXPECT_EQ (field.getBottom() + 1, p.openBtn.getY());
    EXPECT_EQ (p.clearBtn.getX(), field.getX());
    EXPECT_EQ (p.openBtn.getRight(), field.getRight());
    EXPECT_EQ (p.clearBtn.getWidth() + 1 + p.openBtn.getWidth(), field.getWidth());
    p.setSize (30, 30);
    for (auto* c : p.getChildren())
        EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
}

// Typing reaches "A_J_b" after the write delay, in one undo step; Clear empties field and
// property; undo brings the text back into the field.
TEST (NotePanel, TypingAndClearing)
{
    ModRackFixture f;
    auto& p = note (f.add (25));
    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    p.textField.insertTextAtCaret ("a");
    p.textField.insertTextAtCaret ("bc");
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "") << "nothing is written per key";
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.unit (25100)["A_J_b"].toString() == "abc"; }, 2000));
    EXPECT_EQ (f.undoSteps(), before + 1);

    p.clearBtn.triggerClick();
    qxtest::pump (20);
    EXPECT_TRUE (p.textField.isEmpty());
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "");
    EXPECT_EQ (f.undoSteps(), before + 2);

    f.undo();
    EXPECT_EQ (p.textField.getText(), "abc");

    // Initialize empties it too, with the field's own undo history.
    p.initialize();
    EXPECT_TRUE (p.textField.isEmpty());
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "");
}

// Duplicating copies the text; a restored note shows its text and a number or a megabyte of
// text is shown without anything written.
TEST (NotePanel, DuplicateAndRestored)
{
    ModRackFixture f;
    juce::String big;
    const juce::String line = juce::String::repeatedString ("x", 99) + "\n";
    while (big.length() < 1024 * 1024)
        big << line;
    auto& restored = note (f.restore (25100, { { "A_J_b", "hello" } }));
    note (f.restore (25101, { { "A_J_b", 42 } }));
    auto& huge = note (f.restore (25102, { { "A_J_b", big } }));
    EXPECT_EQ (restored.textField.getText(), "hello");
    EXPECT_EQ (huge.textField.getTotalNumChars(), big.length());
    EXPECT_EQ (f.unit (25101)["A_J_b"].toString(), "42");
    EXPECT_TRUE (f.unit (25101)["A_J_b"].isInt());
    EXPECT_EQ (f.undoSteps(), 0);

    restored.duplicate();
    f.waitForSave();
    auto* copy = f.panel (25103);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (note (copy).textField.getText(), "hello");
    EXPECT_EQ (f.unit (25103)["A_J_b"].toString(), "hello");
}

// The floating window: in a 1000 x 600 editor it opens at (320, 180), 360 x 240, titled
// "NotePad", with the panel's field hidden; its own close turns "Open" off and returns the field;
// typing in it reaches the tree; "Open" again closes it.
TEST (NotePanel, FloatingWindow)
{
    ModRackFixture f (true);
    auto& editor = *f.editor();
    auto& p = note (f.add (25));
    editor.setSize (1000, 600);
    ASSERT_EQ (editor.getWidth(), 1000);
    ASSERT_EQ (editor.getHeight(), 600);

    p.openBtn.triggerClick();
    qxtest::pump (20);
    ASSERT_TRUE (editorHasChild (editor, "25100"));
    EXPECT_EQ (p.window.getBounds(), juce::Rectangle<int> (320, 180, 360, 240));
    EXPECT_EQ (p.window.getName(), "NotePad");
    EXPECT_FALSE (p.textField.isVisible());
    EXPECT_TRUE (p.openBtn.getToggleState());

    p.floatPanel.textEditor.insertTextAtCaret ("from the window");
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.unit (25100)["A_J_b"].toString() == "from the window"; }, 2000));

    p.window.closeButtonPressed();
    EXPECT_FALSE (editorHasChild (editor, "25100"));
    EXPECT_FALSE (p.openBtn.getToggleState());
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return p.textField.isVisible(); }, 1000));
    EXPECT_EQ (p.textField.getText(), "from the window");

    // Open, then the button again closes it.
    p.openBtn.triggerClick();
    qxtest::pump (20);
    ASSERT_TRUE (editorHasChild (editor, "25100"));
    p.openBtn.triggerClick();
    qxtest::pump (20);
    EXPECT_FALSE (editorHasChild (editor, "25100"));
    EXPECT_FALSE (p.openBtn.getToggleState());

    // Deleting the unit while its window is open takes the window away.
    p.openBtn.triggerClick();
    qxtest::pump (20);
    ASSERT_TRUE (editorHasChild (editor, "25100"));
    f.rack().deleteModule (25100);
    f.waitForSave();
    EXPECT_FALSE (editorHasChild (editor, "25100"));
}

//==============================================================================
// Nothing typed is lost: text typed just before the editor closes (in the panel's field or in
// the floating window's) is written as the editor goes, as one undo step, and is there when the
// editor opens again.
TEST (NotePanel, TextTypedJustBeforeTheEditorClosesIsKept)
{
    for (bool inWindow : { false, true })
    {
        qxtest::EditorFixture e;
        auto& rack = e.waitForMainPanel().modMainPanel.content;
        qxtest::pumpUntil ([&] { return ! rack.addComps.empty(); });
        rack.addModule ((ModId) 25, 0, false);
        qxtest::pumpUntil ([&] { return ! rack.isTimerRunning (Mod_CenterContent::saveTimerId); }, 1000);
        auto* p = dynamic_cast<Mod_NotePanel*> (rack.findPanel (25100));
        ASSERT_NE (p, nullptr);
        auto& um = e.processor->undoManager;
        um.clearUndoHistory();
        um.beginNewTransaction();

        const juce::String text (inWindow ? "typed in the window" : "typed in the panel");
        if (inWindow)
        {
            e.editor->setSize (1000, 600);
            p->openBtn.triggerClick();
            qxtest::pump (20);
            ASSERT_TRUE (p->isWindowOpen());
            p->floatPanel.textEditor.insertTextAtCaret (text);
        }
        else
        {
            p->textField.insertTextAtCaret (text);
        }
        e.close(); // at once: the write delay has not run

        const auto child = e.processor->masterTree.getChildWithName ("M25100");
        EXPECT_EQ (child["A_J_b"].toString(), text) << inWindow;
        EXPECT_EQ (um.getUndoDescriptions().size(), 1) << inWindow;
        um.undo(); // the typing is one step
        EXPECT_EQ (child["A_J_b"].toString(), "") << inWindow;
        um.redo();
        EXPECT_EQ (child["A_J_b"].toString(), text) << inWindow;

        e.open();
        auto& again = e.waitForMainPanel().modMainPanel.content;
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return again.findPanel (25100) != nullptr; }));
        EXPECT_EQ (dynamic_cast<Mod_NotePanel&> (*again.findPanel (25100)).textField.getText(), text) << inWindow;
    }
}

// Deleting the unit right after typing keeps the text in its child (which stays in the state),
// whether the panel's own "Delete" or the rack removes it.
TEST (NotePanel, TextTypedJustBeforeTheUnitIsDeletedIsKept)
{
    ModRackFixture f;
    auto& byMenu = note (f.add (25));
    auto& byRack = note (f.add (25));
    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    byMenu.textField.insertTextAtCaret ("first");
    byRack.textField.insertTextAtCaret ("second");
    byMenu.deleteThisModule();
    f.rack().deleteModule (25101);
    f.waitForSave();
    EXPECT_EQ (f.panel (25100), nullptr);
    EXPECT_EQ (f.panel (25101), nullptr);
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "first");
    EXPECT_EQ (f.unit (25101)["A_J_b"].toString(), "second");
    EXPECT_GE (f.undoSteps(), before + 2);
}

// An undo or redo that arrives while an edit waits (no press came first) reloads the field only
// after the edit is written: the text typed stays, in the field and in the tree.
TEST (NotePanel, UndoRightAfterTypingKeepsTheText)
{
    ModRackFixture f;
    auto& p = note (f.add (25));
    f.um().beginNewTransaction();
    p.textField.insertTextAtCaret ("abc");
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.unit (25100)["A_J_b"].toString() == "abc"; }, 2000));
    f.um().beginNewTransaction();

    p.textField.insertTextAtCaret ("def");
    qxtest::pump (5);
    ASSERT_TRUE (p.isWritePending());
    f.undo(); // undoes "abc", then the panels reload
    ASSERT_EQ (f.unit (25100)["A_J_b"].toString(), "abcdef"); // (else the next undo would take the unit away)
    EXPECT_EQ (p.textField.getText(), "abcdef");
    EXPECT_FALSE (p.isWritePending());
    qxtest::pump (2 * Mod_NotePanel::writeDelayMs);
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "abcdef") << "nothing else written later";

    // Without an edit waiting, an undo reloads the field as before.
    f.undo();
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "");
    EXPECT_EQ (p.textField.getText(), "");
}

// On screen: a click on the editor's Undo button right after typing writes the typing first, so
// the undo takes exactly that typing back; Redo brings it again. A click inside the field goes on
// with the edit.
TEST (NotePanel, UndoButtonRightAfterTypingUndoesTheTyping)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ModRackFixture f (true);
    auto& editor = *f.editor();
    auto& p = note (f.add (25));
    editor.addToDesktop (0);
    editor.setVisible (true);
    ModRackFixture::settle (50);
    qxtest::PeerMouse mouse (editor);
    ASSERT_NE (mouse.peer, nullptr);
    auto& bar = editor.getMainPanel()->menuPanel;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    auto click = [&] (juce::Component& c) {
        const auto at = mouse.centreOf (c);
        mouse.at (at);
        mouse.at (at, left);
        mouse.at (at);
    };

    f.um().beginNewTransaction();
    p.textField.insertTextAtCaret ("abc");
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.unit (25100)["A_J_b"].toString() == "abc"; }, 2000));
    f.um().beginNewTransaction();
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return bar.undoButton.isEnabled(); }, 2000));

    p.textField.insertTextAtCaret ("def");
    qxtest::pump (5); // the keystroke's own messages
    click (p.textField);
    EXPECT_TRUE (p.isWritePending()) << "a click in the field goes on with the edit";
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "abc");

    click (bar.undoButton);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return ! editor.isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer); }, 1000));
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "abc") << "the undo took the typing back";
    EXPECT_EQ (p.textField.getText(), "abc");
    EXPECT_FALSE (p.isWritePending());

    ASSERT_TRUE (qxtest::pumpUntil ([&] { return bar.redoButton.isEnabled(); }, 2000));
    click (bar.redoButton);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return p.textField.getText() == "abcdef"; }, 1000));
    EXPECT_EQ (f.unit (25100)["A_J_b"].toString(), "abcdef");
    editor.removeFromDesktop();
}
