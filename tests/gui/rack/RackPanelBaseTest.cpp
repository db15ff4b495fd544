#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "gui/rack/FxNameData.h"
#include "gui/rack/QxCaption.h"
#include "gui/rack/TimeData.h"
#include "gui/window/MenuTestSupport.h"
#include "platform/QxMousePosition.h"

using qxtest::PanelFixture;

namespace
{
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

/** A placeholder panel that counts which of its hooks run. */
class CountingPanel : public FX_PlaceholderPnl
{
public:
    using FX_PlaceholderPnl::FX_PlaceholderPnl;

    void initialize() override { ++calls["initialize"]; }
    void duplicate() override { ++calls["duplicate"]; }
    void deleteThisModule() override { ++calls["delete"]; }
    void presetLoadHandler (int n) override { ++calls["load" + juce::String (n)]; }
    void openPresetFolder() override { ++calls["open"]; }
    void setPresetFolderPath() override { ++calls["setFolder"]; }
    void localPresetIsChanged() override { ++calls["changed"]; }
    void openPanelMenu (juce::Component* target, const juce::MouseEvent&) override
    {
        ++calls["menu"];
        menuTarget = target;
    }
    void unitPaelIsDropped (const SourceDetails&) override
    {
        markHiddenAtDrop = ! panelBg.dropMark.isVisible();
        ++calls["dropped"];
    }

    int count (const juce::String& name) const
    {
        const auto it = calls.find (name);
        return it == calls.end() ? 0 : it->second;
    }

    std::map<juce::String, int> calls;
    juce::Component* menuTarget = nullptr;
    bool markHiddenAtDrop = false;
};

std::unique_ptr<FX_UnitPanelBase> makeCounting (const FxPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                                AudioBufferQueue<float>* queue)
{
    return std::make_unique<CountingPanel> (row, id, tree, um, md, queue);
}

/** The fill colour of a drawable path. */
juce::Colour fillOf (const juce::DrawablePath& d) { return d.getFill().colour; }
} // namespace

//==============================================================================
// An unfolded panel 262 x 180: the title bar takes the left 24 pixels with its buttons at the
// top and the handle's square at the bottom; the body and the content area take the rest.
TEST (RackPanelBase, LayoutUnfolded)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    p->setSize (262, 180);
    EXPECT_EQ (p->titleBar.getBounds(), juce::Rectangle<int> (0, 0, 24, 180));
    EXPECT_EQ (p->titleRect, juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 180.0f));
    EXPECT_EQ (p->titleBar.powerButton.getBounds(), juce::Rectangle<int> (1, 1, 22, 22));
    EXPECT_EQ (p->titleBar.delButton.getBounds(), juce::Rectangle<int> (1, 25, 22, 22));
    EXPECT_EQ (p->titleBar.srcHandle.getBounds(), juce::Rectangle<int> (2, 158, 20, 20));
    EXPECT_EQ (p->contentArea, juce::Rectangle<int> (24, 0, 238, 180));
    EXPECT_EQ (p->bodyShape.getBounds(), juce::Rectangle<float> (24.0f, 0.0f, 238.0f, 180.0f));
    EXPECT_EQ (p->panelBg.getBounds(), juce::Rectangle<int> (0, 0, 262, 180));
    EXPECT_EQ (p->foldButton.getBounds(), juce::Rectangle<int>()) << "the fold button is never given a size";

    // The title reads upwards inside the bar, between the delete button and the handle.
    const auto title = p->titleBar.titlePath.getPath().getBounds();
    EXPECT_FALSE (title.isEmpty());
    EXPECT_GT (title.getHeight(), title.getWidth());
    EXPECT_GE (title.getY(), 47.0f);
    EXPECT_LE (title.getBottom(), 158.0f);
    EXPECT_GE (title.getX(), 0.0f);
    EXPECT_LE (title.getRight(), 24.0f);
}

