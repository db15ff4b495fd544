#include <gtest/gtest.h>

#include "ModRackFixture.h"
#include "gui/modulation/ModPanelTable.h"
#include "gui/modulation/Mod_LfoPanel.h"

namespace
{
using qxtest::ModRackFixture;

juce::String titleOf (Mod_UnitPanelBase* p) { return p != nullptr ? p->getTitle() : juce::String ("<none>"); }

/** An order text with count ids of a type from instance 100 on. */
juce::String manyIds (int type, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back (type * 1000 + 100 + i);
    return qx::order::writeMod (ids);
}
} // namespace

//==============================================================================
struct ModUnitIdxCase
{
    juce::var order; // void: no "Z_b"
    int type;
    int expected;
};

class ModRackUnitIdx : public ::testing::TestWithParam<ModUnitIdxCase>
{
};

// The lowest instance number 100..399 that neither "Z_b" nor an entry uses; -1 when none is free.
TEST_P (ModRackUnitIdx, FindsTheLowestFreeInstance)
{
    const auto& c = GetParam();
    ModRackFixture f;
    if (c.order.isVoid())
        f.tree().removeProperty ("Z_b", nullptr);
    else
        f.tree().setProperty ("Z_b", c.order, nullptr); // no recall: the string alone counts
    EXPECT_EQ (f.rack().getUnitIdx (c.type), c.expected) << c.order.toString();
}

INSTANTIATE_TEST_SUITE_P (
    Modulation, ModRackUnitIdx,
    ::testing::Values (ModUnitIdxCase { juce::var(), 10, 100 }, ModUnitIdxCase { "MOD:", 10, 100 }, ModUnitIdxCase { "", 10, 100 },
                       ModUnitIdxCase { "MOD:10100 10101", 10, 102 }, ModUnitIdxCase { "MOD:10101", 10, 100 },
                       ModUnitIdxCase { "MOD:10100 13100", 13, 101 }, ModUnitIdxCase { "MOD:13100 10100 10102", 10, 101 },
                       ModUnitIdxCase { "MOD:10100x junk 10101", 10, 102 }, ModUnitIdxCase { "MOD:10099 10400 10100", 10, 101 },
                       ModUnitIdxCase { manyIds (10, 300), 10, -1 }, ModUnitIdxCase { manyIds (10, 300), 13, 100 }));

// An entry added within the last 10 ms (not yet in "Z_b") counts as used.
TEST (ModRack, UnsavedEntriesCountAsUsed)
{
    ModRackFixture f;
    f.rack().addModule (ModId::Lfo, 0, false);
    EXPECT_TRUE (f.order() == "MOD:" || ! f.tree().hasProperty ("Z_b")) << "not saved yet: " << f.order();
    EXPECT_EQ (f.rack().getUnitIdx (10), 101);
}

//==============================================================================
// An empty rack shows one add slot and writes no order; two LFOs added get 10100 and 10101, titled
// LFO1 and LFO2, each save its own undo step; the child of a new unit holds its defaults.
TEST (ModRack, AddTwice)
{
    ModRackFixture f;
    EXPECT_TRUE (f.order() == "MOD:" || ! f.tree().hasProperty ("Z_b")) << f.order();
    EXPECT_EQ (f.rack().addComps.size(), 1u);

    auto* first = f.add (10);
    EXPECT_EQ (f.order(), "MOD:10100");
    EXPECT_EQ (titleOf (first), "LFO1");
    const int afterFirst = f.undoSteps();
    auto* second = f.add (10);
    EXPECT_EQ (f.order(), "MOD:10100 10101");
    EXPECT_EQ (titleOf (second), "LFO2");
    EXPECT_EQ (f.undoSteps(), afterFirst + 1) << "the order change is its own undo step";
    EXPECT_EQ (f.rack().addComps.size(), 3u);
    EXPECT_EQ (f.unit (10101)["e"], juce::var (17));
    EXPECT_FLOAT_EQ ((float) (double) f.unit (10101)["f0"], 0.3f);

    // Added at the first slot: first in the rack.
    f.add (10, 0);
    EXPECT_EQ (f.order(), "MOD:10102 10100 10101");
}

