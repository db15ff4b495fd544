#include <limits>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/FxUnitFactory.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "gui/rack/FxPanelKit.h"

using qxtest::PanelFixture;

namespace
{
juce::var array (std::initializer_list<juce::var> items) { return juce::Array<juce::var> (items); }

/** The properties of a unit's tree that its table lacks (besides "z" and the slots of its
    modulated settings). */
juce::StringArray foreignProperties (const juce::ValueTree& unit, const QxSettingsTable& table)
{
    juce::StringArray foreign;
    for (int i = 0; i < unit.getNumProperties(); ++i)
    {
        const auto name = unit.getPropertyName (i).toString();
        bool known = name == "z";
        for (int r = 0; r < table.size && ! known; ++r)
        {
            const auto& row = table.rows[r];
            known = name == qx::fxkit::propertyNameFor (row);
            // The assignment slots of a modulated setting: its letter with 1 .. 6.
            if (! known && (row.kind == SettingKind::modulatable || row.kind == SettingKind::trigger) && name.length() == 2)
                known = name[0] == (juce::juce_wchar) row.letter && name[1] >= '1' && name[1] <= '6';
        }
        if (! known)
            foreign.add (name);
    }
    return foreign;
}

/** Whether two trees hold the same properties and children, whatever their types. */
bool sameContent (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getNumProperties() != b.getNumProperties() || a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);
        if (! b.hasProperty (name) || b[name] != a[name])
            return false;
    }
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! a.getChild (i).isEquivalentTo (b.getChild (i)))
            return false;
    return true;
}

/** The engine of a unit in lane 0, once the lane runs it. */
QxFxEngineBase* engineOf (PanelFixture& f, int unitId)
{
    auto& lane = f.processor().getEngine().getLane (0);
    for (int i = 0; auto* unit = lane.getActiveUnit (i); ++i)
        if (unit->getUnitId() == unitId)
            return unit;
    return nullptr;
}

/** Runs audio until the lane runs a unit (or a second has been rendered). */
QxFxEngineBase* waitForEngine (PanelFixture& f, int unitId)
{
    for (int i = 0; i < 100; ++i)
    {
        if (auto* e = engineOf (f, unitId))
            return e;
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    return nullptr;
}
} // namespace

//==============================================================================
TEST (FxUnitPanel, Construction)
{
    PanelFixture f;
    auto* p = f.add (15);
    ASSERT_NE (p, nullptr);
    EXPECT_TRUE (p->isFxUnit);
    EXPECT_EQ (p->presetProtectedNames, (std::vector<juce::String> { "a0", "b0", "z0", "z1" }));
    EXPECT_FALSE (p->titleBar.srcHandle.isVisible());
    EXPECT_EQ (p->titleBar.srcHandle.description, "FX15100");
    EXPECT_EQ (p->unitKeyPrefix, "FX");
    EXPECT_EQ (p->getDragSrcIdStr(), "15100");
    EXPECT_EQ (p->getComponentID(), "15100");
    EXPECT_EQ (p->getTitle(), "CHORUS");
    EXPECT_EQ (FX_UnitPanelBase::dragDescription (15100, 2), array ({ "15100_panel", 2 }));
}

struct DropCase
{
    const char* label;
    juce::var description;
    bool accepted;
};

class FxUnitPanelDrop : public ::testing::TestWithParam<DropCase>
{
};

