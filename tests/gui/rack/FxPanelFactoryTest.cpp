/*
 * Holds the rack's panel factory to a second copy of its table, and to the name list and the
 * engines that must agree with it. The tests ask the rack's getFxPtr for a panel by unit id and
 * type, where the id is type * 1000 plus an instance index, and then read the finished panel. An
 * unknown type must leave the caller's pointer as it was, and a Scope also needs an editor around
 * the rack. The last test builds no panels: it compares the settings tables with those the engines
 * decode.
 */
#include <set>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/FxUnitFactory.h"
#include "gui/rack/FX_PlaceholderPnl.h"
#include "gui/rack/FxNameData.h"
#include "gui/rack/FxPanelTable.h"

using qxtest::PanelFixture;

namespace
{
// One expected row in plain C strings. A line feed inside name is part of the text and has to
// match too.
struct Row
{
    int type;
    const char* title;
    const char* ext;
    int width;
    const char* name;
};

// The table as the product defines it, written out once more so that a slip in the factory's
// own table shows.
const Row expectedRows[] = {
    { 10, "DELAY", ".fxsdl", 262, "Simple\nDelay" },        { 11, "GRAIN DELAY", ".fxgdl", 383, "Grain\nDelay" },
    { 12, "FILTER DELAY", ".fxfdl", 383, "Filter\nDelay" }, { 13, "MOD DELAY", ".fxmdl", 383, "Mod\nDelay" },
    { 14, "TAPE DELAY", ".fxtdl", 383, "Tape\nDelay" },     { 15, "CHORUS", ".fxchrs", 200, "Chorus" },
    { 16, "TRI CHORUS", ".fxtchrs", 200, "TriChorus" },     { 17, "VIBRATO", ".fxvib", 148, "Vibrato" },
    { 18, "FLANGER", ".fxflg", 200, "Flanger" },            { 19, "BBP FLANGER", ".fxbbp", 200, "BBP\nFlanger" },
    { 20, "PHASER", ".fxphsr", 200, "Phaser" },             { 21, "DUAL COMB", ".fxdcmb", 200, "Dual\nComb" },
    { 22, "TREPAN", ".fxtp", 200, "Tre/Pan" },              { 23, "WOW FLUTTER", ".fxwf", 148, "Wow\nFlutter" },
    { 24, "BIQUAD", ".fxbqd", 200, "Biquad" },              { 25, "LADDER", ".fxldr", 200, "Ladder" },
    { 26, "3BAND EQ", ".fx3eq", 200, "3Band\nEQ" },         { 27, "FORMANT", ".fxvwl", 200, "Formant" },
    { 28, "TILT EQ", ".fxtlt", 200, "TiltEQ" },             { 29, "LOFI", ".fxlof", 262, "Lofi" },
    { 30, "CLIPPER", ".fxclp", 200, "Clipper" },            { 31, "OD|DIST", ".fxod", 200, "OD/Dist" },
    { 32, "FOLD DIST", ".fxfld", 200, "Fold\nDist" },       { 33, "PULSEMOD", ".fxchrs", 200, "Pulse\nMod" },
    { 34, "RINGMOD", ".fxrm", 89, "RingMod" },              { 35, "PITCH SHIFTER", ".fxpchs", 148, "Pitch\nShifter" },
    { 36, "FREQ SHIFTER", ".fxfrqs", 148, "Freq\nShifter" }, { 37, "COMPRESSOR", ".fxcmp", 262, "Comp" },
    { 38, "GATE", ".fxgt", 148, "Gate" },                   { 39, "ENV SHAPER", ".fxeshpr", 89, "Env\nShaper" },
    { 40, "LIMITER", ".fxlmt", 89, "Limiter" },             { 41, "REVERB", ".fxrvrb", 200, "Reverb" },
    { 42, "MODVERB", ".fxrvrb", 271, "Modverb" },           { 43, "TREMVERB", ".fxtvrb", 271, "Tremverb" },
    { 44, "TAPE STOP", ".fxtape", 89, "Tape\nStop" },       { 45, "REVERSE", ".fxrvrs", 262, "Reverse" },
    { 46, "REPEAT", ".fxrpt", 262, "Repeat" },              { 47, "ENVTRIG", ".fxtenv", 262, "Env\nTrig" },
    { 48, "UTILITY", ".fxutil", 89, "Utility" },            { 49, "HAAS", ".fxhaas", 89, "Haas" },
    { 50, "BASS MONO", ".fxbmono", 89, "Bass\nMod" },       { 51, "SCOPE", ".fxscp", 200, "Scope" },
};
} // namespace