// Deleting LFO1 keeps its child; adding an LFO again reuses 10100 and resets the child.
TEST (ModRack, DeleteAndAddAgain)
{
    ModRackFixture f;
    f.add (10);
    f.add (10);
    f.unit (10100).setProperty ("f0", 0.9, nullptr);
    const int before = f.undoSteps();

    f.panel (10100)->deleteThisModule();
    EXPECT_EQ (f.panel (10100), nullptr);
    f.waitForSave();
    EXPECT_EQ (f.order(), "MOD:10101");
    EXPECT_EQ (f.undoSteps(), before + 1);
    EXPECT_TRUE (f.unit (10100).isValid()) << "the child stays";

    f.add (10);
    EXPECT_EQ (f.order(), "MOD:10101 10100");
    EXPECT_FLOAT_EQ ((float) (double) f.unit (10100)["f0"], 0.3f) << "the reused child is reset";
    int m10100 = 0;
    for (const auto& c : f.tree())
        m10100 += c.hasType ("M10100") ? 1 : 0;
    EXPECT_EQ (m10100, 1);
}

// Deleting an id without an entry changes nothing but is still saved (and stays as it is).
TEST (ModRack, DeletingAnUnknownIdChangesNothing)
{
    ModRackFixture f;
    f.add (10);
    const auto before = f.tree().createCopy();
    const int steps = f.undoSteps();
    f.rack().deleteModule (10555);
    f.waitForSave();
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
    EXPECT_EQ (f.undoSteps(), steps);
}

// Undoing an addition removes the panel and leaves the child; redo brings the panel back.
TEST (ModRack, UndoAndRedoOfAnAdd)
{
    ModRackFixture f;
    f.add (10);
    f.unit (10100).setProperty ("g0", 0.25, nullptr);
    auto* kept = f.add (10);
    ASSERT_NE (kept, nullptr);

    f.undo();
    EXPECT_EQ (f.order(), "MOD:10100");
    EXPECT_EQ (f.entryIds(), std::vector<int> { 10100 });
    EXPECT_TRUE (f.unit (10101).isValid());
    f.redo();
    EXPECT_EQ (f.order(), "MOD:10100 10101");
    EXPECT_EQ (f.entryIds(), (std::vector<int> { 10100, 10101 }));
    EXPECT_EQ (titleOf (f.panel (10101)), "LFO2");
    EXPECT_EQ (f.rack().addComps.size(), 3u);
}

// A recall that only reorders keeps the panel objects and adds no undo step.
TEST (ModRack, RecallReordersTheSamePanels)
{
    ModRackFixture f;
    auto* a = f.restore (10100);
    auto* b = f.restore (10101);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    f.um().clearUndoHistory();
    f.restoreOrder ("MOD:10101 10100");
    EXPECT_EQ (f.rack().modPanels[0].get(), b);
    EXPECT_EQ (f.rack().modPanels[1].get(), a);
    EXPECT_LT (b->getX(), a->getX());
    EXPECT_EQ (f.undoSteps(), 0);
}

// "MOD:" with panels present removes them all on the next recall; one add slot is left.
TEST (ModRack, EmptyOrderClearsTheRack)
{
    ModRackFixture f;
    f.restore (10100);
    f.restore (10101);
    f.restoreOrder ("MOD:");
    EXPECT_TRUE (f.entryIds().empty());
    EXPECT_EQ (f.rack().getNumChildComponents(), 1);
    EXPECT_EQ (f.rack().addComps.size(), 1u);
    EXPECT_TRUE (f.unit (10100).isValid());
}

// A drag of a unit onto another swaps the two at once, in its own undo step; an empty entry
// keeps its id and is swapped as well.
TEST (ModRack, SwapByDrop)
{
    ModRackFixture f;
    f.restoreOrder ("MOD:10100 24100 10101");
    ASSERT_NE (f.panel (10100), nullptr);
    EXPECT_EQ (f.panel (24100), nullptr) << "the mod wheel has no panel: an empty entry";
    f.um().clearUndoHistory();

    EXPECT_TRUE (qxtest::dropOnto (*f.panel (10100), "24100_panel"));
    EXPECT_EQ (f.order(), "MOD:24100 10100 10101");
    EXPECT_EQ (f.undoSteps(), 1);
    EXPECT_TRUE (qxtest::dropOnto (*f.panel (10101), "10100_panel"));
    EXPECT_EQ (f.order(), "MOD:24100 10101 10100");
    EXPECT_EQ (f.undoSteps(), 2);
    f.undo();
    EXPECT_EQ (f.order(), "MOD:24100 10100 10101");
    EXPECT_EQ (f.entryIds(), (std::vector<int> { 24100, 10100, 10101 }));
}

