#include <limits>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/PeerMouse.h"
#include "gui/window/MenuTestSupport.h"
#include "gui/rack/FX_UnFocusBndPnlView.h"
#include "platform/QxMousePosition.h"

// The effect area inside an open editor: focusing a lane, units moved within and between
// lanes by drops on entries, list ends, racks and panels (descriptions delivered as the
// framework delivers them, with the pointer put where the drop test looks), the tree and the
// undo history after each gesture, the refresh after loads and undo, and hostile states.
using qxtest::PanelFixture;

namespace
{
using Ids = std::vector<int>;

juce::var description (const juce::var& first, const juce::var& lane) { return juce::Array<juce::var> { first, lane }; }

void putUnits (AudioPluginAudioProcessor& p, int lane, const Ids& ids)
{
    for (int id : ids)
        if (! p.masterTree.getChildWithName ("F" + juce::String (id)).isValid())
            p.masterTree.appendChild (juce::ValueTree ("F" + juce::String (id)), nullptr);
    p.masterTree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
}

/** An open editor with units 10100 15100 24100 in lane 0, 31100 37100 in lane 1 and 41100 in
    lane 2 (or what before puts there), the racks restored, the stored focus applied and the
    history cleared. */
struct Area
{
    explicit Area (juce::var focus = 0, const std::function<void (AudioPluginAudioProcessor&)>& before = {})
        : fx (0.02, 0.6f, [&] (AudioPluginAudioProcessor& p) {
              qx::calllog::clear();
              putUnits (p, 0, { 10100, 15100, 24100 });
              putUnits (p, 1, { 31100, 37100 });
              putUnits (p, 2, { 41100 });
              if (! focus.isVoid())
                  p.masterTree.setProperty ("Z_f", focus, nullptr);
              if (before)
                  before (p);
          })
    {
        main = &fx.waitForMainPanel();
        qxtest::pumpUntil ([this] {
            for (auto& v : area().bandMainPanels)
                if (v.content.addComps.empty())
                    return false;
            return qx::calllog::calls().joinIntoString (",").contains ("FX_MainPanel::setCurFocusedBandIdx");
        }, 20000);
        qxtest::pumpUntil ([this] { return ! fx.editor->isTimerRunning (AudioPluginAudioProcessorEditor::clearHistoryTimer); });
        settle();
        um().clearUndoHistory();
        um().beginNewTransaction();
    }

    FX_MainPanel& area() { return main->fxMainPanel; }
    juce::ValueTree& tree() { return fx.processor->masterTree; }
    juce::UndoManager& um() { return fx.processor->undoManager; }
    int undoSteps() { return um().getUndoDescriptions().size(); }
    juce::String order (int lane) { return tree()[qx::order::laneOrderProperty (lane)].toString(); }
    FX_CenterContent& rack (int lane) { return area().bandMainPanels[(size_t) lane].content; }
    FX_UnFocusBndPnl& list (int lane) { return area().unFocusViews[(size_t) lane].list; }

    Ids panels (int lane)
    {
        Ids ids;
        for (auto& p : rack (lane).unitPanels)
            ids.push_back (p->unitId);
        return ids;
    }

    Ids entries (int lane)
    {
        Ids ids;
        for (int i = 0; i < list (lane).getNumEntries(); ++i)
            ids.push_back (list (lane).getEntry (i)->unitId);
        return ids;
    }

    FX_UnFocusComp* entry (int lane, int unitId)
    {
        for (int i = 0; i < list (lane).getNumEntries(); ++i)
            if (list (lane).getEntry (i)->unitId == unitId)
                return list (lane).getEntry (i);
        return nullptr;
    }

    /** A screen point right of the last entry of a list (or in the middle of its first one). */
    juce::Point<float> pastEnd (FX_UnFocusBndPnl& l)
    {
        if (l.getNumEntries() == 0)
            return l.getScreenBounds().getCentre().toFloat();
        const auto last = l.getEntry (l.getNumEntries() - 1)->getScreenBounds();
        return { (float) last.getRight() + 4.0f, (float) last.getCentreY() };
    }

    juce::Point<float> overFirst (FX_UnFocusBndPnl& l) { return l.getEntry (0)->getScreenBounds().getCentre().toFloat(); }