// Every type from 10 to 51 builds a panel with its row's title, extension, width and class;
// types 9 and 52 build nothing and leave the output alone.
TEST (FxPanelFactory, EveryRowBuildsItsPanel)
{
    // With true the rack sits inside an editor. Type 51 needs that: without one getFxPtr gives no
    // Scope panel, and the loop would stop at its last row.
    PanelFixture f (true);
    // Types 10 to 51 make 51 - 10 + 1 = 42 rows, so a row lost from the list above fails here
    // instead of going untested.
    ASSERT_EQ (std::size (expectedRows), 42u);
    std::set<juce::String> classes;
    for (const auto& r : expectedRows)
    {
        const auto* row = qx::fxpanels::rowOf (r.type);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->type, r.type);
        classes.insert (row->panelClass);
        std::unique_ptr<FX_UnitPanelBase> out;
        juce::ValueTree tree ("F" + juce::String (r.type * 1000 + 100));
        f.rack().getFxPtr (out, r.type * 1000 + 100, r.type, tree);
        ASSERT_NE (out, nullptr) << r.type;
        EXPECT_EQ (out->getTitle(), r.title) << r.type;
        EXPECT_EQ (out->presetExt, r.ext) << r.type;
        EXPECT_EQ (out->getPnlW(), r.width) << r.type;
        EXPECT_EQ (out->unitId, r.type * 1000 + 100);
        // ValueTree equality asks whether both refer to the same shared node, so a panel holding a
        // copy would fail even with equal content.
        EXPECT_EQ (out->unitTree, tree);
        EXPECT_TRUE (out->isFxUnit);
        // The wrap makes this a comparison of text. r.name is a bare pointer, and two pointers
        // would compare by address.
        EXPECT_EQ (juce::String (row->displayName), r.name) << r.type;
    }
    EXPECT_EQ (classes.size(), 42u) << "one panel class per type";

    // 9 and 52 are the direct neighbours of the valid range; the others lie further out, such as
    // -10, which asks for id -9900.
    for (int type : { 9, 52, 0, -10, 1000 })
    {
        std::unique_ptr<FX_UnitPanelBase> out;
        f.rack().getFxPtr (out, type * 1000 + 100, type, {});
        EXPECT_EQ (out, nullptr) << type;
        // The call above shows that an empty pointer stays empty. Now out is filled with a valid
        // panel of type 10, so that the next call shows a refused type neither clears nor replaces
        // it.
        f.rack().getFxPtr (out, 10100, 10, {});
        auto* held = out.get();
        f.rack().getFxPtr (out, type * 1000 + 100, type, {});
        EXPECT_EQ (out.get(), held) << "what the caller held stays";
    }
}

// Shared extensions: PULSEMOD with CHORUS, MODVERB with REVERB; every other type its own.
TEST (FxPanelFactory, PresetExtensions)
{
    std::map<juce::String, std::vector<int>> byExtension;
    for (const auto& row : qx::fxpanels::rows())
        byExtension[row.presetExt].push_back (row.type);
    EXPECT_EQ (byExtension[".fxchrs"], (std::vector<int> { 15, 33 }));
    EXPECT_EQ (byExtension[".fxrvrb"], (std::vector<int> { 41, 42 }));
    // 42 types, less one for each of the two shared pairs, leave 40 extensions.
    EXPECT_EQ (byExtension.size(), 40u);
}

// The short names: FxId 31 is "OD/Dist" (titled "OD|DIST"), 50 "Bass\nMod" (titled "BASS MONO");
// the table keeps its content across holders; types outside 10..51 get the fallback name.
TEST (FxPanelFactory, ShortNames)
{
    {
        // The inner block releases this holder before the next one is made. A
        // SharedResourcePointer deletes its object with the last holder, so the second look may
        // meet a newly built table, which must read the same.
        juce::SharedResourcePointer<FxNameData> names;
        EXPECT_EQ (names->names[0], "Simple\nDelay");
        // The index is type - 10, so entry 41 belongs to type 51, the last one.
        EXPECT_EQ (names->names[41], "Scope");
        EXPECT_EQ (names->nameOf (31), "OD/Dist");
        EXPECT_EQ (names->nameOf (50), "Bass\nMod");
        for (const auto& r : expectedRows)
            EXPECT_EQ (names->nameOf (r.type), r.name);
    }
    juce::SharedResourcePointer<FxNameData> again;
    EXPECT_EQ (again->names[0], "Simple\nDelay");
    // Values below and above the range, up to the largest int, must give the fallback and never be
    // used as an index.
    for (int type : { 9, 52, 0, -1, 2147483647 })
        EXPECT_EQ (again->nameOf (type), FxNameData::fallbackName) << type;
}

