#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "../modulation/ModTestPanels.h"
#include "core/ScriptedDialogs.h"
#include "gui/EditorTestSupport.h"

namespace
{
using qxtest::pump;
using qxtest::pumpUntil;

const juce::Colour plate (0xff424547); // theme colour 1 brightened by 0.1
const juce::Colour text (0xffc0c0c0), dimmedText (0xff6a6a6a), toggledIcon (0xff616263);

/** An editor that records the menu ids it is given instead of acting on them. */
struct RecordingEditor : AudioPluginAudioProcessorEditor
{
    explicit RecordingEditor (AudioPluginAudioProcessor& p)
        : AudioPluginAudioProcessorEditor (p, p.masterData, p.masterTree, p.undoManager, p.modSrcChangeVal, p.dragStateVal,
                                           p.modListChangeVal, p.presetNameValue, p.inLevTracker, p.outLevTracker)
    {
    }
    void menuItemSelected (int id) override { ids.push_back (id); }
    std::vector<int> ids;
};

/** A recording editor with its main panel built; the bar is its menu bar. */
struct BarFixture
{
    BarFixture()
    {
        processor.prepareToPlay (48000.0, 512);
        processor.windowScale = 1.0f;
        editor = std::make_unique<RecordingEditor> (processor);
        pumpUntil ([this] { return editor->getMainPanel() != nullptr; });
        bar = &editor->getMainPanel()->menuPanel;
    }
    ~BarFixture()
    {
        editor.reset();
        processor.releaseResources();
    }

    qx::delayed::ScopedTimeScale fast { 0.02 };
    AudioPluginAudioProcessor processor;
    std::unique_ptr<RecordingEditor> editor;
    MenuPanel* bar = nullptr;
};

struct ButtonRow
{
    const char* name;
    juce::TextButton MenuPanel::*button;
    const char* text;
    const char* id;
    const char* tooltip;
    int connected;
    juce::Rectangle<int> bounds; // at the base size 618 x 29
};

constexpr int both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
const ButtonRow buttonRows[] = {
    { "Menu", &MenuPanel::menuButton, "Menu", "menu", "Opens plugin menu", both, { 68, 5, 44, 19 } },
    { "preset", &MenuPanel::presetButton, "", "preset", "Selects preset", both, { 113, 5, 233, 19 } },
    { "previous", &MenuPanel::prevButton, "<", "preset_left", "Previous preset", both, { 347, 5, 23, 19 } },
    { "next", &MenuPanel::nextButton, ">", "preset_right", "Next preset", both, { 371, 5, 23, 19 } },
    { "Save", &MenuPanel::saveButton, "Save", "save", "Overwrites the existing preset", both, { 395, 5, 48, 19 } },
    { "Save as", &MenuPanel::saveAsButton, "Save as", "saveas", "Saves as a new preset", juce::Button::ConnectedOnLeft, { 444, 5, 63, 19 } },
    { "Undo", &MenuPanel::undoButton, "Undo", "undo", "Undo", juce::Button::ConnectedOnRight, { 531, 5, 42, 19 } },
    { "Redo", &MenuPanel::redoButton, "Redo", "redo", "Redo", juce::Button::ConnectedOnLeft, { 574, 5, 42, 19 } },
};

//==============================================================================
// Each button as the bar builds it, and its place at the base size.
TEST (MenuPanel, ButtonsAtTheBaseSize)
{
    juce::SharedResourcePointer<QxCLAF_PresetButton> look;
    MenuPanel bar;
    bar.setBounds (0, 0, 618, 29);
    for (const auto& row : buttonRows)
    {
        SCOPED_TRACE (row.name);
        auto& b = bar.*row.button;
        EXPECT_EQ (b.getParentComponent(), &bar);
        EXPECT_TRUE (b.isVisible());
        EXPECT_EQ (b.getButtonText(), row.text);
        EXPECT_EQ (b.getComponentID(), row.id);
        EXPECT_EQ (b.getTooltip(), row.tooltip);
        EXPECT_EQ (b.getConnectedEdgeFlags(), row.connected);
        EXPECT_EQ (b.getBounds(), row.bounds);
        EXPECT_EQ (&b.getLookAndFeel(), &look.getObject());
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), plate);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffcccccc));
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), text);
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId), juce::Colour (0x00000000));
        EXPECT_FALSE (b.getClickingTogglesState());
        EXPECT_EQ (b.isEnabled(), row.button != &MenuPanel::undoButton && row.button != &MenuPanel::redoButton);
    }
    EXPECT_EQ (bar.presetNameLabel.getParentComponent(), nullptr);
    EXPECT_EQ (bar.cells.getNumRectangles(), 7);
    EXPECT_EQ (bar.cells.getRectangle (0), juce::Rectangle<int> (2, 5, 65, 19)); // the empty lead cell
}

