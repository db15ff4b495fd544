#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "platform/QxMousePosition.h"

using qxtest::PanelFixture;

namespace
{
using Ids = std::vector<int>;

juce::var array (std::initializer_list<juce::var> items) { return juce::Array<juce::var> (items); }

/** A placeholder that counts how often its advanced editor is closed (all panels share it). */
int closedEditors = 0;

class ClosingPanel : public FX_PlaceholderPnl
{
public:
    using FX_PlaceholderPnl::FX_PlaceholderPnl;
    void closeAdvPanel() override { ++closedEditors; }
};

std::unique_ptr<FX_UnitPanelBase> makeClosing (const FxPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                               AudioBufferQueue<float>* queue)
{
    return std::make_unique<ClosingPanel> (row, id, tree, um, md, queue);
}
} // namespace

//==============================================================================
// Adding at slot 0 puts the unit first, at the last slot last, at slot i between units i - 1
// and i; ids are the smallest free index of the type over all three lanes.
TEST (FxCenterContent, AddsAtTheSlotPosition)
{
    PanelFixture f;
    EXPECT_EQ (f.rack().addComps.size(), 1u);
    f.add (10);
    f.add (15, 0);
    f.add (24, 1);
    f.add (10, 3);
    EXPECT_EQ (f.panelIds(), (Ids { 15100, 24100, 10100, 10101 }));
    EXPECT_EQ (f.order(), "FX:15100 24100 10100 10101");
    ASSERT_EQ (f.rack().addComps.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (f.rack().addComps[(size_t) i]->getPosition(), i);

    // Slots and panels alternate left to right in the lane.
    int x = -1;
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_GT (f.rack().addComps[i]->getX(), x);
        x = f.rack().unitPanels[i]->getX();
        EXPECT_GT (x, f.rack().addComps[i]->getRight());
    }
}

struct IdCase
{
    const char* lane0;
    const char* lane1;
    const char* lane2;
    int type, expected;
};

class FxCenterContentIds : public ::testing::TestWithParam<IdCase>
{
};

TEST_P (FxCenterContentIds, SmallestFreeIndexOverAllLanes)
{
    const auto& c = GetParam();
    PanelFixture f (false, [&c] (AudioPluginAudioProcessor& p) {
        p.masterTree.setProperty ("Z_c1", c.lane1, nullptr);
        p.masterTree.setProperty ("Z_c2", c.lane2, nullptr);
    });
    f.restoreOrder (c.lane0);
    EXPECT_EQ (f.rack().getUnitIdx (c.type), c.expected);
}

INSTANTIATE_TEST_SUITE_P (
    FxCenterContent, FxCenterContentIds,
    ::testing::Values (IdCase { "FX:", "FX:", "FX:", 10, 100 }, IdCase { "FX:", "FX:", "FX:15100 15102", 15, 101 },
                       IdCase { "FX:10100", "FX:10101", "FX:", 10, 102 }, IdCase { "FX:10100", "FX:10101", "FX:", 15, 100 },
                       IdCase { "FX:10101", "FX:", "FX:", 10, 100 }, IdCase { "junk", "FX:10100 x 10100", "", 10, 101 },
                       IdCase { "FX:", "FX:10099 10400 -10100", "FX:", 10, 100 }, IdCase { "FX:", "FX:\t10100\n10101", "FX:", 10, 102 }));

// Two adds within the 10 ms before the order is saved never share an id; with all 300 ids of
// a type in use an add is refused.
TEST (FxCenterContent, IdsOfPanelsNotYetSaved)
{
    PanelFixture f;
    f.rack().addModule (qx::fx::Chorus, 0, false);
    f.rack().addModule (qx::fx::Chorus, 0, false);
    EXPECT_EQ (f.panelIds(), (Ids { 15101, 15100 }));
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:15101 15100");

    juce::String full ("FX:");
    for (int i = 100; i <= 399; ++i)
        full << " 17" << juce::String (i);
    f.tree().setProperty ("Z_c2", full, nullptr);
    const auto before = f.tree().createCopy();
    const int steps = f.undoSteps();
    f.rack().addModule (qx::fx::Vibrato, 0, false);
    f.waitForSave();
    EXPECT_EQ (f.panelIds(), (Ids { 15101, 15100 }));
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
    EXPECT_EQ (f.undoSteps(), steps);
}