// Folded: the title bar covers the whole panel, no body, and contentArea keeps the last
// unfolded value; a panel narrower than a title bar gives the bar its whole width.
TEST (RackPanelBase, LayoutFoldedAndNarrow)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    p->setSize (262, 180);
    p->foldButton.setToggleState (true, juce::dontSendNotification);
    p->setSize (24, 180);
    EXPECT_EQ (p->titleBar.getBounds(), juce::Rectangle<int> (0, 0, 24, 180));
    EXPECT_EQ (p->titleRect, juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 180.0f));
    EXPECT_TRUE (p->bodyShape.isEmpty());
    EXPECT_EQ (p->contentArea, juce::Rectangle<int> (24, 0, 238, 180));

    p->foldButton.setToggleState (false, juce::dontSendNotification);
    p->setSize (10, 100);
    EXPECT_EQ (p->titleBar.getBounds(), juce::Rectangle<int> (0, 0, 10, 100));
    EXPECT_EQ (p->contentArea, juce::Rectangle<int> (10, 0, 0, 100));
    EXPECT_EQ (p->bodyShape.getBounds().getWidth(), 0.0f);

    // Tiny bars: buttons and handle shrink to nothing; a short bar shows no title.
    p->setSize (1, 100);
    EXPECT_EQ (p->titleBar.powerButton.getBounds().getWidth(), 0);
    EXPECT_EQ (p->titleBar.delButton.getBounds().getWidth(), 0);
    p->setSize (3, 100);
    EXPECT_EQ (p->titleBar.powerButton.getBounds().getWidth(), 1);
    EXPECT_EQ (p->titleBar.srcHandle.getBounds().getWidth(), 0);
    p->setSize (24, 73); // 3 x 24 + 2 = 74 is the least that leaves room for a title
    EXPECT_TRUE (p->titleBar.titlePath.getPath().isEmpty());
}

// Pixels: the bar in theme colour 6 (square at its right corners while unfolded, rounded when
// folded), the body in theme colour 5; never a glyph pixel.
TEST (RackPanelBase, PaintsBarAndBody)
{
    PanelFixture f;
    auto* p = f.add (37);
    ASSERT_NE (p, nullptr);
    const auto& theme = *p->colorTheme;
    p->setSize (262, 180);
    // Corner pixels: a square corner is (all but) covered, a rounded one (corner size 2) far less.
    auto square = [] (juce::Colour c) { return c.getAlpha() >= 250; };
    auto rounded = [] (juce::Colour c) { return c.getAlpha() <= 200; };
    auto image = PanelFixture::paint (*p, 1.0f);
    EXPECT_EQ (image.getPixelAt (12, 168), theme.colours[6]) << "bar below the title, in the (hidden) handle's square";
    EXPECT_TRUE (square (image.getPixelAt (23, 0))) << "square top-right corner of the bar";
    EXPECT_TRUE (rounded (image.getPixelAt (0, 0))) << "rounded top-left corner";
    EXPECT_TRUE (rounded (image.getPixelAt (0, 179))) << "rounded bottom-left corner";
    EXPECT_TRUE (square (image.getPixelAt (24, 0))) << "square top-left corner of the body";
    EXPECT_EQ (image.getPixelAt (25, 90), theme.colours[5]) << "body, left of the placeholder's frame";
    EXPECT_TRUE (rounded (image.getPixelAt (261, 179))) << "rounded bottom-right corner of the body";

    p->foldButton.setToggleState (true, juce::dontSendNotification);
    p->setSize (24, 180);
    image = PanelFixture::paint (*p, 1.0f);
    EXPECT_TRUE (rounded (image.getPixelAt (23, 0))) << "folded: all four corners rounded";
    EXPECT_TRUE (rounded (image.getPixelAt (23, 179)));
    EXPECT_EQ (image.getPixelAt (12, 168), theme.colours[6]);
}

