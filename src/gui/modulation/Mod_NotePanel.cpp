/*
 * Keeps one text in step across two editors, the panel's field and the floating window's, and the
 * unit's text property. An edit in either field ends in textEdited(), which starts the write timer
 * and the press watcher; updateTree() then stores the text of the field in use. loadTxtFromVt()
 * goes the other way, from the property to both fields, and first stores an edit that still waits.
 * Both directions set syncedText, and a field in use that differs from it is what counts as a
 * waiting edit. The code fills the fields without a notification, so loading does not look like
 * typing.
 */
#include "Mod_NotePanel.h"

#include "ModPanelKit.h"
#include "Mod_MainPanel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxFonts.h"

namespace
{
const juce::String hint ("Enter your text here.");

juce::String storedText (const juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto& v = tree[property];
    return v.isString() ? v.toString() : juce::String(); // a number or anything else shows as empty
}

juce::Component* editorChildWithId (juce::Component* editor, const juce::String& id)
{
    if (editor == nullptr)
        return nullptr;
    for (auto* c : editor->getChildren())
        if (c->getComponentID() == id)
            return c;
    return nullptr;
}
} // namespace

Mod_NotePanel::Mod_NotePanel (int id, juce::String title, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : Mod_UnitPanelBase (id, std::move (title), tree, um, md),
      window (id, "Notepad", juce::Colour (0xff353738), juce::DocumentWindow::closeButton, false)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    presetExt = ".mnote";
    pnlW = panelWidth;
    setBarColour (qx::modkit::barColourOf (c[themeColour]));
    titleBar.srcHandle.setVisible (false);
    titleBar.powerButton.setVisible (false);

    textField.setMultiLine (true, false);
    textField.setReturnKeyStartsNewLine (true);
    textField.setScrollbarsShown (true);
    textField.setIndents (4, 4);
    textField.setFont (juce::Font (qx::typeface (qx::weightForName ("Regular"))).withHeight (14.0f));
    textField.setTextToShowWhenEmpty (hint, juce::Colour (0xff686868));
    textField.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd0d0d0));
    textField.setColour (juce::TextEditor::backgroundColourId, c[7]);
    textField.setColour (juce::TextEditor::outlineColourId, c[7]);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffa0a0a0));
    textField.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff000000));
    addAndMakeVisible (textField);
    textField.onTextChange = [this] { textEdited(); };

    initButton (openBtn, "Open", true, "Opens the float window.", "0001");
    initButton (clearBtn, "Trash2", false, "Clear current text.", "0010");
    openBtn.onClick = [this] { toggleWindow(); };
    // A mouse click that gets here began with a press outside both fields, so an edit still
    // waiting has been stored already and undoing the clear brings it back. Both fields are
    // emptied because updateTree() reads whichever is in use.
    clearBtn.onClick = [this] {
        textField.setText ({}, false);
        windowField().setText ({}, false);
        updateTree();
    };

    windowField().setMultiLine (true, false);
    windowField().setReturnKeyStartsNewLine (true);
    windowField().setTextToShowWhenEmpty (hint, juce::Colour (0xff808080));
    windowField().setColour (juce::CaretComponent::caretColourId, juce::Colour (0x80d0d0d0));
    // The panel's own field gets a copy at each change, so fieldText() finds the text there once
    // the window has no parent.
    windowField().onTextChange = [this] {
        textField.setText (windowField().getText(), false);
        textEdited();
    };

    window.setComponentID (juce::String (id));
    window.setUsingNativeTitleBar (false);
    window.setDropShadowEnabled (true);
    window.setResizable (true, true);
    window.setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, true);
    window.setTitleBarHeight (22);
    floatPanel.setSize (100, 100);
    window.setContentNonOwned (&floatPanel, false);
    window.addComponentListener (this);
}

Mod_NotePanel::~Mod_NotePanel()
{
    // Has to run while the window still has its parent, since fieldText() would otherwise read the
    // panel's field, which may lag behind the window's.
    writePendingText(); // the editor closes or the unit goes: what was typed stays
    stopWatchingPresses();
    stopTimer (writeTimer);
    stopTimer (watchTimer);
    window.removeComponentListener (this);
    if (auto* parent = window.getParentComponent())
        parent->removeChildComponent (&window);
    window.clearContentComponent();
    for (auto* b : { &openBtn, &clearBtn })
        b->setLookAndFeel (nullptr);
}

