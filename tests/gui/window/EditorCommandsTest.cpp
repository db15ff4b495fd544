#include <climits>
#include <limits>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "../modulation/ModTestPanels.h"
#include "core/ScriptedDialogs.h"
#include "gui/EditorTestSupport.h"
#include "platform/QxPaths.h"
#include "qxsnap/QxSnapshot.h"

namespace
{
using qxtest::EditorFixture;
using qxtest::pump;
using qxtest::pumpUntil;

/** The unit ids of the modulation rack's panels, in rack order. */
std::vector<int> rackIds (Plugin_MainPanel& main)
{
    return main.modMainPanel.content.entryIds;
}

/** Index of the first recorded call that starts with prefix, -1 when none. */
int firstCall (const juce::String& prefix)
{
    const auto& calls = qx::calllog::calls();
    for (int i = 0; i < calls.size(); ++i)
        if (calls[i].startsWith (prefix))
            return i;
    return -1;
}

/** The recorded calls that start with prefix, in order. */
juce::StringArray callsStartingWith (const juce::String& prefix)
{
    juce::StringArray found;
    for (const auto& c : qx::calllog::calls())
        if (c.startsWith (prefix))
            found.add (c);
    return found;
}

/** Records each reload of the open curve editor's canvas (its points and handles rebuilt in one
    burst) among the recorded calls, as "ShapeEditPanel::loadStateFromVt" and the unit id. */
struct CurveReloadRecorder : juce::ComponentListener
{
    explicit CurveReloadRecorder (Shaper_AdvancedPanel& window) : canvas (window.editPanel) { canvas.addComponentListener (this); }
    ~CurveReloadRecorder() override { canvas.removeComponentListener (this); }

    void componentChildrenChanged (juce::Component&) override
    {
        const auto call = "ShapeEditPanel::loadStateFromVt " + juce::String (canvas.getUnitId());
        const auto& calls = qx::calllog::calls();
        if (calls.isEmpty() || calls[calls.size() - 1] != call)
            qx::calllog::record (call);
    }

    ShapeEditPanel& canvas;
};

/** An editor whose main panel is built and whose startup history is cleared. */
struct OpenEditor
{
    explicit OpenEditor (const std::function<void (AudioPluginAudioProcessor&)>& before = {}) : fx (0.02, 0.6f, before)
    {
        main = &fx.waitForMainPanel (true);
        pumpUntil ([this] { return ! fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer); });
        // Let the effect area apply its stored focus, so that later calls are the test's own.
        pumpUntil ([] { return firstCall ("FX_MainPanel::setCurFocusedBandIdx") >= 0; });
        qx::calllog::clear();
    }

    AudioPluginAudioProcessorEditor& editor() { return *fx.editor; }
    AudioPluginAudioProcessor& processor() { return *fx.processor; }
    juce::ValueTree& tree() { return fx.processor->masterTree; }

    EditorFixture fx;
    Plugin_MainPanel* main = nullptr;
};

//==============================================================================
// A state without "Z_b" gets "MOD:" written into it, without an undo step; the rack is empty.
TEST (EditorCommand1000, WritesAnEmptyRackOrderWhenItIsMissing)
{
    OpenEditor e ([] (AudioPluginAudioProcessor& p) { p.masterTree.setProperty ("Z_b", "MOD:10100", nullptr); });
    ASSERT_EQ (rackIds (*e.main), std::vector<int> { 10100 });
    e.tree().removeProperty ("Z_b", nullptr);
    e.processor().undoManager.clearUndoHistory();

    e.editor().handleCommandMessage (1000);
    EXPECT_EQ (e.tree()["Z_b"].toString(), "MOD:");
    EXPECT_FALSE (e.processor().undoManager.canUndo());
    EXPECT_TRUE (rackIds (*e.main).empty());
    EXPECT_EQ (e.main->modMainPanel.content.addComps.size(), 1u) << "the add slots are rebuilt";
}

struct RackCase
{
    const char* order;
    std::vector<int> built;
};

class EditorCommand1000Racks : public ::testing::TestWithParam<RackCase>
{
};