// A panel takes a unit panel's description, ["<id>_panel", lane] from any lane, other than its
// own; anything else is refused before it can do anything.
TEST_P (FxUnitPanelDrop, AcceptsOnlyOtherUnitPanels)
{
    PanelFixture f;
    auto* p = f.add (15); // 15100
    ASSERT_NE (p, nullptr);
    const juce::DragAndDropTarget::SourceDetails details (GetParam().description, nullptr, { 1, 1 });
    EXPECT_EQ (p->isInterestedInDragSource (details), GetParam().accepted) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P (
    FxUnitPanel, FxUnitPanelDrop,
    ::testing::Values (DropCase { "other unit", array ({ "10100_panel", 0 }), true }, DropCase { "other lane", array ({ "10100_panel", 2 }), true },
                       DropCase { "itself", array ({ "15100_panel", 0 }), false }, DropCase { "itself, blank", array ({ " 15100_panel", 1 }), false },
                       DropCase { "no _panel", array ({ "10100_pane", 0 }), false }, DropCase { "one entry", array ({ "10100_panel" }), false },
                       DropCase { "text", juce::var ("10100_panel"), false }, DropCase { "number", juce::var (10100), false },
                       DropCase { "numbers", array ({ 10100, 0 }), false }, DropCase { "modulation handle", juce::var ("MA10100"), false },
                       DropCase { "handle array", array ({ "MA10100", 0 }), false }, DropCase { "empty", array ({}), false },
                       DropCase { "huge id", array ({ "99999999999999_panel", 0 }), true }, DropCase { "void", juce::var(), false },
                       DropCase { "three entries", array ({ "10100_panel", 1, "x" }), true }));

// Within a lane, dropping A on C of [A, B, C] gives [C, B, A], written at once as one step.
TEST (FxUnitPanel, DropSwapsWithinTheLane)
{
    PanelFixture f;
    auto* a = f.add (10);
    auto* b = f.add (15);
    auto* c = f.add (24);
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    EXPECT_TRUE (qxtest::dropOnto (*c, FX_UnitPanelBase::dragDescription (a->unitId, 0)));
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 24100, 15100, 10100 }));
    EXPECT_EQ (f.order(), "FX:24100 15100 10100");
    EXPECT_EQ (f.undoSteps(), steps + 1);
    EXPECT_LT (c->getX(), a->getX()) << "laid out again";

    f.undo();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 10100, 15100, 24100 }));
    EXPECT_EQ (f.panel (10100), a) << "panels survive an undo";
    EXPECT_EQ (f.panel (24100), c);

    // A unit of the lane that the rack does not show moves nothing and writes nothing.
    EXPECT_TRUE (qxtest::dropOnto (*b, FX_UnitPanelBase::dragDescription (33100, 0)));
    EXPECT_EQ (f.order(), "FX:10100 15100 24100");
}

// Duplicating 10100 while the strings name 10100 and 10101 gives 10102 right after 10100, with
// exactly its properties; a child left over by a deleted 10102 is replaced through undo.
TEST (FxUnitPanel, DuplicateGoesRightAfterItsSource)
{
    PanelFixture f;
    f.tree().setProperty ("Z_c1", "FX:10101", nullptr);
    auto* a = f.restore (10100, { { "a", 1 }, { "e0", 0.25 }, { "l0", 0.8 }, { "z", 0 } });
    f.restore (24100, { { "a", 0 } });
    ASSERT_NE (a, nullptr);
    juce::ValueTree leftOver ("F10102");
    leftOver.setProperty ("e0", 0.9, nullptr).setProperty ("stale", 1, nullptr);
    f.tree().appendChild (leftOver, nullptr);
    a->unitTree.appendChild (juce::ValueTree ("Extra").setProperty ("k", 3, nullptr), nullptr);

    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    a->duplicate();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 10100, 10102, 24100 }));
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:10100 10102 24100");
    const auto copy = f.unit (10102);
    ASSERT_TRUE (copy.isValid());
    EXPECT_FALSE (copy.hasProperty ("stale")) << "the left-over child was replaced";
    EXPECT_TRUE (sameContent (copy, f.unit (10100))) << copy.toXmlString() << f.unit (10100).toXmlString();
    EXPECT_EQ ((double) copy["e0"], 0.25) << "not initialised: both show the same settings";
    EXPECT_EQ (f.undoSteps(), steps + 2) << "the copy, then the order";

    f.undo();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 10100, 24100 }));
    f.undo();
    EXPECT_TRUE (f.unit (10102).hasProperty ("stale")) << "undo brings the left-over child back";
    f.redo();
    f.redo();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 10100, 10102, 24100 }));
    EXPECT_EQ ((double) f.unit (10102)["e0"], 0.25);
}