    /** Undo or redo as the editor's buttons do, then the editor's refresh of the panels. */
    void undo()
    {
        um().undo();
        fx.editor->timerCallback (AudioPluginAudioProcessorEditor::refreshPanelsTimer);
    }

    void redo()
    {
        um().redo();
        fx.editor->timerCallback (AudioPluginAudioProcessorEditor::refreshPanelsTimer);
    }

    /** Waits until the lists have followed a move (10 ms, or 100 ms after a drop on an entry). */
    void settle (int ms = 200) { qxtest::pump (ms); }

    qxtest::EditorFixture fx;
    Plugin_MainPanel* main = nullptr;
};
} // namespace

//==============================================================================
// A click on a collapsed lane focuses it: "Z_f" without undo, the rack view shown and enabled,
// the background's frame around it; an entry hands the click on and is destroyed by it.
TEST (EffectAreaFocus, ClickOnACollapsedLaneFocusesIt)
{
    Area a;
    EXPECT_TRUE (a.area().bandMainPanels[0].isVisible());
    const auto before = a.tree().createCopy();

    PanelFixture::click (a.list (2));
    EXPECT_EQ (a.tree()["Z_f"].toString(), "2");
    EXPECT_EQ (a.undoSteps(), 0);
    EXPECT_EQ (a.fx.editor->background.curFocusedBandIdx, 2);
    EXPECT_TRUE (a.area().bandMainPanels[2].isVisible());
    EXPECT_TRUE (a.area().bandMainPanels[2].isEnabled());
    EXPECT_FALSE (a.area().unFocusViews[2].isVisible());
    EXPECT_FALSE (a.area().bandMainPanels[0].isVisible());
    EXPECT_TRUE (a.area().unFocusViews[0].isVisible());
    EXPECT_EQ (a.entries (0), (Ids { 10100, 15100, 24100 }));

    juce::Component::SafePointer<FX_UnFocusComp> entry (a.entry (1, 37100));
    ASSERT_NE (entry, nullptr);
    entry->mouseDown (PanelFixture::event (*entry, { 40.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (entry == nullptr);
    EXPECT_EQ (a.tree()["Z_f"].toString(), "1");
    EXPECT_EQ (a.fx.editor->background.curFocusedBandIdx, 1);
    EXPECT_EQ (a.undoSteps(), 0);

    // Only "Z_f" changed.
    auto expected = before.createCopy();
    expected.setProperty ("Z_f", 1, nullptr);
    EXPECT_TRUE (a.tree().isEquivalentTo (expected));

    // A press on a grip focuses nothing.
    a.entry (0, 10100)->grip.mouseDown (PanelFixture::event (a.entry (0, 10100)->grip, { 5.0f, 5.0f }));
    EXPECT_EQ (a.tree()["Z_f"].toString(), "1");
}

struct StoredFocusCase
{
    juce::var stored;
    int expanded; // -1: none
    int background;
};

class EffectAreaStoredFocus : public ::testing::TestWithParam<StoredFocusCase>
{
};

// A hostile "Z_f" gives a defined display: outside 0..2 every lane collapsed (the background
// frames the lane held to 0..2); text without digits and NaN read 0. Nothing is written.
TEST_P (EffectAreaStoredFocus, ShowsADefinedDisplay)
{
    const auto& c = GetParam();
    Area a (c.stored);
    for (int lane = 0; lane < 3; ++lane)
    {
        EXPECT_EQ (a.area().bandMainPanels[(size_t) lane].isVisible(), lane == c.expanded) << lane;
        EXPECT_EQ (a.area().unFocusViews[(size_t) lane].isVisible(), lane != c.expanded) << lane;
    }
    EXPECT_EQ (a.fx.editor->background.curFocusedBandIdx, c.background);
    if (c.stored.isDouble() && std::isnan ((double) c.stored))
        EXPECT_TRUE (std::isnan ((double) a.tree()["Z_f"]));
    else
        EXPECT_EQ (a.tree()["Z_f"], c.stored);
    EXPECT_EQ (a.undoSteps(), 0);
}

INSTANTIATE_TEST_SUITE_P (EffectArea, EffectAreaStoredFocus,
                          ::testing::Values (StoredFocusCase { 5, -1, 2 }, StoredFocusCase { -1, -1, 0 }, StoredFocusCase { "abc", 0, 0 },
                                             StoredFocusCase { std::numeric_limits<double>::quiet_NaN(), 0, 0 },
                                             StoredFocusCase { 3, -1, 2 }, StoredFocusCase { "2", 2, 2 }));

//==============================================================================
// The drop matrix on the collapsed lists (lanes 0 and 2 collapsed, lane 1 focused).
TEST (EffectAreaDrops, OnCollapsedLists)
{
    Area a (1);
    auto& list0 = a.list (0);
    auto& list2 = a.list (2);
    const int steps = a.undoSteps();
    const auto before = a.tree().createCopy();

    // Itself: refused.
    EXPECT_FALSE (qxtest::dropOnto (*a.entry (0, 15100), description ("15100_panel", 0)));
    // Its own lane's free end: refused, also past the last entry.
    {
        qx::mouse::ScopedScreenPosition pointer (a.pastEnd (list0));
        EXPECT_FALSE (qxtest::dropOnto (list0, description ("10100_panel", 0)));
        EXPECT_FALSE (a.area().unFocusViews[0].dropHighlight.isVisible());
    }
    // Another lane's list over its entries: refused, no highlight.
    {
        qx::mouse::ScopedScreenPosition pointer (a.overFirst (list2));
        EXPECT_FALSE (qxtest::dropOnto (list2, description ("10100_panel", 0)));
        EXPECT_FALSE (a.area().unFocusViews[2].dropHighlight.isVisible());
    }
    EXPECT_TRUE (a.tree().isEquivalentTo (before));
    EXPECT_EQ (a.undoSteps(), steps);

    // The same lane, another entry: the two swap, one step; the list follows 100 ms later.
    ASSERT_TRUE (qxtest::dropOnto (*a.entry (0, 24100), description ("10100_panel", 0)));
    EXPECT_EQ (a.order (0), "FX:24100 15100 10100");
    EXPECT_EQ (a.panels (0), (Ids { 24100, 15100, 10100 }));
    EXPECT_EQ (a.undoSteps(), steps + 1);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return a.entries (0) == Ids { 24100, 15100, 10100 }; }));

    // Another lane's free end: the unit moves to its end, both strings in one step.
    {
        qx::mouse::ScopedScreenPosition pointer (a.pastEnd (list2));
        const juce::DragAndDropTarget::SourceDetails details (description ("15100_panel", 0), nullptr, {});
        EXPECT_TRUE (list2.isInterestedInDragSource (details));
        EXPECT_TRUE (a.area().unFocusViews[2].dropHighlight.isVisible());
        list2.itemDropped (details);
        EXPECT_FALSE (a.area().unFocusViews[2].dropHighlight.isVisible());
    }
    EXPECT_EQ (a.order (0), "FX:24100 10100");
    EXPECT_EQ (a.order (2), "FX:41100 15100");
    EXPECT_EQ (a.panels (0), (Ids { 24100, 10100 }));
    EXPECT_EQ (a.panels (2), (Ids { 41100, 15100 }));
    EXPECT_EQ (a.entries (2), (Ids { 41100, 15100 }));
    EXPECT_EQ (a.undoSteps(), steps + 2);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return a.entries (0) == Ids { 24100, 10100 }; }));
    // The unit keeps its child (and so its settings).
    EXPECT_TRUE (a.tree().getChildWithName ("F15100").isValid());

    // Another lane's second entry: appended there, then swapped with that entry's unit.
    ASSERT_TRUE (qxtest::dropOnto (*a.entry (2, 15100), description ("24100_panel", 0)));
    EXPECT_EQ (a.order (0), "FX:10100");
    EXPECT_EQ (a.order (2), "FX:41100 24100 15100");
    EXPECT_EQ (a.undoSteps(), steps + 3);
    a.settle();
    EXPECT_EQ (a.entries (0), (Ids { 10100 }));
    EXPECT_EQ (a.entries (2), (Ids { 41100, 24100, 15100 }));
}