// The rack is rebuilt from "Z_b", each positive id once, in the order of first appearance, every
// panel a new object; the order text itself is left as it was, and nothing but the children of
// restored units that lacked one (and the settings those lacked) is written, without undo.
TEST_P (EditorCommand1000Racks, BuildsEachIdOnceInOrder)
{
    const auto& c = GetParam();
    qxtest::ScopedRecordingPanels recording { 13 };
    OpenEditor e;
    e.tree().setProperty ("Z_b", c.order, nullptr);
    auto before = e.tree().createCopy();
    std::vector<juce::Component::SafePointer<Mod_UnitPanelBase>> old;
    for (auto& p : e.main->modMainPanel.content.modPanels)
        old.emplace_back (p.get());
    qx::calllog::clear();

    e.editor().handleCommandMessage (1000);
    EXPECT_EQ (rackIds (*e.main), c.built) << c.order;

    juce::StringArray expected;
    for (int id : c.built)
        if (id / 1000 == 13)
            expected.add ("TestModPanel::presetChanged " + juce::String (id));
    EXPECT_EQ (callsStartingWith ("TestModPanel::presetChanged"), expected) << c.order;
    for (auto& p : old)
        EXPECT_EQ (p.getComponent(), nullptr) << "every panel is made anew";

    auto after = e.tree().createCopy();
    for (int id : c.built)
    {
        const auto type = "M" + juce::String (id);
        EXPECT_TRUE (after.getChildWithName (type).isValid()) << type;
        if (! before.getChildWithName (type).isValid())
            after.removeChild (after.getChildWithName (type), nullptr);
    }
    EXPECT_TRUE (after.isEquivalentTo (before)) << c.order;
    EXPECT_FALSE (e.processor().undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (
    Editor, EditorCommand1000Racks,
    ::testing::Values (RackCase { "MOD: 10100 13100", { 10100, 13100 } }, RackCase { "MOD: 13100 10100", { 13100, 10100 } },
                       RackCase { "MOD: 10100 x 10100 -5 13100", { 10100, 13100 } }, RackCase { "MOD:", {} }, RackCase { "", {} },
                       RackCase { "garbage!", {} }, RackCase { "MOD:15100\t10100\r\n25100  10101", { 15100, 10100, 25100, 10101 } },
                       RackCase { "MOD: 13100 13100 13100 10100 13100", { 13100, 10100 } }));

// A rack of 300 ids is rebuilt whole, in order.
TEST (EditorCommand1000, ThreeHundredIds)
{
    OpenEditor e;
    std::vector<int> ids;
    juce::String order ("MOD:");
    for (int i = 0; i < 300; ++i)
    {
        ids.push_back (10100 + i);
        order << " " << (10100 + i);
    }
    e.tree().setProperty ("Z_b", order, nullptr);
    e.editor().handleCommandMessage (1000);
    EXPECT_EQ (rackIds (*e.main), ids);
    EXPECT_EQ (e.tree()["Z_b"].toString(), order);
}

// The panels are asked in this order: the modulation rack (built with its slots, then bound
// again), the collapsed lane lists, the lane racks, the focused lane. The open curve editor goes
// with its unit's panel, which the full rebuild replaces.
TEST (EditorCommand1000, AsksThePanelsInOrder)
{
    qxtest::ScopedRecordingPanels recording { 13, 19 };
    OpenEditor e ([] (AudioPluginAudioProcessor& p) {
        p.masterTree.setProperty ("Z_b", "MOD:19100", nullptr);
        p.masterTree.appendChild (juce::ValueTree ("M19100"), nullptr);
        p.masterTree.setProperty ("Z_f", 2, nullptr);
    });
    auto& routing = e.main->routingPanel;
    auto& rack = e.main->modMainPanel.content;
    ASSERT_TRUE (pumpUntil ([&] { return rack.findPanel (19100) != nullptr; }));
    routing.openShaperAdvPanel (19100, *rack.findPanel (19100));
    ASSERT_TRUE (pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }));
    e.tree().setProperty ("Z_b", "MOD: 13101 13100", nullptr);
    qx::calllog::clear();

    e.editor().handleCommandMessage (1000);
    const int unitState = firstCall ("TestModPanel::presetChanged 13101");
    const int lists = firstCall ("FX_UnFocusBndPnl::updateOrderComp 0");
    const int lanes = firstCall ("FX_BandMainPanel::presetChanged 0");
    const int lastLane = firstCall ("FX_BandMainPanel::presetChanged 2");
    const int focus = firstCall ("FX_MainPanel::setCurFocusedBandIdx 2");
    ASSERT_GE (unitState, 0) << qx::calllog::calls().joinIntoString (", ");
    EXPECT_EQ (firstCall ("TestModPanel::presetChanged"), unitState);
    EXPECT_LT (unitState, lists);
    EXPECT_LT (lists, lanes);
    EXPECT_LT (lanes, lastLane);
    EXPECT_LT (lastLane, focus);
    EXPECT_EQ (routing.getShaperAdvPanel(), nullptr) << "closed with the panel that opened it";
    EXPECT_EQ (callsStartingWith ("TestModPanel::presetChanged"),
               juce::StringArray ("TestModPanel::presetChanged 13101", "TestModPanel::presetChanged 13100"));
    EXPECT_EQ (rack.addComps.size(), 3u) << "the slots were rebuilt before the panels were bound";
}

