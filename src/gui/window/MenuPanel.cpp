/*
 * Lays out the row of preset and history buttons and turns each click into a call on the editor,
 * which is looked up among the parent components at the moment of the click. Saving goes through
 * numeric menu ids that the editor's menuItemSelected interprets, while undo and redo work
 * directly on the editor's undo manager. The preset name travels the other way: a shared value
 * feeds a label used as a relay, and its text is copied to the preset button. The name stays
 * unconnected until setPresetNameValue is called.
 */
#include "MenuPanel.h"

#include <array>

#include "PluginEditor.h"
#include "core/PluginProcessor.h"

namespace
{
/** Menu ids the bar hands to the editor: save over the current preset, save as a new one. */
constexpr int overwriteId = 100000001, saveAsNewId = 100000002;

/** Ids of the overwrite question's items; the answer index is the id minus the first. */
constexpr int overwriteItem = 1000, saveAsNewItem = 1001;

/** Delay of the editor's refresh of every panel after an undo or redo. */
constexpr int refreshAfterUndoMs = 20;

void toNormalState (juce::Button& b) { b.setState (juce::Button::buttonNormal); }
} // namespace

MenuPanel::MenuPanel()
{
    // The listener belongs to this Value object, not to its source, so it stays attached when
    // setPresetNameValue later points the label at the shared name.
    presetNameLabel.getTextValue().addListener (this);

    // One plate colour for every button: the editor background, a little brighter.
    const auto plate = colorTheme->colours[1].brighter (0.1f);

    struct Setup
    {
        juce::TextButton& button;
        const char* text;
        const char* id;
        const char* tooltip;
        int connected;
    };
    const int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    const Setup setups[] = {
        { menuButton, "Menu", "menu", "Opens plugin menu", both },
        { presetButton, "", "preset", "Selects preset", both },
        { prevButton, "<", "preset_left", "Previous preset", both },
        { nextButton, ">", "preset_right", "Next preset", both },
        { saveButton, "Save", "save", "Overwrites the existing preset", both },
        { saveAsButton, "Save as", "saveas", "Saves as a new preset", juce::Button::ConnectedOnLeft },
        { undoButton, "Undo", "undo", "Undo", juce::Button::ConnectedOnRight },
        { redoButton, "Redo", "redo", "Redo", juce::Button::ConnectedOnLeft },
    };
    for (const auto& s : setups)
    {
        s.button.setButtonText (s.text);
        s.button.setComponentID (s.id);
        s.button.setTooltip (s.tooltip);
        s.button.setConnectedEdges (s.connected);
        addAndMakeVisible (s.button);
        s.button.setLookAndFeel (&presetButtonLook.getObject());
        s.button.setColour (juce::TextButton::buttonColourId, plate);
        s.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (plateOnColour));
        s.button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOffColour));
        // Transparent: a held-down button shows its plate but no caption or icon.
        s.button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOnColour));
    }
    // Both start disabled and stay so until the editor's updateUndoRedoButtons first polls the
    // undo manager.
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);

    menuButton.onClick = [this] {
        if (auto* editor = findEditor())
            editor->openMainMenu (menuButton);
    };
    presetButton.onClick = [this] { openPresetMenu(); };
    prevButton.onClick = [this] {
        if (auto* editor = findEditor())
            editor->presetArrow (0);
    };
    nextButton.onClick = [this] {
        if (auto* editor = findEditor())
            editor->presetArrow (1);
    };
    saveButton.onClick = [this] { openOverWritePresetWndw(); };
    saveAsButton.onClick = [this] {
        if (auto* editor = findEditor())
        {
            editor->menuItemSelected (saveAsNewId);
            toNormalState (saveAsButton);
        }
    };
    undoButton.onClick = [this] { undoRedo (false); };
    redoButton.onClick = [this] { undoRedo (true); };
}

MenuPanel::~MenuPanel()
{
    // The label and buttons are members and outlive this body, so the callbacks into this object
    // and the links to the shared look are cut first.
    presetNameLabel.getTextValue().removeListener (this);
    presetNameLabel.onTextChange = nullptr;
    for (auto* b : { &menuButton, &presetButton, &prevButton, &nextButton, &saveButton, &saveAsButton, &undoButton, &redoButton })
        b->setLookAndFeel (nullptr);
}

AudioPluginAudioProcessorEditor* MenuPanel::findEditor() const
{
    return findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
}

//==============================================================================
void MenuPanel::setPresetNameValue (juce::Value presetName)
{
    // referTo makes the label share the caller's source instead of copying its text. The callback
    // is set afterwards, so the current name is copied to the button explicitly below.
    presetNameLabel.getTextValue().referTo (presetName);
    presetNameLabel.onTextChange = [this] {
        presetButton.setButtonText (presetNameLabel.getText());
        presetButton.repaint();
    };
    const auto name = presetName.toString();
    if (name.isNotEmpty() && name != presetButton.getButtonText())
        presetButton.setButtonText (name);
}

void MenuPanel::valueChanged (juce::Value& value)
{
    // Comparing sources rather than texts ignores any other Value that happens to hold the same
    // name. An empty name leaves the previous caption standing.
    if (! value.refersToSameSourceAs (presetNameLabel.getTextValue()))
        return;
    const auto name = value.toString();
    if (name.isNotEmpty() && name != presetButton.getButtonText())
    {
        presetButton.setButtonText (name);
        presetButton.repaint();
    }
}