// A move between lanes is one undo step, which undo restores whole (both strings, both racks,
// both lists) and redo repeats; the lanes' data models follow every string.
TEST (EffectAreaDrops, MoveIsOneUndoStep)
{
    Area a (1);
    const auto before = a.tree().createCopy();
    {
        qx::mouse::ScopedScreenPosition pointer (a.pastEnd (a.list (2)));
        ASSERT_TRUE (qxtest::dropOnto (a.list (2), description ("10100_panel", 0)));
    }
    a.settle();
    auto& data = a.fx.processor->masterData;
    EXPECT_EQ (data.fxData[0].getFxOrder(), (Ids { 15100, 24100 }));
    EXPECT_EQ (data.fxData[2].getFxOrder(), (Ids { 41100, 10100 }));
    ASSERT_EQ (a.undoSteps(), 1);

    a.undo();
    EXPECT_TRUE (a.tree().isEquivalentTo (before));
    EXPECT_FALSE (a.um().canUndo());
    EXPECT_EQ (a.panels (0), (Ids { 10100, 15100, 24100 }));
    EXPECT_EQ (a.panels (2), (Ids { 41100 }));
    EXPECT_EQ (a.entries (0), (Ids { 10100, 15100, 24100 }));
    EXPECT_EQ (a.entries (2), (Ids { 41100 }));
    EXPECT_EQ (data.fxData[0].getFxOrder(), (Ids { 10100, 15100, 24100 }));
    EXPECT_EQ (data.fxData[2].getFxOrder(), (Ids { 41100 }));
    a.settle(); // the racks' own saves after the refresh write nothing
    EXPECT_TRUE (a.tree().isEquivalentTo (before));
    EXPECT_FALSE (a.um().canUndo());

    a.redo();
    EXPECT_EQ (a.order (0), "FX:15100 24100");
    EXPECT_EQ (a.order (2), "FX:41100 10100");
    EXPECT_EQ (a.panels (2), (Ids { 41100, 10100 }));
    a.settle();
    EXPECT_EQ (a.undoSteps(), 1);
}