// Before the main panel exists the command does nothing at all.
TEST (EditorCommand1000, DoesNothingBeforeTheMainPanel)
{
    qx::calllog::clear();
    {
        EditorFixture fx (1.0); // the main panel would come a second later
        fx.processor->masterTree.removeProperty ("Z_b", nullptr);
        fx.editor->handleCommandMessage (1000);
        EXPECT_EQ (fx.editor->getMainPanel(), nullptr);
        EXPECT_FALSE (fx.processor->masterTree.hasProperty ("Z_b"));
        EXPECT_TRUE (qx::calllog::calls().isEmpty());
    }
    // The main panel's call is dropped once due: nothing is left pending for later tests.
    EXPECT_TRUE (pumpUntil ([] { return qx::delayed::numPending() == 0; }, 2500));
}

// A state loaded by the host reaches the open interface through the processor's posted command.
TEST (EditorCommand1000, FollowsAHostStateLoad)
{
    AudioPluginAudioProcessor source;
    source.masterTree.setProperty ("Z_b", "MOD:13100 10100", nullptr);
    source.masterTree.appendChild (juce::ValueTree ("M13100"), nullptr);
    source.masterTree.appendChild (juce::ValueTree ("M10100"), nullptr);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    OpenEditor e;
    ASSERT_TRUE (rackIds (*e.main).empty());
    e.processor().setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (pumpUntil ([&] { return rackIds (*e.main).size() == 2; }));
    EXPECT_EQ (rackIds (*e.main), (std::vector<int> { 13100, 10100 }));
}

//==============================================================================
/** Counts the enablement changes of a component (each one repaints a button). */
struct EnablementCounter : juce::ComponentListener
{
    void componentEnablementChanged (juce::Component&) override { ++changes; }
    int changes = 0;
};

// Command 1004 starts the 300 ms timer; each tick enables Undo and Redo as the undo manager
// allows, and touches a button whose state is already right not at all.
TEST (EditorUndoButtons, FollowTheUndoManager)
{
    OpenEditor e;
    auto& editor = e.editor();
    auto& bar = e.main->menuPanel;
    auto& undo = e.processor().undoManager;
    editor.stopTimer (AudioPluginAudioProcessorEditor::undoButtonsTimer);

    editor.handleCommandMessage (1004);
    EXPECT_TRUE (editor.isTimerRunning (AudioPluginAudioProcessorEditor::undoButtonsTimer));
    EXPECT_EQ (editor.getTimerInterval (AudioPluginAudioProcessorEditor::undoButtonsTimer), 300);

    EnablementCounter undoChanges, redoChanges;
    bar.undoButton.addComponentListener (&undoChanges);
    bar.redoButton.addComponentListener (&redoChanges);

    auto tick = [&] { editor.timerCallback (AudioPluginAudioProcessorEditor::undoButtonsTimer); };
    tick();
    EXPECT_FALSE (bar.undoButton.isEnabled());
    EXPECT_FALSE (bar.redoButton.isEnabled());
    EXPECT_EQ (undoChanges.changes + redoChanges.changes, 0);

    undo.beginNewTransaction();
    e.tree().setProperty ("Z_x", 1, &undo);
    tick();
    EXPECT_TRUE (bar.undoButton.isEnabled());
    EXPECT_FALSE (bar.redoButton.isEnabled());
    tick();
    tick();
    EXPECT_EQ (undoChanges.changes, 1);
    EXPECT_EQ (redoChanges.changes, 0);

    undo.undo();
    tick();
    EXPECT_FALSE (bar.undoButton.isEnabled());
    EXPECT_TRUE (bar.redoButton.isEnabled());
    tick();
    EXPECT_EQ (undoChanges.changes, 2);
    EXPECT_EQ (redoChanges.changes, 1);

    bar.undoButton.removeComponentListener (&undoChanges);
    bar.redoButton.removeComponentListener (&redoChanges);
}

// The editor starts the timer by itself one second after opening (command 1004 from timer 4).
TEST (EditorUndoButtons, TimerStartsAfterOpening)
{
    EditorFixture fx;
    EXPECT_FALSE (fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::undoButtonsTimer));
    EXPECT_TRUE (fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::startupCommandTimer));
    ASSERT_TRUE (pumpUntil ([&] { return fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::undoButtonsTimer); }, 3000));
    EXPECT_FALSE (fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::startupCommandTimer));
}