struct ModDropCase
{
    juce::var description;
    bool accepted;
};

class ModRackDrops : public ::testing::TestWithParam<ModDropCase>
{
};

// A modulation panel takes "<id>_panel" texts naming another unit; nothing else.
TEST_P (ModRackDrops, AcceptsOnlyOtherModulationPanels)
{
    const auto& c = GetParam();
    ModRackFixture f;
    f.restoreOrder ("MOD:10100 13100");
    const auto before = f.order();
    EXPECT_EQ (qxtest::dropOnto (*f.panel (10100), c.description), c.accepted) << c.description.toString();
    if (! c.accepted)
        EXPECT_EQ (f.order(), before);
}

INSTANTIATE_TEST_SUITE_P (Modulation, ModRackDrops,
                          ::testing::Values (ModDropCase { "13100_panel", true }, ModDropCase { "10100", false },
                                             ModDropCase { "10100_panel", false }, ModDropCase { "MA13100", false },
                                             ModDropCase { juce::var (juce::Array<juce::var> { "13100_panel", 0 }), false },
                                             ModDropCase { juce::var(), false }));

// Duplicating LFO1 while LFO2 exists creates 10102 "LFO3" right of LFO1 with all its settings
// and children; a child left by a deleted unit of that id is replaced.
TEST (ModRack, Duplicate)
{
    ModRackFixture f;
    f.add (10);
    f.add (10);
    f.unit (10100).setProperty ("f0", 0.77, nullptr);
    f.unit (10100).appendChild (juce::ValueTree ("extra").setProperty ("x", 5, nullptr), nullptr);
    f.tree().appendChild (juce::ValueTree ("M10102").setProperty ("f0", 0.1, nullptr), nullptr);

    f.panel (10100)->duplicate();
    f.waitForSave();
    EXPECT_EQ (f.order(), "MOD:10100 10102 10101");
    EXPECT_EQ (titleOf (f.panel (10102)), "LFO3");
    auto copy = f.unit (10102);
    EXPECT_EQ ((double) copy["f0"], 0.77);
    EXPECT_EQ ((int) copy.getChildWithName ("extra")["x"], 5);
    int copies = 0;
    for (const auto& c : f.tree())
        copies += c.hasType ("M10102") ? 1 : 0;
    EXPECT_EQ (copies, 1);
}

//==============================================================================
// The 301st unit of a type is refused: no panel, no child, "Z_b" unchanged, a message.
TEST (ModRack, RefusesTheThreeHundredAndFirstUnit)
{
    ModRackFixture f;
    f.restoreOrder (manyIds (10, 300));
    ASSERT_EQ (f.entryIds().size(), 300u);
    const auto before = f.tree().createCopy();
    f.rack().addModule (ModId::Lfo, 0, false);
    f.waitForSave();
    EXPECT_EQ (f.entryIds().size(), 300u);
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
    EXPECT_TRUE (f.rack().lastRefusal.isNotEmpty());

    f.rack().lastRefusal = {};
    f.panel (10100)->duplicate();
    f.waitForSave();
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
    EXPECT_TRUE (f.rack().lastRefusal.isNotEmpty());
}

// Once the rack holds as many units with an engine as the host runs, a further one is refused.
TEST (ModRack, RefusesUnitsBeyondTheHostsLimit)
{
    ModRackFixture f;
    auto order = manyIds (13, ModSrcData::maxSources); // random sources: entries without panels here
    f.restoreOrder (order);
    ASSERT_EQ (f.rack().numUnitsWithEngine(), ModSrcData::maxSources);
    f.rack().addModule (ModId::Lfo, 0, false);
    f.waitForSave();
    EXPECT_EQ (f.order(), order);
    EXPECT_EQ (f.panel (10100), nullptr);
    EXPECT_FALSE (f.unit (10100).isValid());
    EXPECT_TRUE (f.rack().lastRefusal.isNotEmpty());
}