void Mod_NotePanel::initButton (AniButton& button, const juce::String& text, bool toggles, const juce::String& tooltip,
                                const juce::String& corners)
{
    const auto& theme = *colorTheme;
    const auto& c = theme.colours;
    sharedFuncs->initButton (button, text, toggles, 12.0f, theme.layout19, 0, c[13], c[7], c[15], c[16], tooltip, this);
    button.setLookAndFeel (&iconBtnLaf.getObject());
    button.onColour = c[13];
    button.offColour = c[7];
    button.onBrightening = hoverAmount1;
    button.offBrightening = hoverAmount2;
    button.getProperties().set (qx::props::cnrflg, corners);
}

//==============================================================================
void Mod_NotePanel::setAttaches (juce::ValueTree&)
{
    if (unitTree.isValid() && ! unitTree.hasProperty (textProperty))
        unitTree.setProperty (textProperty, juce::String(), nullptr);
    loadTxtFromVt();
}

void Mod_NotePanel::loadTxtFromVt()
{
    writePendingText(); // an edit not yet written is kept, as its own undo step
    const auto text = storedText (unitTree, textProperty);
    if (textField.getText() != text)
        textField.setText (text, false);
    if (windowField().getText() != text)
        windowField().setText (text, false);
    // isWritePending() compares with this copy and not with the property, which is how an undo
    // gets through: with "ab" stored and undone to "a", the field and syncedText both still hold
    // "ab", so nothing waits and both fields take "a".
    syncedText = text;
}

juce::String Mod_NotePanel::fieldText() const
{
    return window.getParentComponent() != nullptr ? windowField().getText() : textField.getText();
}

void Mod_NotePanel::updateTree()
{
    stopTimer (writeTimer);
    stopWatchingPresses();
    if (! unitTree.isValid())
        return;
    const auto text = fieldText();
    // Set before the comparison below, so the edit stops counting as waiting even when the
    // property already holds the text.
    syncedText = text;
    if (textField.getText() != text)
        textField.setText (text, false); // the window's field got ahead of its copy
    // Typing a letter and deleting it within the delay ends here, without an empty undo step. A
    // property that is not a string is replaced even if it prints the same, because storedText()
    // would show it as empty.
    if (unitTree.hasProperty (textProperty) && unitTree[textProperty].isString() && unitTree[textProperty].toString() == text)
        return;
    if (undoManager.isPerformingUndoRedo())
    {
        unitTree.setProperty (textProperty, text, nullptr); // the undo manager would drop it now
        return;
    }
    // Without this the text would join the transaction in progress and be undone together with
    // unrelated changes.
    undoManager.beginNewTransaction();
    unitTree.setProperty (textProperty, text, &undoManager);
}

void Mod_NotePanel::writePendingText()
{
    stopTimer (writeTimer);
    stopWatchingPresses();
    if (isWritePending() && unitTree.getParent().isValid())
        updateTree();
}

void Mod_NotePanel::textEdited()
{
    // Restarting the timer counts the delay from the latest change: keystrokes at 0, 150 and 300
    // ms give a single write at about 500 ms.
    startTimer (writeTimer, writeDelayMs);
    if (! watchingPresses)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (&pressWatcher);
        watchingPresses = true;
    }
}

void Mod_NotePanel::stopWatchingPresses()
{
    if (watchingPresses)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&pressWatcher);
        watchingPresses = false;
    }
}

void Mod_NotePanel::PressWatcher::mouseDown (const juce::MouseEvent& e)
{
    // Presses inside a field (moving the caret, its scroll bars) go on with the edit.
    auto* target = e.originalComponent;
    for (auto* field : { &panel.textField, &panel.windowField() })
        if (target == field || field->isParentOf (target))
            return;
    panel.writePendingText();
}