struct SizeCase
{
    int w, h;
    bool leftGroupEmpty;
};

class MenuPanelSizes : public ::testing::TestWithParam<SizeCase>
{
};

// Small or odd sizes never give a negative size, and the buttons never overlap or leave the bar.
TEST_P (MenuPanelSizes, NeverNegativeNeverOverlapping)
{
    const auto& c = GetParam();
    MenuPanel bar;
    bar.setBounds (0, 0, c.w, c.h);
    juce::Rectangle<int> previous;
    for (const auto& row : buttonRows)
    {
        const auto b = (bar.*row.button).getBounds();
        EXPECT_GE (b.getWidth(), 0) << row.name << " " << c.w << "x" << c.h;
        EXPECT_GE (b.getHeight(), 0) << row.name;
        EXPECT_EQ (b.getHeight(), juce::jmax (0, c.h - 10)) << row.name;
        EXPECT_LE (b.getRight(), juce::jmax (c.w, 2)) << row.name;
        EXPECT_FALSE (b.intersects (previous)) << row.name;
        if (! b.isEmpty())
            previous = b;
        const bool left = row.button != &MenuPanel::undoButton && row.button != &MenuPanel::redoButton;
        if (left && c.leftGroupEmpty)
            EXPECT_EQ (b.getWidth(), 0) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P (MenuPanel, MenuPanelSizes,
                          ::testing::Values (SizeCase { 0, 0, true }, SizeCase { 3, 29, true }, SizeCase { 618, 9, false },
                                             SizeCase { 113, 29, true }, SizeCase { 114, 29, false }, SizeCase { 300, 20, false },
                                             SizeCase { 1236, 58, false }, SizeCase { 40, 29, true }));

//==============================================================================
// The caption follows the shared preset-name value; a name that becomes empty shows an empty
// caption; connecting to an empty value leaves the caption as it was.
TEST (MenuPanel, CaptionFollowsThePresetName)
{
    juce::Value name;
    MenuPanel bar;
    bar.presetButton.setButtonText ("kept");
    bar.setPresetNameValue (name);
    EXPECT_EQ (bar.presetButton.getButtonText(), "kept");

    name = "Bass Line";
    pump (20);
    EXPECT_EQ (bar.presetButton.getButtonText(), "Bass Line");
    name = "";
    pump (20);
    EXPECT_EQ (bar.presetButton.getButtonText(), "");

    juce::Value named ("Lead");
    MenuPanel second;
    second.setPresetNameValue (named);
    EXPECT_EQ (second.presetButton.getButtonText(), "Lead");
}

// In the editor the caption is the processor's preset name, also after a change.
TEST (MenuPanel, CaptionInTheEditor)
{
    qxtest::EditorFixture fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) { p.setPresetName ("Opening"); });
    auto& bar = fx.waitForMainPanel().menuPanel;
    EXPECT_EQ (bar.presetButton.getButtonText(), "Opening");
    fx.processor->setPresetName ("Changed");
    EXPECT_TRUE (pumpUntil ([&] { return bar.presetButton.getButtonText() == "Changed"; }));
}