// An add is two undo steps: the new child (with the panel's defaults) and, 10 ms later, the
// order. Undo takes the unit out of the rack, then its child; redo brings both back.
TEST (FxCenterContent, AddUndoAndRedo)
{
    PanelFixture f;
    auto* kept = f.add (41);
    ASSERT_NE (kept, nullptr);
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    auto* added = f.add (37, 0);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (f.undoSteps(), steps + 2);
    EXPECT_TRUE (f.unit (37100).isValid());
    EXPECT_EQ ((int) f.unit (37100)["a"], 1) << "the panel's default";

    f.undo();
    EXPECT_EQ (f.panelIds(), (Ids { 41100 }));
    EXPECT_EQ (f.panel (41100), kept);
    EXPECT_TRUE (f.unit (37100).isValid());
    f.undo();
    EXPECT_FALSE (f.unit (37100).isValid());
    f.redo();
    f.redo();
    EXPECT_EQ (f.panelIds(), (Ids { 37100, 41100 }));
    EXPECT_EQ (f.panel (41100), kept) << "a surviving panel stays the same object";
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:37100 41100");
}

// Saving an unchanged order writes nothing and adds no step; after deleting all units the rack
// writes "FX:".
TEST (FxCenterContent, SavesOnlyChanges)
{
    PanelFixture f;
    f.restoreOrder ("FX:10100 15100 24101");
    EXPECT_EQ (f.panelIds(), (Ids { 10100, 15100, 24101 }));
    int notified = 0;
    struct Counter : juce::ValueTree::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override
        {
            if (p.toString() == "Z_c0")
                ++n;
        }
    } counter (notified);
    f.tree().addListener (&counter);
    f.rack().saveRackState();
    EXPECT_EQ (notified, 0);
    EXPECT_EQ (f.undoSteps(), 0);
    for (int id : { 15100, 10100, 24101 })
        f.rack().deleteModule (id);
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:");
    EXPECT_EQ (notified, 1);
    EXPECT_EQ (f.undoSteps(), 1);
    f.tree().removeListener (&counter);
}

struct RestoreCase
{
    const char* order;
    Ids panels;
    Ids kept;
};

class FxCenterContentRestore : public ::testing::TestWithParam<RestoreCase>
{
};

// Whatever the string holds, the rack builds what it can, in the string's order; it never
// rewrites the string or adds an undo step, and ids without a panel keep their place.
TEST_P (FxCenterContentRestore, BuildsWhatItCan)
{
    const auto& c = GetParam();
    PanelFixture f;
    f.tree().setProperty ("Z_c0", c.order, nullptr);
    f.rack().recallModuleState();
    PanelFixture::settle (40);
    EXPECT_EQ (f.panelIds(), c.panels) << c.order;
    EXPECT_EQ (f.rack().getKeptIds(), c.kept) << c.order;
    EXPECT_EQ (f.order(), c.order) << "the string stands as it is";
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ (f.rack().addComps.size(), c.panels.size() + 1);
    for (int id : c.panels)
        EXPECT_TRUE (f.unit (id).isValid()) << id;
    for (int id : c.kept)
        EXPECT_FALSE (f.unit (id).isValid()) << "no child is made for a unit without a panel: " << id;
}

INSTANTIATE_TEST_SUITE_P (
    FxCenterContent, FxCenterContentRestore,
    ::testing::Values (RestoreCase { "FX:10100 15100 24101", { 10100, 15100, 24101 }, {} }, RestoreCase { "FX:10100  15100", { 10100, 15100 }, {} },
                       RestoreCase { "FX:", {}, {} }, RestoreCase { "", {}, {} }, RestoreCase { "garbage!", {}, {} },
                       RestoreCase { "FX:15100 10100 15100 10100", { 15100, 10100 }, {} }, RestoreCase { "FX:x 0 -5 10100", { 10100 }, {} },
                       RestoreCase { "FX:10100 52100 9100 15100", { 10100, 15100 }, { 52100, 9100 } },
                       RestoreCase { "FX:51100 10100", { 10100 }, { 51100 } }, RestoreCase { "FX:\t10100\r\n15100 ", { 10100, 15100 }, {} },
                       RestoreCase { "XY:24100", { 24100 }, {} }, RestoreCase { "FX:99999999999 2147483647", {}, { 2147483647 } }));