// A Scope reads the queue its engine writes: the instance index modulo 100 held to 0..15, so
// instances 100 and 200 share a queue.
TEST (FxPanelFactory, ScopeQueues)
{
    PanelFixture f (true);
    // Replaces the maker of type 51 while this object lives, so the cast to FX_PlaceholderPnl
    // below succeeds and scopeQueue can be read.
    qx::fxpanels::ScopedMaker standIn (51, qxtest::standInPanel);
    auto& queues = f.editor()->processor.masterData.scopeQueues;
    // The last two digits of the id choose the queue: 51114 gives 14, 51199 gives 99, which is
    // held to 15, and 51200 starts again at 0.
    const std::pair<int, int> cases[] = { { 51100, 0 }, { 51114, 14 }, { 51115, 15 }, { 51199, 15 }, { 51200, 0 }, { 51315, 15 } };
    for (const auto& [id, q] : cases)
    {
        std::unique_ptr<FX_UnitPanelBase> out;
        f.rack().getFxPtr (out, id, 51, juce::ValueTree ("F" + juce::String (id)));
        auto* scope = dynamic_cast<FX_PlaceholderPnl*> (out.get());
        ASSERT_NE (scope, nullptr) << id;
        // Compares addresses, because the panel must read the very queue object and not one with
        // equal content.
        EXPECT_EQ (scope->scopeQueue, &queues[(size_t) q]) << id;
        EXPECT_EQ (q, qx::fx::scopeQueueIndex (id)) << "the engine's rule";
    }
    // No other row gets a queue (the rows whose panels are still stand-ins show it).
    for (int type = 10; type < 51; ++type)
    {
        // The id ends in 100, which for a Scope would mean queue 0, so a queue handed out by
        // mistake would show as a non-null pointer. The cast gives null for panels of other
        // classes, and those are skipped.
        std::unique_ptr<FX_UnitPanelBase> other;
        f.rack().getFxPtr (other, type * 1000 + 100, type, {});
        if (auto* standIn = dynamic_cast<FX_PlaceholderPnl*> (other.get()))
            EXPECT_EQ (standIn->scopeQueue, nullptr) << type;
    }
}

// Outside an editor a Scope gets no panel; the same unit gets one once its rack is inside one.
TEST (FxPanelFactory, ScopeOnlyInsideAnEditor)
{
    // No editor here, unlike the tests above that pass true.
    PanelFixture f;
    std::unique_ptr<FX_UnitPanelBase> out;
    f.rack().getFxPtr (out, 51100, 51, juce::ValueTree ("F51100"));
    EXPECT_EQ (out, nullptr);
    f.restoreOrder ("FX:51100");
    EXPECT_TRUE (f.panelIds().empty());
    // Adding a second Scope must fail as quietly as restoring the first: no panel appears and the
    // saved string does not gain 51101.
    f.rack().addModule (qx::fx::Scope, 0, false);
    f.waitForSave();
    EXPECT_TRUE (f.panelIds().empty());
    EXPECT_EQ (f.order(), "FX:51100");

    qxtest::EditorFixture editorFx;
    editorFx.waitForMainPanel();
    // The same rack moves into a real editor. Reading the order again then builds the panel for
    // 51100, the id that had stayed in the string.
    editorFx.editor->addAndMakeVisible (f.laneView());
    f.rack().recallModuleState();
    EXPECT_EQ (f.panelIds(), (std::vector<int> { 51100 }));
    // editorFx is destroyed before f, so the borrowed lane view is taken out of the editor first.
    editorFx.editor->removeChildComponent (&f.laneView());
}

// Every type's settings table is the one its engine decodes, with the power switch "a".
TEST (FxPanelFactory, SettingsTablesMatchTheEngines)
{
    juce::UndoManager um;
    MasterData data (um);
    // The tree has no unit children, so the engines are made without stored settings; their tables
    // must be there all the same.
    juce::ValueTree root ("mastertree");
    for (int type = 10; type <= 51; ++type)
    {
        const auto table = fxSettingsTable (type);
        auto engine = createFxEngine (type * 1000 + 100, root, data);
        ASSERT_NE (engine, nullptr);
        // Compares rows itself and not its entries, which asks for one shared array on both sides.
        EXPECT_EQ (table.rows, engine->getSettings().table().rows) << type;
        EXPECT_EQ (table.size, engine->getSettings().table().size) << type;
        // Both the letter and the kind must fit: an 'a' of another kind would not count as the
        // power switch.
        bool hasPower = false;
        for (int r = 0; r < table.size; ++r)
            hasPower = hasPower || (table.rows[r].letter == 'a' && table.rows[r].kind == SettingKind::toggle);
        EXPECT_TRUE (hasPower) << type;
    }
    // An unknown type gives an empty table, so a loop over its rows does nothing.
    for (int type : { 9, 52, -1 })
        EXPECT_EQ (fxSettingsTable (type).size, 0) << type;
}