// The expanded rack takes units from collapsed lanes: on its free area (appended), on a panel
// (that panel's place, the panel going to the end).
TEST (EffectAreaDrops, OnTheExpandedRack)
{
    Area a (0);
    auto& rack0 = a.rack (0);
    {
        const auto last = rack0.unitPanels.back()->getScreenBounds();
        qx::mouse::ScopedScreenPosition pointer ({ (float) last.getRight() + 10.0f, (float) last.getCentreY() });
        ASSERT_TRUE (qxtest::dropOnto (rack0, description ("41100_panel", 2)));
    }
    EXPECT_EQ (a.order (0), "FX:10100 15100 24100 41100");
    EXPECT_EQ (a.order (2), "FX:");
    EXPECT_EQ (a.undoSteps(), 1);

    ASSERT_TRUE (qxtest::dropOnto (*rack0.findPanel (10100), description ("37100_panel", 1)));
    EXPECT_EQ (a.order (0), "FX:37100 15100 24100 41100 10100");
    EXPECT_EQ (a.order (1), "FX:31100");
    EXPECT_EQ (a.undoSteps(), 2);
    a.settle();
    EXPECT_EQ (a.entries (1), (Ids { 31100 }));
    EXPECT_EQ (a.entries (2), Ids {});
    // The panels sit in the new order, left to right.
    for (size_t i = 1; i < rack0.unitPanels.size(); ++i)
        EXPECT_GT (rack0.unitPanels[i]->getX(), rack0.unitPanels[i - 1]->getRight());
}

struct RefusedCase
{
    const char* name;
    juce::var description;
};

class EffectAreaRefusedDrops : public ::testing::TestWithParam<RefusedCase>
{
};