// The three buttons: look, icon names, scales as doubles, toggling, tooltips and colours.
TEST (RackPanelBase, ButtonSetUps)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker standIn (15, qxtest::standInPanel);
    auto* p = f.add (15);
    ASSERT_NE (p, nullptr);
    const auto& c = p->colorTheme->colours;
    struct Row
    {
        juce::TextButton* button;
        juce::Component* parent;
        const char* text;
        const char* svg;
        float scale;
        bool toggles;
        const char* tip;
    };
    const Row rows[] = { { &p->titleBar.powerButton, &p->titleBar, "Power", "power", 0.8f, true, "Click to activate/deactivate this device." },
                         { &p->titleBar.delButton, &p->titleBar, "Remove", "del", 0.75f, false, "Click to remove this device." },
                         { &p->foldButton, p, "Minimize", "minimize", 0.9f, true, "Minimize this panel" } };
    for (const auto& r : rows)
    {
        EXPECT_EQ (r.button->getParentComponent(), r.parent) << r.text;
        EXPECT_EQ (r.button->getButtonText(), r.text);
        EXPECT_EQ (r.button->getProperties()[qx::props::svgname].toString(), r.svg);
        EXPECT_TRUE (r.button->getProperties()[qx::props::scale].isDouble()) << r.text;
        EXPECT_EQ ((double) r.button->getProperties()[qx::props::scale], (double) r.scale) << r.text;
        EXPECT_EQ (&r.button->getLookAndFeel(), &p->svgButtonLaf.getObject()) << r.text;
        EXPECT_EQ (r.button->getClickingTogglesState(), r.toggles) << r.text;
        EXPECT_EQ (r.button->getTooltip(), r.tip);
        EXPECT_EQ (r.button->findColour (juce::TextButton::buttonOnColourId), c[9]) << r.text;
        EXPECT_EQ (r.button->findColour (juce::TextButton::buttonColourId), c[10]) << r.text;
        EXPECT_EQ (r.button->findColour (juce::TextButton::textColourOnId), c[11]) << r.text;
        EXPECT_EQ (r.button->findColour (juce::TextButton::textColourOffId), c[12]) << r.text;
    }
    // Title-bar children, back to front.
    auto& bar = p->titleBar;
    const juce::Component* order[] = { &bar.barPath, &bar.titlePath, &bar.srcHandle, &bar.powerButton, &bar.delButton };
    ASSERT_EQ (bar.getNumChildComponents(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (bar.getChildComponent (i), order[i]) << i;
    EXPECT_EQ (p->getChildComponent (0), &p->panelBg) << "the background lies behind everything";
    EXPECT_EQ (bar.getTooltip(), TitleBar::tooltipText);
    EXPECT_FALSE (bar.srcHandle.isVisible()) << "an effect unit is no modulation source";

    juce::SharedResourcePointer<QxCLAF_PopupMenu> menuLook;
    EXPECT_EQ (menuLook->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff252525));
    EXPECT_EQ (menuLook->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xffa5a5a5));
}

// While a unit panel is dragged over the panel, white strips 1 pixel high frame its top and
// bottom and the bar brightens; leaving or dropping puts both back before the drop is handled.
TEST (RackPanelBase, DropMarkAndBarFollowTheHover)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker counting (15, makeCounting);
    auto* a = f.add (10);
    auto* p = dynamic_cast<CountingPanel*> (f.add (15));
    ASSERT_NE (p, nullptr);
    ASSERT_NE (a, nullptr);
    p->setSize (262, 100);
    const auto description = FX_UnitPanelBase::dragDescription (a->unitId, 0);
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { 2, 2 });
    ASSERT_TRUE (p->isInterestedInDragSource (details));

    p->itemDragEnter (details);
    EXPECT_TRUE (p->dragHover);
    EXPECT_TRUE (p->panelBg.dropMark.isVisible());
    EXPECT_EQ (p->panelBg.dropMark.getPath().getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 261.0f, 99.0f));
    EXPECT_TRUE (p->panelBg.dropMark.getPath().contains (100.0f, 1.0f));
    EXPECT_TRUE (p->panelBg.dropMark.getPath().contains (100.0f, 99.0f));
    EXPECT_FALSE (p->panelBg.dropMark.getPath().contains (100.0f, 50.0f));
    EXPECT_EQ (fillOf (p->titleBar.barPath), p->titleBar.barColour.brighter (0.5f));

    // A new bar colour while hovering shows at once, without the brightening.
    p->titleBar.setBarColor (juce::Colour (0xff204060));
    EXPECT_EQ (fillOf (p->titleBar.barPath), juce::Colour (0xff204060));
    EXPECT_EQ (p->titleBar.powerButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff204060));
    EXPECT_EQ (p->titleBar.srcHandle.secondColour, juce::Colour (0xff204060));

    p->itemDragExit (details);
    EXPECT_FALSE (p->dragHover);
    EXPECT_FALSE (p->panelBg.dropMark.isVisible());
    EXPECT_EQ (fillOf (p->titleBar.barPath), juce::Colour (0xff204060));

    p->itemDragEnter (details);
    p->itemDropped (details);
    EXPECT_EQ (p->count ("dropped"), 1);
    EXPECT_TRUE (p->markHiddenAtDrop);
    EXPECT_FALSE (p->dragHover);
    EXPECT_EQ (fillOf (p->titleBar.barPath), juce::Colour (0xff204060));
}