// With every id of a type in use, Duplicate refuses instead of reusing one.
TEST (FxUnitPanel, DuplicateWithNoFreeIdDoesNothing)
{
    PanelFixture f;
    juce::String lane1 ("FX:");
    for (int i = 101; i <= 399; ++i)
        lane1 << " 17" << juce::String (i);
    f.tree().setProperty ("Z_c1", lane1, nullptr);
    auto* p = f.restore (17100);
    ASSERT_NE (p, nullptr);
    const auto before = f.tree().createCopy();
    p->duplicate();
    f.waitForSave();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 17100 }));
    EXPECT_TRUE (f.tree().isEquivalentTo (before));
}

// Delete removes the panel at once and the id from the string 10 ms later, in one step; the
// child stays, and a later unit of the type reuses the id over a cleared child.
TEST (FxUnitPanel, DeleteKeepsTheChild)
{
    PanelFixture f;
    auto* a = f.restore (10100, { { "e0", 0.9 } });
    f.restore (15100);
    ASSERT_NE (a, nullptr);
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    juce::Component::SafePointer<FX_UnitPanelBase> gone (a);
    a->deleteThisModule();
    EXPECT_EQ (gone, nullptr);
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 15100 }));
    f.waitForSave();
    EXPECT_EQ (f.order(), "FX:15100");
    EXPECT_TRUE (f.unit (10100).isValid());
    EXPECT_EQ (f.undoSteps(), steps + 1);

    auto* again = f.add (10, 0);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->unitId, 10100);
    EXPECT_NE (f.unit (10100)["e0"], juce::var (0.9)) << "a new unit starts from a cleared child";
    EXPECT_FALSE (f.unit (10100).hasProperty ("e0") && (double) f.unit (10100)["e0"] == 0.9);
    f.undo();
    f.undo();
    EXPECT_EQ ((double) f.unit (10100)["e0"], 0.9) << "undo brings the old child back";
}

// The element "Preset": the unit's properties in order, then "presetname"; loading one skips
// the protected names and what the unit lacks, without undo.
TEST (FxUnitPanel, PresetElement)
{
    PanelFixture f;
    auto* p = f.restore (10100, { { "a", 1 }, { "b0", 0.5 }, { "c", 2 } });
    ASSERT_NE (p, nullptr);
    const auto xml = p->getXmlStateForSaveingPreset ("mine");
    EXPECT_EQ (xml.getTagName(), "Preset");
    ASSERT_GE (xml.getNumAttributes(), 4);
    EXPECT_EQ (xml.getAttributeName (0), "a");
    EXPECT_EQ (xml.getAttributeValue (0), "1");
    EXPECT_EQ (xml.getAttributeName (1), "b0");
    EXPECT_EQ (xml.getAttributeValue (1), "0.5");
    EXPECT_EQ (xml.getAttributeName (2), "c");
    EXPECT_EQ (xml.getAttributeName (xml.getNumAttributes() - 1), "presetname");
    EXPECT_EQ (xml.getAttributeValue (xml.getNumAttributes() - 1), "mine");
    EXPECT_EQ (xml.getNumChildElements(), 0);

    juce::ValueTree preset ("Preset");
    preset.setProperty ("b0", 0.9, nullptr).setProperty ("a0", 0, nullptr).setProperty ("c", 1, nullptr);
    preset.setProperty ("presetname", "x", nullptr).setProperty ("q", 4, nullptr);
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    p->loadUnitStateFromVt (preset);
    const auto unit = f.unit (10100);
    EXPECT_EQ ((double) unit["b0"], 0.5);
    EXPECT_EQ ((int) unit["c"], 1);
    EXPECT_FALSE (unit.hasProperty ("presetname"));
    EXPECT_FALSE (unit.hasProperty ("q"));
    EXPECT_FALSE (unit.hasProperty ("a0"));
    EXPECT_EQ (f.undoSteps(), steps);
}

