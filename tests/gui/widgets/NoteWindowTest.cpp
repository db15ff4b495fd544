#include <memory>

#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "gui/widgets/MyDocumentWindow.h"
#include "gui/widgets/NotePadFloatPanel.h"
#include "gui/window/MenuTestSupport.h"
#include "platform/QxFonts.h"

namespace
{
using qxtest::pump;
using qxtest::pumpUntil;

constexpr int noteId = 25100;

/** The note window as the note-pad panel sets it up: its unit id, title and background, the
    unit id as component ID, a close button on the left, its text panel as content. */
struct NoteWindow
{
    NoteWindow()
    {
        window.setComponentID (juce::String (noteId));
        window.setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, true);
        window.setTitleBarHeight (22);
        window.setContentNonOwned (&content, false);
        window.setSize (400, 300);
    }
    ~NoteWindow() { window.clearContentComponent(); }

    NotePadFloatPanel content;
    MyDocumentWindow window { noteId, "Notepad", juce::Colour (0xff353738) };
};

/** An editor with the note window in it, as the note-pad panel floats its text. */
struct EditorWithNote
{
    EditorWithNote()
    {
        fx.waitForMainPanel();
        fx.editor->addAndMakeVisible (note.window);
        note.window.setBounds (100, 100, 400, 300);
    }
    ~EditorWithNote()
    {
        if (fx.editor != nullptr)
            fx.editor->removeChildComponent (&note.window);
    }

    bool windowIsOpen() const { return note.window.getParentComponent() == fx.editor; }

    qxtest::EditorFixture fx;
    NoteWindow note;
};

const juce::KeyPress backspace (juce::KeyPress::backspaceKey);
} // namespace

//==============================================================================
// Built with its title and background, the maximise button only and not on the desktop; a
// window of the note-pad panel gets the close button it asks for.
TEST (MyDocumentWindow, Construction)
{
    MyDocumentWindow w (noteId, "Notepad", juce::Colour (0xff353738), 7, true);
    EXPECT_EQ (w.getUnitId(), noteId);
    EXPECT_EQ (w.getName(), "Notepad");
    EXPECT_EQ (w.getBackgroundColour(), juce::Colour (0xff353738));
    EXPECT_NE (w.getMaximiseButton(), nullptr);
    EXPECT_EQ (w.getCloseButton(), nullptr);
    EXPECT_EQ (w.getMinimiseButton(), nullptr);
    EXPECT_FALSE (w.isOnDesktop());
    EXPECT_FALSE (w.isUsingNativeTitleBar());
}

// Backspace closes the window (it leaves the editor but lives on) and the key is reported
// unused; other keys, the macOS code 127 among them, leave it open.
TEST (MyDocumentWindow, BackspaceRemovesItFromTheEditor)
{
    EditorWithNote f;
    ASSERT_TRUE (f.windowIsOpen());
    for (const auto& key : { juce::KeyPress (127), juce::KeyPress (juce::KeyPress::deleteKey), juce::KeyPress ('a'),
                             juce::KeyPress (juce::KeyPress::escapeKey) })
    {
        EXPECT_FALSE (f.note.window.keyPressed (key)) << key.getTextDescription();
        EXPECT_TRUE (f.windowIsOpen()) << key.getTextDescription();
    }
    EXPECT_FALSE (f.note.window.keyPressed (backspace));
    EXPECT_FALSE (f.windowIsOpen());
    EXPECT_EQ (f.note.window.getParentComponent(), nullptr);
    EXPECT_EQ (f.note.window.getContentComponent(), &f.note.content); // kept whole

    // It can be opened again.
    f.fx.editor->addAndMakeVisible (f.note.window);
    EXPECT_TRUE (f.windowIsOpen());
}

// The close button (enabled while the window is the active one, as the framework's document
// window has it) removes the window from the editor without deleting it: a real click through
// the editor's window.
TEST (MyDocumentWindow, TheCloseButtonRemovesItFromTheEditor)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EditorWithNote f;
    auto& editor = *f.fx.editor;
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);

    f.note.content.textEditor.grabKeyboardFocus();
    auto* close = f.note.window.getCloseButton();
    ASSERT_NE (close, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return close->isEnabled(); }));
    juce::Component::SafePointer<MyDocumentWindow> alive (&f.note.window);
    const auto p = editor.getLocalArea (close, close->getLocalBounds().toFloat()).getCentre();
    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 40);
    EXPECT_TRUE (pumpUntil ([&] { return ! f.windowIsOpen(); }));
    EXPECT_NE (alive.getComponent(), nullptr);
    EXPECT_EQ (editor.findChildWithID (juce::String (noteId)), nullptr);
    editor.removeFromDesktop();
}