//==============================================================================
// Presses: right button or ctrl on the bar or the background opens the menu on the
// background; a plain left press does not; a double-click on the background folds nothing.
TEST (RackPanelBase, PressesThatOpenTheMenu)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker counting (24, makeCounting);
    auto* p = dynamic_cast<CountingPanel*> (f.add (24));
    ASSERT_NE (p, nullptr);
    p->setSize (200, 180);
    struct Case
    {
        juce::Component* where;
        juce::ModifierKeys mods;
        int menus;
    };
    const Case cases[] = { { &p->titleBar, rightButton, 1 }, { &p->titleBar, ctrlLeft, 1 }, { &p->titleBar, leftButton, 0 },
                           { &p->panelBg, rightButton, 1 },  { &p->panelBg, ctrlLeft, 1 },  { &p->panelBg, leftButton, 0 } };
    for (const auto& c : cases)
    {
        p->calls.clear();
        p->menuTarget = nullptr;
        c.where->mouseDown (PanelFixture::event (*c.where, { 10.0f, 60.0f }, c.mods));
        EXPECT_EQ (p->count ("menu"), c.menus) << c.where->getName();
        if (c.menus > 0)
            EXPECT_EQ (p->menuTarget, &p->panelBg);
    }
    const bool folded = p->isFolded();
    p->panelBg.mouseDoubleClick (PanelFixture::event (p->panelBg, { 100.0f, 60.0f }, leftButton, 2));
    EXPECT_EQ (p->isFolded(), folded);
}

// The menu: "Initialize", "Duplicate", "Delete This Device" with separators between them (the
// framework drops the one asked for at the top); the options size it from the editor.
TEST (RackPanelBase, MenuItemsAndOptions)
{
    PanelFixture f (true);
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    const auto menu = p->getMyPanelMenu (true);
    juce::PopupMenu::MenuItemIterator it (menu);
    std::vector<std::pair<int, juce::String>> items;
    while (it.next())
        items.emplace_back (it.getItem().isSeparator ? 0 : it.getItem().itemID, it.getItem().text);
    const std::vector<std::pair<int, juce::String>> expected { { 1004, "Initialize" }, { 0, "" }, { 1006, "Duplicate" },
                                                                { 0, "" }, { 1005, "Delete This Device" } };
    EXPECT_EQ (items, expected);

    auto& editor = *f.editor();
    editor.setSize (1276, 836);
    const auto options = RackPanelBase::panelMenuOptions (editor, { 300.4f, 200.6f });
    EXPECT_EQ (options.getMinimumWidth(), 127);
    EXPECT_EQ (options.getStandardItemHeight(), 8);
    EXPECT_EQ (options.getMaximumNumColumns(), 16);
    EXPECT_EQ (options.getParentComponent(), &editor);
    EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (300, 201, 0, 0));
}

// Outside an editor a right-click shows no menu.
TEST (RackPanelBase, NoMenuOutsideAnEditor)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    p->setSize (262, 180);
    p->titleBar.mouseDown (PanelFixture::event (p->titleBar, { 10.0f, 60.0f }, rightButton));
    PanelFixture::settle (30);
    EXPECT_EQ (qxtest::findMenuWindow(), nullptr);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

struct MenuResultCase
{
    int id;
    const char* call; // nullptr: nothing runs
};

class RackPanelMenuResult : public ::testing::TestWithParam<MenuResultCase>
{
};