namespace
{
/** A placeholder whose unit keeps a preset folder (effect units have none). */
class FolderPanel : public FX_PlaceholderPnl
{
public:
    using FX_PlaceholderPnl::FX_PlaceholderPnl;
    juce::String getPresetFolderPath() override { return folder; }
    juce::String folder;
};

std::unique_ptr<FX_UnitPanelBase> makeFolderPanel (const FxPanelRow& row, int id, juce::ValueTree tree, juce::UndoManager& um, MasterData& md,
                                                   AudioBufferQueue<float>* queue)
{
    return std::make_unique<FolderPanel> (row, id, tree, um, md, queue);
}
} // namespace

// An existing folder opens as one argument through the desktop's handler; an effect unit's
// empty path, a missing folder or a relative path open nothing.
TEST (FxUnitPanel, OpenPresetFolder)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker folders (29, makeFolderPanel);
    auto* plain = f.add (10);
    auto* p = dynamic_cast<FolderPanel*> (f.add (29));
    ASSERT_TRUE (plain != nullptr && p != nullptr);
    juce::StringArray opened;
    plain->launcher = p->launcher = [&opened] (const juce::String& path) {
        opened.add (path);
        return true;
    };
    plain->openPresetFolder();
    EXPECT_TRUE (opened.isEmpty());

    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx presets; rm -rf x");
    dir.createDirectory();
    for (const auto& path : { juce::String(), dir.getChildFile ("missing").getFullPathName(), juce::String ("relative/dir") })
    {
        p->folder = path;
        p->openPresetFolder();
    }
    EXPECT_TRUE (opened.isEmpty());
    p->folder = dir.getFullPathName();
    p->openPresetFolder();
    EXPECT_EQ (opened, juce::StringArray (dir.getFullPathName()));
    dir.deleteRecursively();
}

//==============================================================================
// Conventions, on the placeholder of every type: an added unit binds only letters of its
// table (and "z"); a restored unit with an empty child is filled at its table's defaults,
// without undo.
TEST (FxUnitPanel, BindsOnlyTableLettersAndFillsDefaults)
{
    PanelFixture f;
    for (int type = 10; type <= 50; ++type)
    {
        const auto table = fxSettingsTable (type);
        ASSERT_GT (table.size, 0) << type;
        auto* added = f.add (type);
        ASSERT_NE (added, nullptr) << type;
        EXPECT_TRUE (foreignProperties (added->unitTree, table).isEmpty()) << type << ": " << added->unitTree.toXmlString();

        f.um().beginNewTransaction();
        const int steps = f.undoSteps();
        const int id = type * 1000 + 300;
        auto* restored = f.restore (id, { { "zz", 5 } });
        ASSERT_NE (restored, nullptr) << type;
        const auto unit = f.unit (id);
        for (int r = 0; r < table.size; ++r)
        {
            const auto name = qx::fxkit::propertyNameFor (table.rows[r]);
            EXPECT_EQ ((double) unit[juce::Identifier (name)], (double) table.rows[r].defaultValue) << type << " " << name;
        }
        EXPECT_EQ ((int) unit["zz"], 5) << "what the unit holds stays";
        EXPECT_EQ ((int) unit["z"], 0);
        EXPECT_EQ (f.undoSteps(), steps) << type;
        f.rack().deleteModule (id);
        f.rack().deleteModule (type * 1000 + 100);
        f.waitForSave();
    }
}

// A unit stored with the other names its engine reads ("e" for the base of "e", "b0" for the
// switch "b") keeps what it plays: the names the panels bind are filled from those.
TEST (FxUnitPanel, FillsFromTheOtherNamesTheEngineReads)
{
    PanelFixture f;
    auto* p = f.restore (14100, { { "a", 1 }, { "b0", 0 }, { "e", 0.45 }, { "h", "0.7" } });
    ASSERT_NE (p, nullptr);
    const auto unit = f.unit (14100);
    EXPECT_EQ ((double) unit["e0"], 0.45);
    EXPECT_EQ (unit["h0"].toString(), "0.7");
    EXPECT_EQ ((int) unit["b"], 0);
    EXPECT_EQ ((double) unit["f0"], (double) 0.5f) << "a setting stored under neither name gets its default";

    auto* engine = waitForEngine (f, 14100);
    ASSERT_NE (engine, nullptr);
    EXPECT_FLOAT_EQ (engine->getSettings().param ('e').base.load(), 0.45f);
    EXPECT_FLOAT_EQ (engine->getSettings().param ('h').base.load(), 0.7f);
    EXPECT_FALSE (engine->getSettings().isOn ('b'));
}