// An empty entry keeps its id: saving writes it back in its place.
TEST (ModRack, EmptyEntriesKeepTheirIds)
{
    ModRackFixture f;
    f.restoreOrder ("MOD:10100 24100 20103 10101");
    EXPECT_EQ (f.entryIds(), (std::vector<int> { 10100, 24100, 20103, 10101 }));
    EXPECT_EQ (f.rack().addComps.size(), 5u);
    f.panel (10100)->deleteThisModule();
    f.waitForSave();
    EXPECT_EQ (f.order(), "MOD:24100 20103 10101");
}

struct ModRecallCase
{
    const char* order;
    std::vector<int> entries;
    std::vector<const char*> childrenMade;
    std::vector<const char*> childrenNotMade;
};

class ModRackRecall : public ::testing::TestWithParam<ModRecallCase>
{
};

// A recall builds each positive id once, in order; it creates missing children without undo,
// and only for types 10..25; the text itself stays.
TEST_P (ModRackRecall, BuildsEntriesWithoutUndo)
{
    const auto& c = GetParam();
    ModRackFixture f;
    f.restoreOrder (c.order);
    EXPECT_EQ (f.entryIds(), c.entries) << c.order;
    EXPECT_EQ (f.order(), juce::String (c.order));
    EXPECT_EQ (f.undoSteps(), 0);
    for (auto* name : c.childrenMade)
        EXPECT_TRUE (f.tree().getChildWithName (name).isValid()) << name;
    for (auto* name : c.childrenNotMade)
        EXPECT_FALSE (f.tree().getChildWithName (name).isValid()) << name;
}

INSTANTIATE_TEST_SUITE_P (
    Modulation, ModRackRecall,
    ::testing::Values (ModRecallCase { "MOD:10100 junk 10100 -5 10101", { 10100, 10101 }, { "M10100", "M10101" }, {} },
                       ModRecallCase { "MOD:99100 12100 9100 26100", { 99100, 12100, 9100, 26100 }, { "M12100" }, { "M99100", "M9100", "M26100" } },
                       ModRecallCase { "garbage!", {}, {}, {} }, ModRecallCase { "MOD:\t10100\r\n24100  ", { 10100, 24100 }, { "M10100", "M24100" }, {} }));

// A missing "Z_b" reads as an empty rack: a recall removes every entry and writes nothing.
TEST (ModRack, MissingOrderReadsAsEmpty)
{
    ModRackFixture f;
    f.restore (10100);
    f.tree().removeProperty ("Z_b", nullptr);
    f.rack().recallModuleState (false);
    f.waitForSave();
    EXPECT_TRUE (f.entryIds().empty());
    EXPECT_FALSE (f.tree().hasProperty ("Z_b"));
    EXPECT_EQ (f.undoSteps(), 0);
}

// The full rebuild makes every panel anew.
TEST (ModRack, FullRebuildMakesNewPanels)
{
    ModRackFixture f;
    juce::Component::SafePointer<Mod_UnitPanelBase> old (f.restore (10100));
    ASSERT_NE (old.getComponent(), nullptr);
    f.rack().recallModuleState (true);
    ASSERT_EQ (f.entryIds(), std::vector<int> { 10100 });
    EXPECT_NE (f.panel (10100), nullptr);
    EXPECT_EQ (old.getComponent(), nullptr);
}

// The assign menu: one item, "Clear" with id 1, enabled and not ticked; rebuilt 100 ms after a change.
TEST (ModRack, AssignMenu)
{
    ModRackFixture f;
    f.rack().assignMenu = juce::PopupMenu();
    f.add (10);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return f.rack().assignMenu.getNumItems() == 1; }));
    juce::PopupMenu::MenuItemIterator it (f.rack().assignMenu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1);
    EXPECT_EQ (it.getItem().text, "Clear");
    EXPECT_TRUE (it.getItem().isEnabled);
    EXPECT_FALSE (it.getItem().isTicked);
}
