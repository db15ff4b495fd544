#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_NotePanel.h"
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