// Each menu id runs its one operation; dismissing, unknown ids and preset ids past the list
// run none.
TEST_P (RackPanelMenuResult, RunsItsOperation)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker counting (10, makeCounting);
    auto* p = dynamic_cast<CountingPanel*> (f.add (10));
    ASSERT_NE (p, nullptr);
    p->presetPaths = { "/nonexistent/one.fxsdl", "/nonexistent/two.fxsdl" };
    p->calls.clear();
    p->handlePanelMenuResult (GetParam().id);
    if (GetParam().call == nullptr)
        EXPECT_TRUE (p->calls.empty()) << GetParam().id;
    else
        EXPECT_EQ (p->count (GetParam().call), 1) << GetParam().id;
    if (GetParam().id == 1011)
        EXPECT_EQ (p->count ("changed"), 1);
}

INSTANTIATE_TEST_SUITE_P (RackPanelBase, RackPanelMenuResult,
                          ::testing::Values (MenuResultCase { 0, nullptr }, MenuResultCase { 1002, "open" },
                                             MenuResultCase { 1003, "setFolder" }, MenuResultCase { 1004, "initialize" },
                                             MenuResultCase { 1005, "delete" }, MenuResultCase { 1006, "duplicate" },
                                             MenuResultCase { 1007, nullptr }, MenuResultCase { 1009, nullptr },
                                             MenuResultCase { 1010, "load0" }, MenuResultCase { 1011, "load1" },
                                             MenuResultCase { 1012, nullptr }, MenuResultCase { 999, nullptr },
                                             MenuResultCase { -1, nullptr }));

// Commands 3000 and 3001 delete the unit; the delete button posts 3001, so the deletion comes
// once the click has been handled.
TEST (RackPanelBase, DeleteCommands)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker counting (10, makeCounting);
    auto* p = dynamic_cast<CountingPanel*> (f.add (10));
    ASSERT_NE (p, nullptr);
    for (int id : { 3000, 3001, 3002, 1000, 0 })
        p->handleCommandMessage (id);
    EXPECT_EQ (p->count ("delete"), 2);

    p->setSize (262, 180);
    PanelFixture::click (p->titleBar.delButton);
    EXPECT_EQ (p->count ("delete"), 2) << "not within the click";
    ASSERT_TRUE (qxtest::pumpUntil ([p] { return p->count ("delete") == 3; }));
}

// A double-click on the title bar folds, a second one unfolds: "z" changes through the undo
// manager each time.
TEST (RackPanelBase, DoubleClickFoldsWithUndo)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    const int id = p->unitId;
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    PanelFixture::doubleClick (p->titleBar);
    EXPECT_TRUE (p->isFolded());
    EXPECT_EQ ((int) f.unit (id)["z"], 1);
    EXPECT_EQ (f.undoSteps(), steps + 1);
    EXPECT_EQ (p->getWidth(), p->colorTheme->layout13) << "the lane lays the folded panel out as wide as a title bar";

    f.um().beginNewTransaction();
    PanelFixture::doubleClick (p->titleBar);
    EXPECT_FALSE (p->isFolded());
    EXPECT_EQ ((int) f.unit (id)["z"], 0);
    EXPECT_EQ (f.undoSteps(), steps + 2);
    EXPECT_EQ (p->getWidth(), 262);

    f.undo();
    EXPECT_TRUE (f.panel (id)->isFolded());
    EXPECT_EQ (f.panel (id), p) << "the panel survives the undo";
    f.undo();
    EXPECT_FALSE (p->isFolded());
    EXPECT_EQ (f.panel (id)->getWidth(), 262);
    f.waitForSave();
    EXPECT_EQ (f.undoSteps(), steps) << "the fold's save of an unchanged order adds nothing";
}