/** The bar painted at scale 1 on black. */
juce::Image paintBar (MenuPanel& bar)
{
    juce::Image image (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    bar.paintEntireComponent (g, true);
    return image;
}

/** Pixels of the image that differ outside an area. */
int differencesOutside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! area.contains (x, y) && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

// Hostile names (10,000 characters, line breaks) draw inside the preset button only.
TEST (MenuPanel, HostilePresetNamesStayInTheirButton)
{
    juce::Value name ("Short");
    MenuPanel bar;
    bar.setBounds (0, 0, 618, 29);
    bar.setPresetNameValue (name);
    const auto reference = paintBar (bar);
    const auto area = bar.presetButton.getBounds();

    juce::String longName;
    for (int i = 0; i < 1000; ++i)
        longName << "0123456789";
    for (const auto& hostile : { longName, juce::String ("first\nsecond\r\nthird"), juce::String ("\n\n\n") })
    {
        name = hostile;
        pump (20);
        EXPECT_EQ (bar.presetButton.getButtonText(), hostile);
        const auto image = paintBar (bar);
        EXPECT_EQ (differencesOutside (image, reference, area), 0) << hostile.substring (0, 20);
        // The plate is still there: a pixel of its top row, right of the middle.
        EXPECT_EQ (image.getPixelAt (area.getX() + 5, area.getY() + 1), plate);
    }
}

//==============================================================================
// Bar looks: corners square where a button joins a neighbour; a disabled Undo icon dimmed; a
// toggled-on icon in the default on colour; a held-down button shows its plate but no icon.
TEST (MenuPanel, ButtonLooksInTheBar)
{
    MenuPanel bar;
    bar.setBounds (0, 0, 618, 29);
    auto image = paintBar (bar);
    auto at = [&] (juce::Button& b, int x, int y) { return image.getPixelAt (b.getX() + x, b.getY() + y); };
    auto count = [&] (juce::Button& b, juce::Colour c) {
        int n = 0;
        for (int y = 0; y < b.getHeight(); ++y)
            for (int x = 0; x < b.getWidth(); ++x)
                n += at (b, x, y) == c ? 1 : 0;
        return n;
    };
    auto squareLeft = [&] (juce::Button& b) { return at (b, 1, 1) == plate; };
    auto squareRight = [&] (juce::Button& b) { return at (b, b.getWidth() - 2, 1) == plate; };

    EXPECT_TRUE (squareLeft (bar.menuButton) && squareRight (bar.menuButton));
    EXPECT_TRUE (squareLeft (bar.saveAsButton));
    EXPECT_FALSE (squareRight (bar.saveAsButton));
    EXPECT_FALSE (squareLeft (bar.undoButton));
    EXPECT_TRUE (squareRight (bar.undoButton));
    EXPECT_TRUE (squareLeft (bar.redoButton));
    EXPECT_FALSE (squareRight (bar.redoButton));

    // Disabled Undo: icon 0xffc0c0c0 drawn as 0xff6a6a6a, the thin dark outline darker than the plate.
    EXPECT_GT (count (bar.undoButton, dimmedText), 10);
    EXPECT_EQ (count (bar.undoButton, text), 0);
    const auto edge = at (bar.undoButton, bar.undoButton.getWidth() / 2, 0);
    EXPECT_LT (edge.getBrightness(), plate.getBrightness());

    // No hover effect while disabled; an enabled button under the mouse is outlined in the on colour.
    bar.undoButton.setState (juce::Button::buttonOver);
    image = paintBar (bar);
    EXPECT_LT (at (bar.undoButton, bar.undoButton.getWidth() / 2, 0).getBrightness(), plate.getBrightness());
    EXPECT_EQ (at (bar.undoButton, bar.undoButton.getWidth() / 2, 1), plate);

    bar.undoButton.setEnabled (true);
    image = paintBar (bar);
    EXPECT_GT (count (bar.undoButton, text), 10);
    EXPECT_EQ (count (bar.undoButton, dimmedText), 0);
    bar.undoButton.setState (juce::Button::buttonOver);
    image = paintBar (bar);
    EXPECT_GT (at (bar.undoButton, bar.undoButton.getWidth() / 2, 0).getBrightness(), plate.getBrightness());
    EXPECT_NE (at (bar.undoButton, bar.undoButton.getWidth() / 2, 1), plate); // darkened under the mouse
    bar.undoButton.setState (juce::Button::buttonNormal);

    bar.prevButton.setToggleState (true, juce::dontSendNotification);
    bar.menuButton.setState (juce::Button::buttonDown);
    image = paintBar (bar);
    EXPECT_GT (count (bar.prevButton, toggledIcon), 3);
    EXPECT_EQ (count (bar.prevButton, text), 0);
    EXPECT_EQ (count (bar.menuButton, text), 0); // the transparent on-text colour
    // The plate stays, in its colour under the mouse (each channel x 20 / 31).
    EXPECT_EQ (at (bar.menuButton, bar.menuButton.getWidth() / 2, 1), juce::Colour (0xff2a2c2d));
}

//==============================================================================
// Save as and the overwrite answers reach the editor as 100000002, 100000001 and 100000002.
TEST (MenuPanel, SaveIdsReachTheEditor)
{
    BarFixture f;
    f.bar->saveAsButton.onClick();
    EXPECT_EQ (f.editor->ids, std::vector<int> { 100000002 });

    f.editor->ids.clear();
    juce::Component::SafePointer<MenuPanel> bar (f.bar);
    for (int result : { 0, -1, 999, 1000, 1001, 1002 })
        MenuPanel::overwriteChosen (bar, result);
    EXPECT_EQ (f.editor->ids, (std::vector<int> { 100000001, 100000002 }));

    // The overwrite question itself.
    const auto menu = MenuPanel::createOverwriteMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1000);
    EXPECT_EQ (it.getItem().text, "Overwrite");
    EXPECT_TRUE (it.getItem().isEnabled);
    EXPECT_FALSE (it.getItem().isTicked);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1001);
    EXPECT_EQ (it.getItem().text, "Save as new");
    EXPECT_FALSE (it.next());

    // An answer that arrives after the bar is gone is dropped.
    f.editor->ids.clear();
    juce::Component::SafePointer<MenuPanel> gone;
    MenuPanel::overwriteChosen (gone, 1000);
    EXPECT_TRUE (f.editor->ids.empty());
}