// Timer 2 refreshes every panel from the tree: collapsed lists, lane racks with their units,
// the modulation rack with its units, then the open curve editor. (The lane racks record
// nothing: what they did shows in their panels.)
TEST (EditorRefreshTimer, RefreshesThePanelsInOrder)
{
    qxtest::ScopedRecordingPanels recording { 19 };
    OpenEditor e ([] (AudioPluginAudioProcessor& p) {
        p.masterTree.setProperty ("Z_b", "MOD:19100", nullptr);
        p.masterTree.appendChild (juce::ValueTree ("M19100"), nullptr);
        p.masterTree.setProperty ("Z_c1", "FX:10100", nullptr);
        p.masterTree.appendChild (juce::ValueTree ("F10100"), nullptr);
    });
    auto& routing = e.main->routingPanel;
    auto& modRack = e.main->modMainPanel.content;
    ASSERT_TRUE (pumpUntil ([&] { return modRack.findPanel (19100) != nullptr; }));
    routing.openShaperAdvPanel (19100, *modRack.findPanel (19100));
    ASSERT_TRUE (pumpUntil ([&] { return routing.getShaperAdvPanel() != nullptr; }));
    auto& lane1 = e.main->fxMainPanel.bandMainPanels[1].content;
    ASSERT_TRUE (pumpUntil ([&] { return lane1.unitPanels.size() == 1; }));
    // An undo brought a second unit back into lane 1: the refresh restores its panel.
    e.tree().appendChild (juce::ValueTree ("F15100"), nullptr);
    e.tree().setProperty ("Z_c1", "FX:10100 15100", nullptr);
    auto* kept = lane1.unitPanels[0].get();
    CurveReloadRecorder reloads (*routing.getShaperAdvPanel());
    qx::calllog::clear();

    e.editor().timerCallback (AudioPluginAudioProcessorEditor::refreshPanelsTimer);
    ASSERT_EQ (lane1.unitPanels.size(), 2u) << "the lane racks follow their strings";
    EXPECT_EQ (lane1.unitPanels[0].get(), kept);
    EXPECT_EQ (lane1.unitPanels[1]->unitId, 15100);
    const juce::StringArray expected { "FX_UnFocusBndPnl::updateOrderComp 0", "FX_UnFocusBndPnl::updateOrderComp 1",
                                       "FX_UnFocusBndPnl::updateOrderComp 2", "TestModPanel::undoRedoTrigged 19100" };
    const auto& calls = qx::calllog::calls();
    ASSERT_GE (calls.size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (calls[i], expected[i]) << i;
    const int unit = calls.indexOf ("TestModPanel::undoRedoTrigged 19100");
    const int curve = calls.indexOf ("ShapeEditPanel::loadStateFromVt 19100");
    EXPECT_GT (curve, unit);
    EXPECT_EQ (curve, calls.size() - 1);
    EXPECT_FALSE (e.editor().isTimerRunning (AudioPluginAudioProcessorEditor::refreshPanelsTimer));
}

//==============================================================================
// The main menu, item by item.
TEST (EditorMainMenu, Structure)
{
    struct Row
    {
        int id; // 0: separator, -1: the "Resize" sub-menu
        const char* text;
    };
    const Row rows[] = { { 100000006, "Set Preset Folder Location" },
                         { 100000007, "Open Preset Folder" },
                         { 0, "" },
                         { -1, "Resize" },
                         { 0, "" },
                         { 100000014, "Reset Window Size" },
                         { 0, "" },
                         { 100000008, "Visit QX-Plugins" },
                         { 100000009, "Go to Manual Page" },
                         { 100000010, "Bug Report" },
                         { 0, "" },
                         { 100000013, "About" } };

    const auto menu = AudioPluginAudioProcessorEditor::createMainMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    for (const auto& row : rows)
    {
        ASSERT_TRUE (it.next()) << row.text;
        const auto& item = it.getItem();
        EXPECT_EQ (item.isSeparator, row.id == 0) << row.text;
        if (row.id == 0)
            continue;
        EXPECT_EQ (item.text, row.text);
        EXPECT_TRUE (item.isEnabled) << row.text;
        EXPECT_FALSE (item.isTicked) << row.text;
        if (row.id > 0)
        {
            EXPECT_EQ (item.itemID, row.id);
            EXPECT_EQ (item.subMenu, nullptr);
            continue;
        }
        ASSERT_NE (item.subMenu, nullptr);
        juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
        for (int i = 0; i < 16; ++i)
        {
            ASSERT_TRUE (sub.next()) << i;
            EXPECT_EQ (sub.getItem().itemID, 100000019 + i);
            EXPECT_EQ (sub.getItem().text, juce::String (50 + 10 * i) + "%");
            EXPECT_TRUE (sub.getItem().isEnabled);
            EXPECT_FALSE (sub.getItem().isTicked);
            EXPECT_FALSE (sub.getItem().isSeparator);
        }
        EXPECT_FALSE (sub.next());
    }
    EXPECT_FALSE (it.next());
}

//==============================================================================
/** An open editor with scripted dialogs, a recording launcher and a preset folder of two
    presets, the first of them loaded. */
class EditorMenuItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e = std::make_unique<OpenEditor>();
        auto dialogs = std::make_unique<qxtest::ScriptedDialogs>();
        scripted = dialogs.get();
        editor().setDialogs (std::move (dialogs));
        editor().launcher = [this] (const juce::String& target) {
            launched.add (target);
            return true;
        };

        presets = temp.file ("Presets");
        presets.createDirectory();
        for (auto name : { "Alpha", "Beta" })
        {
            AudioPluginAudioProcessor source;
            source.masterTree.setProperty ("Z_b", juce::String ("MOD:10100"), nullptr);
            source.masterTree.setProperty ("marker", name, nullptr);
            ASSERT_TRUE (QxPresetOperations::writePresetFile (*source.getXmlStateForSaveingPreset (name),
                                                              presets.getChildFile (juce::String (name) + ".qxzelmarfr")));
        }
        processor().presetFolderValue = presets.getFullPathName();
        editor().loadPresetWithFile (presets.getChildFile ("Alpha.qxzelmarfr"));
        ASSERT_EQ (processor().getPresetName(), "Alpha");
    }

    AudioPluginAudioProcessorEditor& editor() { return e->editor(); }
    AudioPluginAudioProcessor& processor() { return e->processor(); }

    std::unique_ptr<OpenEditor> e;
    qxtest::ScriptedDialogs* scripted = nullptr;
    juce::StringArray launched;
    qxtest::TempFolder temp;
    juce::File presets;
};