// Descriptions that are not a unit panel's (a modulation handle, texts, numbers, short arrays)
// are refused by the list's free end, its entries and the rack; descriptions that pass the test
// but name no unit of their lane move nothing. No write, no undo step.
TEST_P (EffectAreaRefusedDrops, ChangeNothing)
{
    const auto& c = GetParam();
    Area a (1);
    const auto before = a.tree().createCopy();
    {
        qx::mouse::ScopedScreenPosition pointer (a.pastEnd (a.list (2)));
        const juce::DragAndDropTarget::SourceDetails details (c.description, nullptr, {});
        if (a.list (2).isInterestedInDragSource (details))
            a.list (2).itemDropped (details);
        auto* entry = a.entry (0, 24100);
        if (entry->isInterestedInDragSource (details))
            entry->itemDropped (details);
        if (a.rack (1).isInterestedInDragSource (details))
            a.rack (1).itemDropped (details);
    }
    a.settle();
    EXPECT_TRUE (a.tree().isEquivalentTo (before)) << c.name;
    EXPECT_EQ (a.undoSteps(), 0) << c.name;
    EXPECT_EQ (a.panels (0), (Ids { 10100, 15100, 24100 })) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    EffectArea, EffectAreaRefusedDrops,
    ::testing::Values (RefusedCase { "handle", "MA20100" }, RefusedCase { "text", "10100_panel" },
                       RefusedCase { "one entry", juce::Array<juce::var> { "10100_panel" } },
                       RefusedCase { "handle array", description ("MA20100", 0) }, RefusedCase { "number", description (10100, 0) },
                       RefusedCase { "empty", juce::var() }, RefusedCase { "unknown unit", description ("99999_panel", 0) },
                       RefusedCase { "wrong lane", description ("10100_panel", 2) },
                       RefusedCase { "lane out of range", description ("10100_panel", 7) },
                       RefusedCase { "huge id", description ("99999999999_panel", 0) }));

//==============================================================================
// A state naming one id in two lanes shows it in both; a move takes it out of one, never
// into a second place.
TEST (EffectAreaHostile, SameIdInTwoLanes)
{
    Area a (2, [] (AudioPluginAudioProcessor& p) {
        putUnits (p, 0, { 10100 });
        putUnits (p, 1, { 10100, 31100 });
    });
    EXPECT_EQ (a.panels (0), (Ids { 10100 }));
    EXPECT_EQ (a.panels (1), (Ids { 10100, 31100 }));
    EXPECT_EQ (a.entries (0), (Ids { 10100 }));
    EXPECT_EQ (a.entries (1), (Ids { 10100, 31100 }));
    EXPECT_EQ (a.undoSteps(), 0);

    {
        qx::mouse::ScopedScreenPosition pointer (a.pastEnd (a.list (1)));
        ASSERT_TRUE (qxtest::dropOnto (a.list (1), description ("10100_panel", 0)));
    }
    EXPECT_EQ (a.order (0), "FX:");
    EXPECT_EQ (a.order (1), "FX:10100 31100");
    EXPECT_EQ (a.panels (1), (Ids { 10100, 31100 }));
    EXPECT_EQ (a.undoSteps(), 1);
}

// Three lanes of 300 units each open without a write or an undo step; each list is 68 n + 12
// wide and scrolls.
TEST (EffectAreaHostile, ThreeHundredUnitsPerLane)
{
    Area a (3, [] (AudioPluginAudioProcessor& p) {
        const int types[] = { 48, 34, 28 };
        for (int lane = 0; lane < 3; ++lane)
        {
            Ids ids;
            for (int i = 100; i < 400; ++i)
                ids.push_back (types[lane] * 1000 + i);
            putUnits (p, lane, ids);
        }
    });
    const auto before = a.tree().createCopy();
    for (int lane = 0; lane < 3; ++lane)
    {
        EXPECT_EQ (a.list (lane).getNumEntries(), 300);
        EXPECT_EQ (a.list (lane).getWidth(), 68 * 300 + 12);
        EXPECT_EQ (a.rack (lane).unitPanels.size(), 300u);
    }
    a.area().setCurFocusedBandIdx (1);
    EXPECT_GT (a.rack (1).getWidth(), 1000);
    a.settle();
    auto expected = before.createCopy();
    expected.setProperty ("Z_f", 1, nullptr);
    EXPECT_TRUE (a.tree().isEquivalentTo (expected));
    EXPECT_EQ (a.undoSteps(), 0);
}