// Without an editor every click does nothing, and the preset and Save buttons end normal.
TEST (MenuPanel, WithoutAnEditorNothingHappens)
{
    MenuPanel bar;
    bar.setBounds (0, 0, 618, 29);
    for (auto* b : { &bar.menuButton, &bar.presetButton, &bar.prevButton, &bar.nextButton, &bar.saveButton, &bar.saveAsButton,
                     &bar.undoButton, &bar.redoButton })
    {
        b->setState (juce::Button::buttonDown);
        b->onClick();
    }
    bar.calloutBoxButtonIsClicked (0);
    EXPECT_EQ (bar.presetButton.getState(), juce::Button::buttonNormal);
    EXPECT_EQ (bar.saveButton.getState(), juce::Button::buttonNormal);
}

//==============================================================================
/** An open editor whose startup history is cleared, with stand-in units to refresh. */
struct UndoFixture
{
    UndoFixture()
        : fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) {
              p.masterTree.setProperty ("Z_b", "MOD:10100", nullptr);
              p.masterTree.appendChild (juce::ValueTree ("M10100"), nullptr);
          })
    {
        main = &fx.waitForMainPanel (true);
        pumpUntil ([this] { return ! fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer); });
        fx.editor->stopTimer (AudioPluginAudioProcessorEditor::undoButtonsTimer);
        fx.editor->stopTimer (AudioPluginAudioProcessorEditor::startupCommandTimer);
    }
    qxtest::ScopedRecordingPanels recording { 10 }; // built before the editor, gone after it
    qxtest::EditorFixture fx;
    Plugin_MainPanel* main = nullptr;
};

// Undo performs exactly one undo, updates the processor's undo values and 20 ms later
// refreshes the panels; Redo the same the other way.
TEST (MenuPanel, UndoAndRedoRefreshThePanels)
{
    UndoFixture u;
    auto& editor = *u.fx.editor;
    auto& processor = *u.fx.processor;
    auto& undo = processor.undoManager;
    auto& bar = u.main->menuPanel;

    for (int i = 1; i <= 2; ++i)
    {
        undo.beginNewTransaction();
        processor.masterTree.setProperty ("Z_x", i, &undo);
    }
    editor.timerCallback (AudioPluginAudioProcessorEditor::undoButtonsTimer);
    ASSERT_TRUE (bar.undoButton.isEnabled());
    qx::calllog::clear();

    bar.undoButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return (int) processor.masterTree["Z_x"] == 1; }));
    EXPECT_TRUE ((bool) processor.canUndoValue.getValue());
    EXPECT_TRUE ((bool) processor.canRedoValue.getValue());
    EXPECT_TRUE (editor.isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer));
    EXPECT_EQ (editor.getTimerInterval (AudioPluginAudioProcessorEditor::refreshPanelsTimer), 20);
    ASSERT_TRUE (pumpUntil ([] { return qx::calllog::calls().contains ("TestModPanel::undoRedoTrigged 10100"); }));
    EXPECT_EQ (qx::calllog::calls()[0], "FX_UnFocusBndPnl::updateOrderComp 0");
    EXPECT_EQ ((int) processor.masterTree["Z_x"], 1); // one step only

    editor.timerCallback (AudioPluginAudioProcessorEditor::undoButtonsTimer);
    bar.redoButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return (int) processor.masterTree["Z_x"] == 2; }));
    EXPECT_FALSE ((bool) processor.canRedoValue.getValue());
}