// The string's order wins also when it holds junk: panels that exist are reordered, not rebuilt.
TEST (FxCenterContent, RestoreReordersSurvivingPanels)
{
    PanelFixture f;
    f.restoreOrder ("FX:10100 15100 24100");
    auto* a = f.panel (10100);
    auto* c = f.panel (24100);
    f.restoreOrder ("FX:24100 x 10100");
    EXPECT_EQ (f.panelIds(), (Ids { 24100, 10100 }));
    EXPECT_EQ (f.panel (10100), a);
    EXPECT_EQ (f.panel (24100), c);
    EXPECT_EQ (f.order(), "FX:24100 x 10100");
}

// A missing order property reads as "FX:"; restoring writes nothing for it. The first save
// writes the string.
TEST (FxCenterContent, MissingOrderProperty)
{
    PanelFixture f;
    f.restoreOrder ("FX:10100");
    f.tree().removeProperty ("Z_c0", nullptr);
    f.rack().recallModuleState();
    EXPECT_TRUE (f.panelIds().empty());
    EXPECT_FALSE (f.tree().hasProperty ("Z_c0"));
    EXPECT_EQ (f.undoSteps(), 0);
    f.rack().saveRackState();
    EXPECT_FALSE (f.tree().hasProperty ("Z_c0")) << "an empty rack is what a missing string says";
    f.add (15);
    EXPECT_EQ (f.order(), "FX:15100");
}

// 300 units of one type: all built, in order.
TEST (FxCenterContent, ThreeHundredUnitsOfOneType)
{
    PanelFixture f;
    juce::String order ("FX:");
    Ids ids;
    for (int i = 100; i <= 399; ++i)
    {
        ids.push_back (48000 + i);
        order << (i == 100 ? "" : " ") << juce::String (48000 + i);
    }
    f.restoreOrder (order);
    EXPECT_EQ (f.panelIds(), ids);
    EXPECT_EQ (f.rack().getUnitIdx (48), -1);
    EXPECT_GT (f.rack().getWidth(), 300 * 89);
}

// A restored unit without a child gets one, filled at its table's defaults, without undo; the
// lane's engine, built before the child existed, binds to it.
TEST (FxCenterContent, MissingChildIsMadeAndTheEngineBinds)
{
    PanelFixture f;
    f.tree().setProperty ("Z_c0", "FX:48100", nullptr);
    for (int i = 0; i < 40; ++i)
    {
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    auto& lane = f.processor().getEngine().getLane (0);
    ASSERT_NE (lane.getActiveUnit (0), nullptr);
    EXPECT_FALSE (lane.getActiveUnit (0)->getUnitTree().isValid()) << "no child yet";

    f.rack().recallModuleState();
    ASSERT_TRUE (f.unit (48100).isValid());
    EXPECT_EQ ((double) f.unit (48100)["b0"], (double) 0.5f);
    EXPECT_EQ (f.undoSteps(), 0);
    bool bound = false;
    for (int i = 0; i < 100 && ! bound; ++i)
    {
        f.runAudio (1);
        PanelFixture::settle (1);
        auto* unit = lane.getActiveUnit (0);
        bound = unit != nullptr && unit->getUnitTree() == f.unit (48100);
    }
    ASSERT_TRUE (bound);
    f.unit (48100).setProperty ("a", 0, nullptr);
    EXPECT_FALSE (lane.getActiveUnit (0)->getSettings().isOn ('a')) << "the engine follows the child now";
}

// Ids kept for units without a panel stay in their places when the order is saved.
TEST (FxCenterContent, KeptIdsKeepTheirPlaces)
{
    PanelFixture f;
    f.restoreOrder ("FX:52100 10100 51100 15100");
    EXPECT_EQ (f.panelIds(), (Ids { 10100, 15100 }));
    f.add (24);
    EXPECT_EQ (f.order(), "FX:52100 10100 51100 15100 24100");
    f.rack().deleteModule (10100);
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:52100 51100 15100 24100");
    qxtest::dropOnto (*f.panel (24100), FX_UnitPanelBase::dragDescription (15100, 0));
    EXPECT_EQ (f.order(), "FX:52100 51100 24100 15100");
}

// Every path that destroys a panel closes its advanced editor first: delete, restore and the
// rack's own end.
TEST (FxCenterContent, ClosesTheAdvancedEditorOnEveryPath)
{
    qx::fxpanels::ScopedMaker closing (45, makeClosing);
    closedEditors = 0;
    {
        PanelFixture f;
        f.restoreOrder ("FX:45100 45101 45102");
        f.rack().deleteModule (45100);
        EXPECT_EQ (closedEditors, 1);
        f.restoreOrder ("FX:45102");
        EXPECT_EQ (closedEditors, 2);
        f.restoreOrder ("");
        EXPECT_EQ (closedEditors, 3);
        f.restoreOrder ("FX:45100");
    }
    EXPECT_EQ (closedEditors, 4);
}

// Folding re-saves the order 50 ms later: unchanged, so nothing is written.
TEST (FxCenterContent, FoldStartsTheSlowSave)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    PanelFixture::doubleClick (p->titleBar);
    EXPECT_TRUE (f.rack().isTimerRunning (FX_CenterContent::saveTimerId));
    EXPECT_EQ (f.rack().getTimerInterval (FX_CenterContent::saveTimerId), 50);
    const int steps = f.undoSteps();
    f.waitForSave();
    EXPECT_EQ (f.undoSteps(), steps);
}