//==============================================================================
void MenuPanel::calloutBoxButtonIsClicked (int index)
{
    if (index != 0 && index != 1)
        return;
    if (auto* editor = findEditor())
        editor->menuItemSelected (index == 0 ? overwriteId : saveAsNewId);
}

juce::PopupMenu MenuPanel::createOverwriteMenu()
{
    juce::PopupMenu menu;
    menu.addItem (overwriteItem, "Overwrite", true, false);
    menu.addItem (saveAsNewItem, "Save as new", true, false);
    return menu;
}

// Static, with a weak pointer, because the menu answers asynchronously and the bar may be gone by
// then. Result 1000 becomes index 0 and 1001 becomes index 1; a dismissed menu gives 0 and is
// dropped.
void MenuPanel::overwriteChosen (juce::Component::SafePointer<MenuPanel> bar, int result)
{
    if (bar != nullptr && result >= overwriteItem)
        bar->calloutBoxButtonIsClicked (result - overwriteItem);
}

// Returns at once: the answer arrives later through overwriteChosen. The menu is parented to the
// editor, at least as wide as the Save button, with items one and a half times its height, so a 20
// px button gives 30 px items.
void MenuPanel::openOverWritePresetWndw()
{
    if (auto* editor = findEditor())
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        const auto options = juce::PopupMenu::Options()
                                 .withMinimumWidth (saveButton.getWidth())
                                 .withStandardItemHeight ((int) ((double) saveButton.getHeight() * 1.5))
                                 .withParentComponent (editor)
                                 .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
                                 .withTargetComponent (&saveButton);
        createOverwriteMenu().showMenuAsync (options, [bar = juce::Component::SafePointer<MenuPanel> (this)] (int result) {
            overwriteChosen (bar, result);
        });
    }
    toNormalState (saveButton);
}

void MenuPanel::openPresetMenu()
{
    auto* editor = findEditor();
    if (editor == nullptr)
    {
        toNormalState (presetButton);
        return;
    }
    auto curPresetPath = editor->processor.curPresetPath;
    auto folder = editor->processor.presetFolderValue.toString();
    toNormalState (presetButton);
    // Without a preset folder there is nothing to list, so no menu opens; the button has already
    // been put back to normal.
    if (folder.isEmpty())
        return;
    editor->openMyPresetMenu (presetButton.getScreenBounds(), &presetButton, folder, curPresetPath, nullptr);
    toNormalState (presetButton);
}

// The panels are not refreshed here but by the editor's one-shot timer. Another click within 20 ms
// restarts that timer, so quick steps share one refresh.
void MenuPanel::undoRedo (bool redo)
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return;
    auto& undoManager = editor->undoManager;
    if (redo ? undoManager.canRedo() : undoManager.canUndo())
    {
        if (redo)
            undoManager.redo();
        else
            undoManager.undo();
        editor->processor.updateUndoRedoValues();
    }
    editor->startTimer (AudioPluginAudioProcessorEditor::refreshPanelsTimer, refreshAfterUndoMs);
}

//==============================================================================
void MenuPanel::resized()
{
    // The right end is reserved first: up to 85 px for Undo and Redo, then a gap of up to 24 px,
    // and the rest, A, goes to the left group. On a bar too narrow for all, the left group shrinks
    // to nothing first.
    const int w = getWidth(), h = getHeight();
    const int x0 = 2, y0 = 5;
    const int W = juce::jmax (0, w - 4), H = juce::jmax (0, h - 10);

    const int B = juce::jmin (W, 85);
    const int gap = juce::jmin (W - B, 24);
    const int A = W - B - gap;

    // Seven cells from the left: an empty lead, then Menu, preset, previous, next, Save and Save
    // as, which takes the rest. Each is clamped to the width still free.
    const int u = (int) (A * 0.13);
    // Worked example: a bar 800 px wide gives W = 796, A = 687 and u = 89, so the wanted widths
    // are 89, 62, 320, 33, 33 and 67. They sum to 604, and Save as gets the remaining 83.
    const std::array<int, 6> wanted { u, (int) (u * 0.7), (int) (u * 3.6), (int) (u * 0.38), (int) (u * 0.38), (int) (u * 0.76) };
    std::array<juce::Rectangle<int>, 7> cell;
    int x = x0, free = A;
    for (size_t i = 0; i < cell.size(); ++i)
    {
        const int cw = i < wanted.size() ? juce::jmin (wanted[i], free) : free;
        cell[i] = { x, y0, cw, H };
        x += cw;
        free -= cw;
    }
    cells.clear();
    // JUCE leaves empty rectangles out of the list, so on a very narrow bar an index in cells need
    // not match one in the local array.
    for (const auto& c : cell)
        cells.addWithoutMerging (c);

    juce::TextButton* leftGroup[] = { &menuButton, &presetButton, &prevButton, &nextButton, &saveButton, &saveAsButton };
    // Cell 0 is the empty lead, hence the i + 1. Each button gives up the first pixel of its cell
    // as a divider.
    for (size_t i = 0; i < 6; ++i)
        leftGroup[i]->setBounds (cell[i + 1].getX() + 1, y0, juce::jmax (0, cell[i + 1].getWidth() - 1), H);

    const int half = juce::jmin (W, 43);
    // With the full 85 px, Undo is 42 px wide, one pixel stays free, and Redo takes the last 42.
    // In a narrower bar Undo keeps its share and Redo shrinks.
    undoButton.setBounds (x0 + W - B, y0, juce::jmax (0, half - 1), H);
    redoButton.setBounds (x0 + W - B + half, y0, B - half, H);
}