// 100000001 saves over the current preset file, 100000002 asks for a new name.
TEST_F (EditorMenuItems, SaveItems)
{
    const auto alpha = presets.getChildFile ("Alpha.qxzelmarfr");
    processor().masterTree.setProperty ("marker", "changed", nullptr);
    editor().menuItemSelected (100000001);
    EXPECT_TRUE (alpha.loadFileAsString().contains ("changed"));
    EXPECT_EQ (scripted->choosersOpened, 0);

    scripted->answer = presets.getChildFile ("Gamma");
    editor().menuItemSelected (100000002);
    EXPECT_EQ (scripted->choosersOpened, 1);
    EXPECT_EQ (scripted->lastTitle, "Save preset as...");
    EXPECT_TRUE (presets.getChildFile ("Gamma.qxzelmarfr").existsAsFile());
    EXPECT_EQ (processor().getPresetName(), "Gamma");
}

// 100000006 asks for the preset folder, starting in the parent of the present one.
TEST_F (EditorMenuItems, SetPresetFolderLocation)
{
    const auto other = temp.file ("Other");
    other.createDirectory();
    scripted->answer = other;
    editor().menuItemSelected (100000006);
    EXPECT_EQ (scripted->choosersOpened, 1);
    EXPECT_EQ (scripted->lastTitle, "Choose a Patch to open...");
    EXPECT_EQ (scripted->lastStart, temp.folder);
    EXPECT_EQ (processor().presetFolderValue.toString(), other.getFullPathName());

    scripted->answer = juce::File(); // cancelled
    editor().menuItemSelected (100000006);
    EXPECT_EQ (processor().presetFolderValue.toString(), other.getFullPathName());
}

// 100000007 hands an existing folder to the launcher, whole, as one argument; anything else says
// "Preset folder not found" and launches nothing.
TEST_F (EditorMenuItems, OpenPresetFolder)
{
    const auto odd = temp.file ("a\"$(touch x)\"b");
    ASSERT_TRUE (odd.createDirectory());
    const auto aFile = presets.getChildFile ("Alpha.qxzelmarfr");
    for (const auto& path : { juce::String(), temp.file ("gone").getFullPathName(), aFile.getFullPathName(), juce::String ("Presets"),
                              juce::String ("$(touch y)") })
    {
        processor().presetFolderValue = path;
        editor().menuItemSelected (100000007);
    }
    EXPECT_TRUE (launched.isEmpty()) << launched.joinIntoString (" | ");
    EXPECT_EQ (scripted->messages, juce::StringArray ({ "Preset folder not found", "Preset folder not found", "Preset folder not found",
                                                        "Preset folder not found", "Preset folder not found" }));

    processor().presetFolderValue = presets.getFullPathName();
    editor().menuItemSelected (100000007);
    processor().presetFolderValue = odd.getFullPathName();
    editor().menuItemSelected (100000007);
    EXPECT_EQ (launched, juce::StringArray (presets.getFullPathName(), odd.getFullPathName()));
    EXPECT_TRUE (launched[1].endsWith ("a\"$(touch x)\"b"));
    EXPECT_EQ (scripted->messages.size(), 5);
    EXPECT_FALSE (temp.file ("x").exists());
}