// Asked to close when it is not the editor's own child, with another ID, or without an editor,
// the window does nothing, and leaves alone another child of the editor that has its ID.
TEST (MyDocumentWindow, ClosingWhereItIsNotTheEditorsChildDoesNothing)
{
    EditorWithNote f;
    auto& editor = *f.fx.editor;

    f.note.window.setComponentID ("25101");
    f.note.window.closeButtonPressed();
    EXPECT_TRUE (f.windowIsOpen());
    f.note.window.setComponentID (juce::String (noteId));

    // Nested inside a panel of the editor, beside another child that carries the same ID.
    juce::Component panel, twin;
    twin.setComponentID (juce::String (noteId));
    editor.addAndMakeVisible (panel);
    editor.addAndMakeVisible (twin);
    panel.addAndMakeVisible (f.note.window);
    f.note.window.closeButtonPressed();
    f.note.window.keyPressed (backspace);
    EXPECT_EQ (f.note.window.getParentComponent(), &panel);
    EXPECT_EQ (twin.getParentComponent(), &editor);
    panel.removeChildComponent (&f.note.window);
    editor.removeChildComponent (&panel);
    editor.removeChildComponent (&twin);

    // No editor at all.
    juce::Component parent;
    parent.addAndMakeVisible (f.note.window);
    f.note.window.closeButtonPressed();
    EXPECT_EQ (f.note.window.getParentComponent(), &parent);
    parent.removeChildComponent (&f.note.window);
    f.note.window.closeButtonPressed(); // no parent at all
    EXPECT_EQ (f.note.window.getParentComponent(), nullptr);
}

// Moving the window starts its 100 ms timer, whose tick only stops it; the window does not
// follow its content's size.
TEST (MyDocumentWindow, MovingAndContentSize)
{
    MyDocumentWindow w (noteId, "Notepad", juce::Colour (0xff353738));
    NotePadFloatPanel content;
    content.setSize (100, 100);
    w.setContentNonOwned (&content, true);
    const auto size = juce::Point<int> (w.getWidth(), w.getHeight());
    content.setSize (500, 400);
    EXPECT_EQ (juce::Point<int> (w.getWidth(), w.getHeight()), size);

    EXPECT_FALSE (w.isTimerRunning (0));
    w.setTopLeftPosition (30, 40);
    EXPECT_TRUE (w.isTimerRunning (0));
    EXPECT_TRUE (pumpUntil ([&] { return ! w.isTimerRunning (0); }));
    EXPECT_EQ (w.getPosition(), juce::Point<int> (30, 40));
    w.clearContentComponent();
}

// Under a real display, with keys through the editor's window: a backspace that the text field
// uses deletes a character and leaves the window open; one that reaches the window closes it.
TEST (MyDocumentWindow, RealBackspaceThroughTheWindow)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EditorWithNote f;
    auto& editor = *f.fx.editor;
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);

    auto& text = f.note.content.textEditor;
    text.setText ("abc", juce::dontSendNotification);
    text.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return text.hasKeyboardFocus (false); }));
    text.moveCaretToEnd();
    peer->handleKeyPress (backspace);
    EXPECT_EQ (text.getText(), "ab");
    EXPECT_TRUE (f.windowIsOpen());

    f.note.window.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return f.note.window.hasKeyboardFocus (false); }));
    peer->handleKeyPress (backspace);
    EXPECT_FALSE (f.windowIsOpen());
    EXPECT_EQ (text.getText(), "ab");
    editor.removeFromDesktop();
}

//==============================================================================
// The text panel: one multi-line, wrapped text field in Arimo Regular at height 20, light text
// on black, laid out 12 px inside the panel (never below zero size).
TEST (NotePadFloatPanel, TheTextFieldAndItsLayout)
{
    NotePadFloatPanel p;
    auto& t = p.textEditor;
    EXPECT_EQ (t.getParentComponent(), &p);
    EXPECT_TRUE (t.isVisible());
    EXPECT_TRUE (t.isMultiLine());
    EXPECT_TRUE (t.getReturnKeyStartsNewLine());
    EXPECT_EQ (t.getPasswordCharacter(), 0);
    EXPECT_TRUE (t.getName().isEmpty());
    EXPECT_FLOAT_EQ (t.getFont().getHeight(), 20.0f);
    EXPECT_EQ (qx::weightOf (t.getFont()), qx::FontWeight::regular);
    EXPECT_EQ (t.findColour (juce::TextEditor::textColourId), juce::Colour (0xffd0d0d0));
    EXPECT_EQ (t.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (t.findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff000000));
    EXPECT_EQ (t.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0x66d0d0d0));
    EXPECT_EQ (t.findColour (juce::ScrollBar::thumbColourId), juce::Colour (0x80d0d0d0));

    struct Row
    {
        int w, h;
        juce::Rectangle<int> field;
    };
    for (const Row& row : { Row { 400, 300, { 12, 12, 376, 276 } }, Row { 30, 20, { 12, 12, 6, 0 } }, Row { 0, 0, { 12, 12, 0, 0 } } })
    {
        p.setSize (row.w, row.h);
        EXPECT_EQ (t.getBounds(), row.field) << row.w << " x " << row.h;
    }

    // Long text wraps onto more lines instead of running off to the right.
    p.setSize (200, 300);
    t.setText (juce::String::repeatedString ("words ", 30), juce::dontSendNotification);
    EXPECT_GT (t.getTextHeight(), 3 * 20);
    EXPECT_LE (t.getTextWidth(), t.getWidth());

    // Painted: the field is black (away from its text), the margin around it left to the window.
    p.setSize (200, 120);
    t.setText ("note", juce::dontSendNotification);
    const auto image = qxtest::snapshotOf (p);
    EXPECT_EQ (image.getPixelAt (100, 100), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
}