// With nothing to undo the click still refreshes, and a disabled Undo ignores clicks.
TEST (MenuPanel, UndoWithNothingToUndo)
{
    UndoFixture u;
    auto& editor = *u.fx.editor;
    auto& bar = u.main->menuPanel;
    const auto before = u.fx.processor->masterTree.toXmlString();

    bar.undoRedo (false);
    EXPECT_TRUE (editor.isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer));
    pumpUntil ([&] { return ! editor.isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer); });
    EXPECT_EQ (u.fx.processor->masterTree.toXmlString(), before);

    auto& undo = u.fx.processor->undoManager;
    undo.beginNewTransaction();
    u.fx.processor->masterTree.setProperty ("Z_x", 1, &undo);
    ASSERT_FALSE (bar.undoButton.isEnabled());
    bar.undoButton.triggerClick();
    pump (50);
    EXPECT_EQ ((int) u.fx.processor->masterTree["Z_x"], 1);
    EXPECT_FALSE (editor.isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer));
}

// The arrows load the previous and next preset of the folder.
TEST (MenuPanel, ArrowsBrowseTheFolder)
{
    qxtest::TempFolder temp;
    for (auto name : { "A", "B", "C" })
    {
        AudioPluginAudioProcessor source;
        ASSERT_TRUE (QxPresetOperations::writePresetFile (*source.getXmlStateForSaveingPreset (name),
                                                          temp.file (juce::String (name) + ".qxzelmarfr")));
    }
    qxtest::EditorFixture fx;
    auto& bar = fx.waitForMainPanel().menuPanel;
    fx.processor->presetFolderValue = temp.folder.getFullPathName();
    fx.editor->loadPresetWithFile (temp.file ("B.qxzelmarfr"));

    bar.nextButton.onClick();
    EXPECT_EQ (fx.processor->getPresetName(), "C");
    bar.nextButton.onClick();
    EXPECT_EQ (fx.processor->getPresetName(), "A");
    bar.prevButton.onClick();
    EXPECT_EQ (fx.processor->getPresetName(), "C");
}

// Without a preset folder the preset button opens no menu.
TEST (MenuPanel, NoFolderNoPresetMenu)
{
    qxtest::EditorFixture fx;
    auto& bar = fx.waitForMainPanel().menuPanel;
    fx.processor->presetFolderValue = "";
    bar.presetButton.setState (juce::Button::buttonDown);
    bar.openPresetMenu();
    pump (30);
    EXPECT_EQ (qxtest::findMenuWindow(), nullptr);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (bar.presetButton.getState(), juce::Button::buttonNormal);
}

//==============================================================================
// The real preset menu: choosing its second item loads that preset.
TEST (MenuPanel, RealPresetMenu)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    qxtest::TempFolder temp;
    for (auto name : { "One", "Two" })
    {
        AudioPluginAudioProcessor source;
        ASSERT_TRUE (QxPresetOperations::writePresetFile (*source.getXmlStateForSaveingPreset (name),
                                                          temp.file (juce::String (name) + ".qxzelmarfr")));
    }
    qxtest::EditorFixture fx;
    auto& bar = fx.waitForMainPanel().menuPanel;
    fx.processor->presetFolderValue = temp.folder.getFullPathName();

    bar.presetButton.triggerClick();
    ASSERT_NE (qxtest::waitForMenuWindow(), nullptr);
    EXPECT_EQ (bar.presetButton.getState(), juce::Button::buttonNormal);
    qxtest::chooseWithKeys (*qxtest::findMenuWindow(), 2);
    ASSERT_TRUE (pumpUntil ([&] { return fx.processor->getPresetName() == "Two"; }));
    EXPECT_TRUE (fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer));
}

// The real overwrite question, opened by Save inside the editor.
TEST (MenuPanel, RealOverwriteQuestion)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    BarFixture f;
    for (int downs : { 1, 2 })
    {
        f.bar->saveButton.triggerClick();
        ASSERT_NE (qxtest::waitForMenuWindow (f.editor.get()), nullptr);
        auto* window = qxtest::findMenuWindow (f.editor.get());
        EXPECT_EQ (window->getParentComponent(), f.editor.get());
        EXPECT_EQ (f.bar->saveButton.getState(), juce::Button::buttonNormal);
        qxtest::chooseWithKeys (*window, downs);
        ASSERT_TRUE (pumpUntil ([&] { return (int) f.editor->ids.size() == downs; }));
    }
    EXPECT_EQ (f.editor->ids, (std::vector<int> { 100000001, 100000002 }));

    f.bar->saveButton.triggerClick();
    ASSERT_NE (qxtest::waitForMenuWindow (f.editor.get()), nullptr);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (50);
    EXPECT_EQ (f.editor->ids.size(), 2u);
}
} // namespace