// 100000008 to 100000010 open the maker's three pages.
TEST_F (EditorMenuItems, LinkItems)
{
    editor().menuItemSelected (100000008);
    editor().menuItemSelected (100000009);
    editor().menuItemSelected (100000010);
    ASSERT_EQ (launched, juce::StringArray (editor().linkHome.getAddress(), editor().linkManual.getAddress(),
                                            editor().linkContact.getAddress()));
    for (const auto& url : launched)
        EXPECT_TRUE (url.startsWith ("https://")) << url;
    EXPECT_NE (launched[0], launched[1]);
    EXPECT_NE (launched[1], launched[2]);
}

// 100000013: the About window, 700 x 280 base units centred and scaled about the editor's
// centre, with a drop shadow and the blurred interface under it 100 ms later.
TEST_F (EditorMenuItems, About)
{
    auto& ed = editor();
    editor().menuItemSelected (100000013);
    auto* window = ed.messageWindow.get();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getText(), AudioPluginAudioProcessorEditor::aboutText());
    EXPECT_TRUE (window->getText().startsWith ("QX-ZELMAR free"));
    EXPECT_TRUE (window->getText().endsWith ("\n \nVST is a trademark of Steinberg Media Technologies GmbH\nAudio Units is a trademark of Apple Inc"));
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (765 / 2 - 350, 501 / 2 - 140, 700, 280));
    const float s = processor().windowScale;
    const auto shown = ed.getLocalArea (window, window->getLocalBounds().toFloat());
    EXPECT_NEAR (shown.getWidth(), 700.0f * s, 0.01f);
    EXPECT_NEAR (shown.getHeight(), 280.0f * s, 0.01f);
    EXPECT_NEAR (shown.getCentreX(), 382.0f, 0.6f);
    EXPECT_NEAR (shown.getCentreY(), 250.0f, 0.6f);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_NE (ed.dropShadow, nullptr);
    EXPECT_EQ (ed.blurImage.getBounds(), ed.getLocalBounds());
    EXPECT_TRUE (window->getSecondText().isEmpty());
    EXPECT_FLOAT_EQ (window->getSizeValue(), 0.15f);
    EXPECT_EQ (ed.blurLayer.getParentComponent(), nullptr);
    EXPECT_TRUE (ed.isTimerRunning (AudioPluginAudioProcessorEditor::showBlurTimer));
    EXPECT_EQ (ed.getTimerInterval (AudioPluginAudioProcessorEditor::showBlurTimer), 100);
    ASSERT_TRUE (pumpUntil ([&] { return ed.blurLayer.getParentComponent() == &ed; }));
    EXPECT_GT (ed.getIndexOfChildComponent (window), ed.getIndexOfChildComponent (&ed.blurLayer));
}

struct ResizeCase
{
    int id, width, height;
};

class EditorResizeItems : public ::testing::TestWithParam<ResizeCase>
{
};

// Each resize item sets int(1276 s) x int(836 s), keeps the position and stores s.
TEST_P (EditorResizeItems, SetTheSizeAndStoreTheScale)
{
    const auto& c = GetParam();
    EditorFixture fx;
    auto& editor = *fx.editor;
    fx.processor->windowScale = 0.3f; // differs from every item's scale, so each one is stored
    editor.setTopLeftPosition (7, 9);
    editor.menuItemSelected (c.id);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (7, 9, c.width, c.height));
    EXPECT_FLOAT_EQ (fx.processor->windowScale, 0.5f + 0.1f * (float) (c.id - 100000019));
    EXPECT_FLOAT_EQ (editor.curScale, (float) c.width / 1276.0f);

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (qx::Paths::settingsFile(), options);
    EXPECT_NEAR (file.getDoubleValue ("window_scalefactor"), 0.5 + 0.1 * (c.id - 100000019), 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Editor, EditorResizeItems,
                          ::testing::Values (ResizeCase { 100000019, 638, 418 }, ResizeCase { 100000020, 765, 501 },
                                             ResizeCase { 100000021, 893, 585 }, ResizeCase { 100000022, 1020, 668 },
                                             ResizeCase { 100000023, 1148, 752 }, ResizeCase { 100000024, 1276, 836 },
                                             ResizeCase { 100000025, 1403, 919 }, ResizeCase { 100000026, 1531, 1003 },
                                             ResizeCase { 100000027, 1658, 1086 }, ResizeCase { 100000028, 1786, 1170 },
                                             ResizeCase { 100000029, 1914, 1254 }, ResizeCase { 100000030, 2041, 1337 },
                                             ResizeCase { 100000031, 2169, 1421 }, ResizeCase { 100000032, 2296, 1504 },
                                             ResizeCase { 100000033, 2424, 1588 }, ResizeCase { 100000034, 2552, 1672 }));