//==============================================================================
// After a load (command 1000) the lists, the racks (all new panels) and the focus follow the
// state; after an undo the lists and racks follow the restored strings.
TEST (EffectAreaRefresh, FollowsLoadsAndUndo)
{
    Area a (0);
    std::vector<juce::Component::SafePointer<FX_UnitPanelBase>> old;
    for (auto& p : a.rack (1).unitPanels)
        old.emplace_back (p.get());
    putUnits (*a.fx.processor, 1, { 37100, 31100, 17100 });
    a.tree().setProperty ("Z_f", 1, nullptr);
    a.tree().setProperty ("z_n", 0.25, nullptr);
    a.fx.editor->handleCommandMessage (1000);
    EXPECT_EQ (a.panels (1), (Ids { 37100, 31100, 17100 }));
    for (auto& p : old)
        EXPECT_TRUE (p == nullptr); // every panel of the lane is a new object
    EXPECT_TRUE (a.area().bandMainPanels[1].isVisible());
    EXPECT_EQ (a.entries (0), (Ids { 10100, 15100, 24100 }));
    EXPECT_EQ (a.fx.editor->background.curFocusedBandIdx, 1);
    EXPECT_EQ (a.undoSteps(), 0);

    // A drop within the lane, undone.
    ASSERT_TRUE (qxtest::dropOnto (*a.rack (1).findPanel (17100), description ("37100_panel", 1)));
    EXPECT_EQ (a.order (1), "FX:17100 31100 37100");
    a.undo();
    EXPECT_EQ (a.order (1), "FX:37100 31100 17100");
    EXPECT_EQ (a.panels (1), (Ids { 37100, 31100, 17100 }));
}

//==============================================================================
// Through the editor's window on a (virtual) display: a unit dragged by its grip from a
// collapsed lane onto another lane's free end, and a click on an entry, which destroys it in
// its own press.
TEST (EffectAreaGestures, GripDragAndEntryClick)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Area a (0);
    auto& editor = *a.fx.editor;
    editor.addToDesktop (0);
    // Away from the screen's corner, where windows of earlier tests may still lie above it.
    editor.setTopLeftPosition (1100, 700);
    editor.setVisible (true);
    a.settle (50);
    {
        qxtest::PeerMouse mouse (editor);
        ASSERT_NE (mouse.peer, nullptr);
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

        auto& grip = a.entry (1, 31100)->grip;
        const auto start = mouse.top.getLocalPoint (&grip, juce::Point<float> (6.0f, 4.0f));
        auto& list2 = a.list (2);
        const auto end = mouse.top.getLocalPoint (&list2, juce::Point<float> ((float) list2.getEntry (0)->getRight() + 60.0f, 20.0f));
        mouse.at (start);
        mouse.at (start, left);
        mouse.glide (start, start + juce::Point<float> (8.0f, 0.0f), left, 3);
        ASSERT_EQ (editor.getNumCurrentDrags(), 1);
        // The drop test reads the pointer through qx::mouse: pin it where the glide ends, so that
        // a pretended pointer another test left behind cannot stand in for the real one.
        qx::mouse::ScopedScreenPosition pointer (editor.localPointToGlobal (end));
        mouse.glide (start + juce::Point<float> (8.0f, 0.0f), end, left, 12);
        EXPECT_TRUE (a.area().unFocusViews[2].dropHighlight.isVisible());
        mouse.at (end);
        EXPECT_TRUE (qxtest::pumpUntil ([&] { return editor.getNumCurrentDrags() == 0; }));
        EXPECT_EQ (a.order (1), "FX:37100");
        EXPECT_EQ (a.order (2), "FX:41100 31100");
        EXPECT_EQ (a.undoSteps(), 1);
        a.settle();
        EXPECT_EQ (a.entries (2), (Ids { 41100, 31100 }));

        // A click on an entry of lane 2 focuses it; the entry is gone afterwards.
        juce::Component::SafePointer<FX_UnFocusComp> entry (a.entry (2, 41100));
        const auto on = mouse.centreOf (*entry) + juce::Point<float> (10.0f, 0.0f);
        mouse.at (on);
        mouse.at (on, left);
        mouse.at (on);
        EXPECT_TRUE (entry == nullptr);
        EXPECT_EQ (a.tree()["Z_f"].toString(), "2");
        EXPECT_TRUE (a.area().bandMainPanels[2].isVisible());
        EXPECT_EQ (a.undoSteps(), 1);
    }
    editor.removeFromDesktop();
}