//==============================================================================
// The base's copy of shared properties goes through the undo manager and leaves everything
// else alone; the recursive copy of QxGuiBase copies all, without undo.
TEST (RackPanelBase, TreeCopies)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    juce::ValueTree source ("S"), target ("T");
    source.setProperty ("a", 1, nullptr).setProperty ("b", 2, nullptr).setProperty ("only", 3, nullptr);
    source.appendChild (juce::ValueTree ("C").setProperty ("x", 5, nullptr), nullptr);
    target.setProperty ("b", 0, nullptr).setProperty ("a", 0, nullptr).setProperty ("mine", 9, nullptr);
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    p->syncValueTreeNotifyListeners (source, target);
    EXPECT_EQ ((int) target["a"], 1);
    EXPECT_EQ ((int) target["b"], 2);
    EXPECT_FALSE (target.hasProperty ("only"));
    EXPECT_EQ ((int) target["mine"], 9);
    EXPECT_EQ (target.getNumChildren(), 0);
    EXPECT_EQ (f.undoSteps(), steps + 1);

    juce::ValueTree copy ("T2");
    copy.setProperty ("mine", 9, nullptr);
    copy.appendChild (juce::ValueTree ("C").setProperty ("y", 1, nullptr), nullptr);
    QxGuiBase::syncValueTreeNotifyListeners (source, copy);
    EXPECT_EQ ((int) copy["only"], 3);
    EXPECT_EQ ((int) copy["mine"], 9);
    EXPECT_EQ (copy.getNumChildren(), 1);
    EXPECT_EQ ((int) copy.getChild (0)["x"], 5);
    EXPECT_EQ ((int) copy.getChild (0)["y"], 1);
    EXPECT_EQ (f.undoSteps(), steps + 1) << "the recursive copy writes without undo";

    QxGuiBase::syncValueTreeNotifyListeners (source, source); // into itself: nothing
    EXPECT_EQ (source.getNumChildren(), 1);
}

//==============================================================================
namespace
{
struct TempDir
{
    TempDir() { dir.createDirectory(); }
    ~TempDir() { dir.deleteRecursively(); }
    juce::File dir = juce::File::createTempFile ("qx-unitpresets");
};
} // namespace

// Overwriting: the element replaces the file whole, CR LF line ends, the declaration first.
// A write that cannot complete leaves what was there, and no temporary file.
TEST (RackPanelBase, PresetWritesReplaceWhole)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    TempDir temp;
    const auto file = temp.dir.getChildFile ("mine.fxsdl");
    ASSERT_TRUE (file.replaceWithText ("old text"));
    p->curPresetPath = file.getFullPathName();
    p->savePreset (RackPanelBase::overwritePresetId);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    EXPECT_TRUE (text.contains ("\r\n"));
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Preset");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "mine");

    // The target is a folder: the write fails and the folder stays as it was.
    const auto folder = temp.dir.getChildFile ("taken.fxsdl");
    folder.createDirectory();
    folder.getChildFile ("inside").replaceWithText ("keep");
    EXPECT_FALSE (p->writePresetFile (folder));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getChildFile ("inside").loadFileAsString(), "keep");
    EXPECT_EQ (temp.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left";

    // Overwriting a path that names no file writes nothing.
    p->curPresetPath = temp.dir.getChildFile ("gone.fxsdl").getFullPathName();
    p->savePreset (RackPanelBase::overwritePresetId);
    EXPECT_FALSE (temp.dir.getChildFile ("gone.fxsdl").exists());
}

// A file chosen in the save dialog gets the extension unless it has it (in any letter case).
TEST (RackPanelBase, ChosenFilesGetTheExtension)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    TempDir temp;
    EXPECT_EQ (p->presetExt, ".fxsdl");
    EXPECT_TRUE (p->presetFileChosen (temp.dir.getChildFile ("a")));
    EXPECT_TRUE (temp.dir.getChildFile ("a.fxsdl").existsAsFile());
    EXPECT_TRUE (p->presetFileChosen (temp.dir.getChildFile ("b.FXSDL")));
    EXPECT_TRUE (temp.dir.getChildFile ("b.FXSDL").existsAsFile());
    EXPECT_TRUE (p->presetFileChosen (temp.dir.getChildFile ("c.txt")));
    EXPECT_TRUE (temp.dir.getChildFile ("c.txt.fxsdl").existsAsFile());
    EXPECT_FALSE (p->presetFileChosen (juce::File())) << "a cancelled dialog";
    EXPECT_FALSE (p->presetFileChosen (temp.dir.getChildFile ("no/such/d")));
    EXPECT_EQ (temp.dir.getNumberOfChildFiles (juce::File::findFiles), 3);
}