// "100%" twice leaves 1.0 stored; "Reset Window Size" at 200 % brings back the base size, and
// the size memory then stores 1.0.
TEST (EditorResize, HundredPercentTwiceAndReset)
{
    EditorFixture fx;
    auto& editor = *fx.editor;
    editor.menuItemSelected (100000024);
    editor.menuItemSelected (100000024);
    EXPECT_EQ (fx.processor->windowScale, 1.0f);
    EXPECT_EQ (editor.getWidth(), 1276);

    editor.menuItemSelected (100000034);
    editor.menuItemSelected (100000014);
    EXPECT_EQ (editor.getBounds().getWidth(), 1276);
    EXPECT_EQ (editor.getBounds().getHeight(), 836);
    ASSERT_TRUE (pumpUntil ([&] { return fx.processor->windowScale == 1.0f && fx.processor->windowWidth == 1276; }));
}

// A settings file with a garbage scale: the resize item still sets and stores its own scale.
TEST (EditorResize, GarbageStoredScale)
{
    const auto settings = qx::Paths::settingsFile();
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (settings, options);
        file.setValue ("window_scalefactor", "1e400x");
        ASSERT_TRUE (file.save());
    }
    EditorFixture fx (0.02, 0.6f, [] (AudioPluginAudioProcessor& p) { p.readSettingFile(); });
    fx.processor->windowScale = std::numeric_limits<float>::quiet_NaN();
    fx.editor->menuItemSelected (100000029);
    EXPECT_EQ (fx.editor->getWidth(), 1914);
    EXPECT_FLOAT_EQ (fx.processor->windowScale, 1.5f);
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settings, options);
    EXPECT_NEAR (file.getDoubleValue ("window_scalefactor"), 1.5, 1e-6);
    settings.deleteFile();
}

// A preset-menu id loads that preset and clears the history 50 ms later; an id beyond the list
// loads nothing and keeps the history.
TEST_F (EditorMenuItems, PresetIds)
{
    auto& undo = processor().undoManager;
    auto folder = presets.getFullPathName();
    auto current = processor().curPresetPath;
    const auto menu = editor().getMyPresetPopupMenu (folder, current);
    ASSERT_EQ (menu.getNumItems(), 2);

    undo.beginNewTransaction();
    processor().masterTree.setProperty ("Z_x", 1, &undo);
    const auto before = processor().masterTree.toXmlString();
    for (int id : { 3, 999, 99999999 })
        editor().menuItemSelected (id);
    EXPECT_EQ (processor().masterTree.toXmlString(), before);
    EXPECT_FALSE (editor().isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer));
    EXPECT_TRUE (undo.canUndo());

    editor().menuItemSelected (2);
    EXPECT_EQ (processor().getPresetName(), "Beta");
    EXPECT_EQ (processor().masterTree["marker"].toString(), "Beta");
    EXPECT_TRUE (editor().isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer));
    EXPECT_EQ (editor().getTimerInterval (AudioPluginAudioProcessorEditor::clearHistoryTimer), 50);
    EXPECT_TRUE (pumpUntil ([&] { return ! undo.canUndo(); }));
}

// A folder of thousands of files and deep nesting gives a menu whose ids still map to their
// files; what lies deeper than the listing goes is simply not offered.
TEST_F (EditorMenuItems, HugeAndDeepPresetFolders)
{
    const auto huge = temp.file ("Huge");
    huge.createDirectory();
    for (int i = 0; i < 3000; ++i)
        huge.getChildFile ("n" + juce::String (i).paddedLeft ('0', 4) + ".qxzelmarfr").replaceWithText ("not a preset");
    presets.getChildFile ("Beta.qxzelmarfr").copyFileTo (huge.getChildFile ("z-last.qxzelmarfr"));
    auto deep = huge;
    for (int depth = 0; depth < 40; ++depth)
        deep = deep.getChildFile ("d");
    deep.createDirectory();
    presets.getChildFile ("Alpha.qxzelmarfr").copyFileTo (deep.getChildFile ("deepest.qxzelmarfr"));

    processor().presetFolderValue = huge.getFullPathName();
    auto folder = huge.getFullPathName();
    auto current = processor().curPresetPath;
    editor().getMyPresetPopupMenu (folder, current);
    const int count = editor().numPresets();
    EXPECT_GE (count, 3001);
    EXPECT_FALSE (editor().presetPaths.contains (deep.getChildFile ("deepest.qxzelmarfr").getFullPathName()));
    const int last = editor().presetPaths.indexOf (huge.getChildFile ("z-last.qxzelmarfr").getFullPathName()) + 1;
    ASSERT_GT (last, 0);

    const auto before = processor().masterTree.toXmlString();
    editor().menuItemSelected (1); // a file that is no preset: nothing
    EXPECT_EQ (processor().masterTree.toXmlString(), before);
    editor().menuItemSelected (last);
    EXPECT_EQ (processor().getPresetName(), "z-last");
    EXPECT_EQ (processor().masterTree["marker"].toString(), "Beta");
}