// The display key of a letter is unit id x 100 + its position among the modulated settings,
// a trigger first.
TEST (FxUnitPanel, DisplayKeysFollowTheEngine)
{
    PanelFixture f;
    auto* tapeStop = f.add (44);
    auto* util = f.add (48);
    ASSERT_TRUE (tapeStop != nullptr && util != nullptr);
    const auto& settings = tapeStop->getUnitSettings();
    char trigger = 0;
    for (int r = 0; r < settings.table().size; ++r)
        if (settings.table().rows[r].kind == SettingKind::trigger)
            trigger = settings.table().rows[r].letter;
    ASSERT_NE (trigger, 0);
    EXPECT_EQ (tapeStop->displayKey (trigger), 44100 * 100);
    EXPECT_EQ (util->displayKey ('b'), 48100 * 100 + 0);
    EXPECT_EQ (util->displayKey ('c'), 48100 * 100 + 1);
    EXPECT_EQ (util->displayKey ('d'), 48100 * 100 + 2);
    EXPECT_EQ (util->displayKey ('a'), -1) << "a switch has no display key";
    EXPECT_EQ (util->displayKey ('q'), -1);
}

struct HostileCase
{
    const char* label;
    juce::var stored;
    bool poweredOn, folded;
};

class FxUnitPanelHostile : public ::testing::TestWithParam<HostileCase>
{
};

// Hostile "a" and "z": the switches show what the engine reads (on above 0.5, a text by its
// leading number, a non-finite value as the default); nothing is written, no undo step.
TEST_P (FxUnitPanelHostile, ShowsWhatTheEngineReads)
{
    const auto& c = GetParam();
    PanelFixture f;
    auto* p = f.restore (48100, { { "a", c.stored }, { "z", c.stored } });
    ASSERT_NE (p, nullptr);
    const auto before = f.unit (48100).toXmlString(); // as text: a NaN never equals itself
    EXPECT_EQ (p->titleBar.powerButton.getToggleState(), c.poweredOn) << c.label;
    EXPECT_EQ (p->isFolded(), c.folded) << c.label;
    PanelFixture::settle();
    EXPECT_EQ (f.unit (48100).toXmlString(), before) << c.label;
    EXPECT_EQ (f.undoSteps(), 0) << c.label;
    EXPECT_EQ (f.order(), "FX:48100");

    auto* engine = waitForEngine (f, 48100);
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (engine->getSettings().isOn ('a'), c.poweredOn) << c.label;
    auto image = PanelFixture::paint (f.laneView(), 1.0f);
    EXPECT_TRUE (PanelFixture::isDrawn (image));
}

INSTANTIATE_TEST_SUITE_P (FxUnitPanel, FxUnitPanelHostile,
                          ::testing::Values (HostileCase { "nan", std::numeric_limits<double>::quiet_NaN(), true, false },
                                             HostileCase { "abc", "abc", false, false }, HostileCase { "1e9", 1.0e9, true, true },
                                             HostileCase { "minus 5", -5, false, false }, HostileCase { "0.3", 0.3, false, false },
                                             HostileCase { "text 0.7", "0.7xyz", true, true }, HostileCase { "inf", "inf", true, false }));