void Mod_NotePanel::initialize()
{
    if (! textField.isEmpty())
    {
        textField.clear(); // also forgets the field's own undo history
        windowField().clear();
        textField.repaint();
    }
    updateTree();
}

void Mod_NotePanel::undoRedoTrigged()
{
    pwrStateChanged();
    loadTxtFromVt();
}

void Mod_NotePanel::deleteThisModule()
{
    writePendingText(); // before the rack lets go of the unit, so undoing the delete brings it back
    Mod_UnitPanelBase::deleteThisModule();
}

void Mod_NotePanel::handleCommandMessage (int commandId)
{
    if (commandId == 1000)
        loadTxtFromVt();
    else
        Mod_UnitPanelBase::handleCommandMessage (commandId);
}

void Mod_NotePanel::valueChanged (juce::Value&)
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
}

//==============================================================================
bool Mod_NotePanel::isWindowOpen() const
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    return editor != nullptr && editorChildWithId (editor, window.getComponentID()) != nullptr;
}

void Mod_NotePanel::toggleWindow()
{
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (editor == nullptr)
    {
        // The click has already switched the button on; with no editor to hold the window it goes
        // back off.
        openBtn.setToggleState (false, juce::dontSendNotification);
        return;
    }
    if (auto* open = editorChildWithId (editor, window.getComponentID()))
    {
        // Taking the window off the editor is the whole of closing:
        // componentParentHierarchyChanged() switches the button off and the watch timer brings the
        // panel's field back.
        editor->removeChildComponent (open);
        return;
    }
    const int E = editor->getWidth(), F = editor->getHeight();
    // Both sizes come from the editor's height: an editor of 1000 by 600 gives a window of 360 by
    // 240 at (320, 180).
    const int w = (int) (0.6 * F), h = (int) (0.4 * F);
    window.setBounds ((E - w) / 2, (F - h) / 2, w, h);
    if (window.getName() != "NotePad")
    {
        window.setName ("NotePad");
        window.repaint();
    }
    // Must precede addAndMakeVisible(): from then on fieldText() reads the window's field, and an
    // older text in it would pass for a waiting edit and be stored over the current one.
    windowField().setText (textField.getText(), false);

    textField.setVisible (false);
    window.setVisible (true);
    editor->addAndMakeVisible (window);
    window.setWantsKeyboardFocus (true);
    openBtn.setToggleState (true, juce::dontSendNotification);
    startTimer (watchTimer, watchIntervalMs);
}

void Mod_NotePanel::componentParentHierarchyChanged (juce::Component&)
{
    // The window is on screen only as a child of the editor (the editor's own window shows it).
    if (window.getParentComponent() == nullptr)
        openBtn.setToggleState (false, juce::dontSendNotification);
}

void Mod_NotePanel::timerCallback (int timerID)
{
    if (timerID == writeTimer)
        updateTree();
    else if (timerID == watchTimer && ! isWindowOpen())
    {
        stopTimer (watchTimer);
        // Picks up a last change whose notification had not arrived when the window closed.
        if (textField.getText() != windowField().getText())
            textField.setText (windowField().getText(), false);
        textField.setVisible (! isFolded());
    }
}

//==============================================================================
void Mod_NotePanel::resized()
{
    resizedGlobalItems();
    if (isFolded())
        return;
    const int p = colorTheme->layout14;
    const auto C = contentArea;
    const int W = juce::jmax (C.getWidth() - 2 * p, 0), H = juce::jmax (C.getHeight() - 2 * p, 0);
    const int X = C.getX() + p, Y = C.getY() + p;
    // The button row takes up to 24 px at the bottom and the field the rest, less a 1-px gap: with
    // H = 100 the field is 75 high and the row starts at Y + 76. With under 2 px left over the
    // field gets no height.
    const int r = juce::jmin (H, 24), rowTop = Y + H - r;
    textField.setBounds (X, Y, W, H - r < 2 ? 0 : H - r - 1);
    const int half = juce::jmin (W, (int) (W * 0.5));
    openBtn.setBounds (X + W - half, rowTop, half, r);
    clearBtn.setBounds (X, rowTop, juce::jmax (W - half - 1, 0), r);
}