//==============================================================================
struct RackDropCase
{
    const char* label;
    juce::var description;
    float pointerOffset; // from the right edge of the last panel on screen
    bool accepted;
};

class FxCenterContentDrop : public ::testing::TestWithParam<RackDropCase>
{
};

// The rack's free area takes a unit panel of another lane while the pointer is not left of the
// last panel; its own lane's units, and anything else, never. The lane view's highlight follows.
TEST_P (FxCenterContentDrop, FreeAreaTable)
{
    const auto& c = GetParam();
    PanelFixture f;
    f.add (10);
    auto* last = f.add (15);
    ASSERT_NE (last, nullptr);
    const float right = (float) last->getScreenBounds().getRight();
    qx::mouse::ScopedScreenPosition pointer ({ right + c.pointerOffset, 50.0f });
    const juce::DragAndDropTarget::SourceDetails details (c.description, nullptr, { 1, 1 });
    EXPECT_EQ (f.rack().isInterestedInDragSource (details), c.accepted) << c.label;
    EXPECT_EQ (f.laneView().dropHighlight.isVisible(), c.accepted) << c.label;
    if (c.accepted)
    {
        f.rack().itemDropped (details);
        EXPECT_FALSE (f.laneView().dropHighlight.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P (
    FxCenterContent, FxCenterContentDrop,
    ::testing::Values (RackDropCase { "other lane, right of the last", array ({ "24100_panel", 1 }), 5.0f, true },
                       RackDropCase { "other lane, on the edge", array ({ "24100_panel", 2 }), 0.0f, true },
                       RackDropCase { "other lane, over the last", array ({ "24100_panel", 1 }), -1.0f, false },
                       RackDropCase { "own lane", array ({ "10100_panel", 0 }), 5.0f, false },
                       RackDropCase { "one entry", array ({ "24100_panel" }), 5.0f, false },
                       RackDropCase { "not a panel", array ({ "24100_pane", 1 }), 5.0f, false },
                       RackDropCase { "text", juce::var ("24100_panel"), 5.0f, false },
                       RackDropCase { "handle", juce::var ("MA10100"), 5.0f, false },
                       RackDropCase { "lane as text", array ({ "24100_panel", "2abc" }), 5.0f, true },
                       RackDropCase { "lane junk reads 0", array ({ "24100_panel", "x" }), 5.0f, false }));

// An empty rack takes another lane's unit wherever the pointer is.
TEST (FxCenterContent, EmptyRackTakesOtherLanes)
{
    PanelFixture f;
    qx::mouse::ScopedScreenPosition pointer ({ -1000.0f, -1000.0f });
    const juce::DragAndDropTarget::SourceDetails details (array ({ "24100_panel", 1 }), nullptr, { 1, 1 });
    EXPECT_TRUE (f.rack().isInterestedInDragSource (details));
    f.rack().itemDragExit (details);
    EXPECT_FALSE (f.laneView().dropHighlight.isVisible());
}

//==============================================================================
// The wheel over the rack reaches no parent; the panels follow the rack's visibility.
TEST (FxCenterContent, VisibilityFollowsTheRack)
{
    PanelFixture f;
    auto* p = f.add (10);
    ASSERT_NE (p, nullptr);
    f.rack().setVisible (false);
    EXPECT_FALSE (p->isVisible());
    f.rack().setVisible (true);
    EXPECT_TRUE (p->isVisible());
}