// Loading: only a preset that parses becomes the current one; indices outside the list, missing
// files and junk change nothing.
TEST (RackPanelBase, PresetLoads)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    const int id = p->unitId;
    TempDir temp;
    const auto good = temp.dir.getChildFile ("good.fxsdl"), junk = temp.dir.getChildFile ("junk.fxsdl");
    ASSERT_TRUE (good.replaceWithText ("<?xml version=\"1.0\"?>\r\n<Preset a=\"1\" e0=\"0.7\" presetname=\"good\"/>"));
    ASSERT_TRUE (junk.replaceWithText ("<Preset a=\"1\" e0=\"0.1\""));
    f.unit (id).setProperty ("e0", 0.3, nullptr);
    const auto before = f.unit (id).createCopy();

    for (int n : { -1, 0, 5 })
        p->presetLoadHandler (n); // empty list
    EXPECT_TRUE (f.unit (id).isEquivalentTo (before));

    p->presetPaths = { junk.getFullPathName(), good.getFullPathName(), temp.dir.getChildFile ("none").getFullPathName(), "", "relative" };
    for (int n : { 0, 2, 3, 4, 5, -1 })
        p->presetLoadHandler (n);
    EXPECT_TRUE (f.unit (id).isEquivalentTo (before));
    EXPECT_TRUE (p->curPresetPath.isEmpty()) << "a file that did not parse never becomes the current preset";

    const int steps = f.undoSteps();
    p->presetLoadHandler (1);
    EXPECT_EQ (p->curPresetPath, good.getFullPathName());
    EXPECT_EQ ((double) f.unit (id)["e0"], 0.7);
    EXPECT_EQ (f.undoSteps(), steps) << "a preset loads without undo";
}

//==============================================================================
TEST (RackPanelBase, NoteValueTables)
{
    juce::SharedResourcePointer<TimeData> t;
    EXPECT_EQ (t->rateNames.size(), 26u);
    EXPECT_EQ (t->rateNames.front(), "64");
    EXPECT_EQ (t->rateNames[9], "1.5");
    EXPECT_EQ (t->rateNames.back(), "1/64");
    EXPECT_EQ (t->delayTimeNames.front(), "1/128");
    EXPECT_EQ (t->delayTimeNames.back(), "1/1");
    EXPECT_EQ (t->lengthNames.size(), 18u);
    EXPECT_EQ (t->lengthNames[10], "3/16");
    EXPECT_EQ (TimeData::entry (t->lengthNames, 99), "1/1");
    EXPECT_EQ (TimeData::entry (t->lengthNames, -3), "1/128");
}

// Captions: the largest height at which every line fits, held to its limits; the outlines of a
// fitted caption stay inside their box.
TEST (RackPanelBase, CaptionsFitTheirBoxes)
{
    using qx::caption::heightToFit;
    const auto weight = qx::FontWeight::medium;
    EXPECT_EQ (heightToFit ("Comp", weight, 500.0f, 13.0f, 8.0f), 13.0f);
    const float h = heightToFit ("Env\nShaper", weight, 40.0f, 13.0f, 6.0f);
    EXPECT_LT (h, 13.0f);
    EXPECT_GE (h, 6.0f);
    EXPECT_LE (qx::font (weight, h).getStringWidthFloat ("Shaper"), 40.01f);
    EXPECT_GT (qx::font (weight, h + 0.5f).getStringWidthFloat ("Shaper"), 40.0f) << "no smaller than needed";
    EXPECT_EQ (heightToFit ("A very long name indeed", weight, 10.0f, 13.0f, 8.0f), 8.0f);
    EXPECT_EQ (heightToFit ("x", weight, 0.0f, 13.0f, 8.0f), 8.0f);

    qx::caption::Style style;
    const juce::Rectangle<float> box (10.0f, 20.0f, 80.0f, 30.0f);
    const auto path = qx::caption::fitted ("RINGMOD", box, style);
    EXPECT_FALSE (path.isEmpty());
    EXPECT_TRUE (box.expanded (0.5f).contains (path.getBounds()));
    EXPECT_TRUE (qx::caption::fitted ("", box, style).isEmpty());
    EXPECT_TRUE (qx::caption::fitted ("x", {}, style).isEmpty());
}