// The power switch by mouse: one undo step per click, undo and redo follow; the body dims
// while the unit is off.
TEST (FxUnitPanel, PowerClickWithUndo)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker standIn (36, qxtest::standInPanel);
    auto* p = dynamic_cast<FX_PlaceholderPnl*> (f.add (36));
    ASSERT_NE (p, nullptr);
    const int id = p->unitId;
    EXPECT_TRUE (p->titleBar.powerButton.getToggleState());
    f.um().beginNewTransaction();
    const int steps = f.undoSteps();
    PanelFixture::click (p->titleBar.powerButton);
    EXPECT_EQ ((int) f.unit (id)["a"], 0);
    EXPECT_FALSE (p->titleBar.powerButton.getToggleState());
    EXPECT_LT (p->namePath.getAlpha(), 1.0f);
    EXPECT_EQ (f.undoSteps(), steps + 1);
    f.undo();
    EXPECT_EQ ((int) f.unit (id)["a"], 1);
    EXPECT_TRUE (p->titleBar.powerButton.getToggleState());
    EXPECT_EQ (p->namePath.getAlpha(), 1.0f);
    f.redo();
    EXPECT_FALSE (p->titleBar.powerButton.getToggleState());

    p->initialize();
    EXPECT_TRUE (p->titleBar.powerButton.getToggleState());
    EXPECT_EQ ((int) f.unit (id)["a"], 1);
}

// The live bar reads the display map without adding keys, only while the panel shows, is
// enabled and unfolded; a value that is not finite draws as empty.
TEST (FxUnitPanel, LiveBarReadsTheDisplayMap)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker standIn (15, qxtest::standInPanel);
    auto* p = dynamic_cast<FX_PlaceholderPnl*> (f.add (15));
    ASSERT_NE (p, nullptr);
    const int key = p->getMeterKey();
    ASSERT_EQ (key, p->unitId * 100) << "the first modulated setting";
    EXPECT_FALSE (f.data().dispVals.contains (key));
    QxFrameAnimator::ScopedActivity showing (true);
    EXPECT_TRUE (p->meterAnimator.tick (0.03));
    EXPECT_FALSE (f.data().dispVals.contains (key)) << "reading adds no key";
    EXPECT_EQ (p->getMeterLevel(), 0.0f);

    f.data().dispVals.set (key, -0.5f);
    p->meterAnimator.tick (0.03);
    EXPECT_EQ (p->getMeterLevel(), 0.5f);
    EXPECT_NEAR (p->meterBar.getPath().getBounds().getWidth(), p->meterTrack.getPath().getBounds().getWidth() * 0.5f, 0.5f);

    f.data().dispVals.set (key, std::numeric_limits<float>::quiet_NaN());
    p->meterAnimator.tick (0.03);
    EXPECT_EQ (p->getMeterLevel(), 0.0f);
    EXPECT_TRUE (p->meterBar.getPath().isEmpty());

    f.data().dispVals.set (key, 0.8f);
    {
        QxFrameAnimator::ScopedActivity hidden (false);
        EXPECT_FALSE (p->meterAnimator.tick (0.03));
    }
    EXPECT_EQ (p->getMeterLevel(), 0.0f);

    PanelFixture::doubleClick (p->titleBar);
    ASSERT_TRUE (p->isFolded());
    EXPECT_FALSE (p->meterAnimator.isRunning());
    p->meterAnimator.tick (0.03);
    EXPECT_EQ (p->getMeterLevel(), 0.0f) << "a folded panel reads nothing";
}

// Each placeholder paints at scale 1 and 2: frame, body and bar in their colours.
TEST (FxUnitPanel, PaintsAtBothScales)
{
    PanelFixture f;
    qx::fxpanels::ScopedMaker haasStandIn (49, qxtest::standInPanel);
    for (int type : { 10, 49, 42 })
    {
        auto* p = f.add (type);
        ASSERT_NE (p, nullptr);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = PanelFixture::paint (*p, scale);
            ASSERT_EQ (image.getWidth(), (int) ((float) p->getWidth() * scale));
            EXPECT_TRUE (PanelFixture::isDrawn (image)) << type;
            const auto& theme = *p->colorTheme;
            EXPECT_EQ (image.getPixelAt ((int) (12 * scale), (int) ((float) (p->getHeight() - 12) * scale)), theme.colours[6]) << type;
            EXPECT_EQ (image.getPixelAt ((int) (25 * scale), (int) (90 * scale)), theme.colours[5]) << type;
            EXPECT_EQ (image.getPixelAt ((int) (40 * scale), (int) (30 * scale)), theme.colours[7]) << type;
        }
    }
}