// Ids that no menu gives change nothing: no dialog, no launch, no window, no size, no tree.
TEST_F (EditorMenuItems, UnknownIdsDoNothing)
{
    const auto before = processor().masterTree.toXmlString();
    const auto bounds = editor().getBounds();
    for (int id : { 0, -1, INT_MIN, 100000000, 100000003, 100000004, 100000005, 100000011, 100000012, 100000015, 100000018, 100000035,
                    INT_MAX })
        editor().menuItemSelected (id);
    EXPECT_EQ (processor().masterTree.toXmlString(), before);
    EXPECT_EQ (editor().getBounds(), bounds);
    EXPECT_EQ (editor().messageWindow, nullptr);
    EXPECT_EQ (scripted->choosersOpened, 0);
    EXPECT_TRUE (scripted->messages.isEmpty());
    EXPECT_TRUE (launched.isEmpty());
    EXPECT_EQ (processor().getPresetName(), "Alpha");
}

// The real menu, opened by the bar's Menu button: its first item asks for the preset folder;
// a dismissed menu does nothing.
TEST_F (EditorMenuItems, RealMainMenuFromTheBar)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    auto& button = e->main->menuPanel.menuButton;

    button.triggerClick();
    ASSERT_NE (qxtest::waitForMenuWindow(), nullptr);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (50);
    EXPECT_EQ (scripted->choosersOpened, 0);

    scripted->answer = juce::File();
    button.triggerClick();
    ASSERT_NE (qxtest::waitForMenuWindow(), nullptr);
    qxtest::chooseWithKeys (*qxtest::findMenuWindow(), 1);
    ASSERT_TRUE (pumpUntil ([&] { return scripted->choosersOpened == 1; }));
    EXPECT_EQ (scripted->lastTitle, "Choose a Patch to open...");
}

//==============================================================================
// The snapshot command's layout, with a state loaded before opening and one loaded after the
// main panel exists: both bars at their places and the rack rebuilt in the state's order.
TEST (EditorSnapshot, LayoutWithStateLoadedBeforeAndAfter)
{
    qxtest::TempFolder temp;
    AudioPluginAudioProcessor source;
    source.masterTree.setProperty ("Z_b", "MOD:10101 10100 10101", nullptr);
    source.masterTree.appendChild (juce::ValueTree ("M10101"), nullptr);
    source.masterTree.appendChild (juce::ValueTree ("M10100"), nullptr);
    source.setPresetName ("Snap");
    juce::MemoryBlock state;
    source.getStateInformation (state);
    const auto stateFile = temp.file ("state.bin");
    ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));

    qx::delayed::ScopedTimeScale fast (0.2);
    for (int loadAfter : { -1, 700 })
    {
        SCOPED_TRACE (loadAfter);
        qx::snap::Options options;
        options.stateFile = stateFile;
        options.loadAfterMs = loadAfter;
        options.runMs = 1500;
        qx::snap::Snapshot snapshot;
        ASSERT_TRUE (qx::snap::takeSnapshot (options, snapshot).wasOk());
        const auto& lines = snapshot.layout;
        for (const char* expected : { "MenuPanel - 329 2 618 29", "TooltipPanel - 1 811 1274 21", "juce::TextButton menu 397 7 44 19",
                                      "juce::TextButton preset 442 7 233 19", "juce::TextButton redo 903 7 42 19",
                                      "TooltipComponent tooltip 26 811 1208 21", "juce::Label - 3 813 17 17", "juce::Label - 1254 811 19 19" })
            EXPECT_TRUE (lines.contains (expected)) << expected;

        juce::StringArray units;
        for (const auto& line : lines)
            if (line.startsWith ("Mod_LfoPanel "))
                units.add (line.upToFirstOccurrenceOf (" ", false, false) + " " + line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false));
        EXPECT_EQ (units, juce::StringArray ("Mod_LfoPanel 10101", "Mod_LfoPanel 10100"));
    }
}
} // namespace
