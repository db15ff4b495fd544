/*
 * Exercises saving, loading, listing and stepping through preset files on disk, with scripted
 * answers in place of the file chooser and message boxes. A preset operation reads or writes the
 * processor's state and, on success, updates its preset name, current path and last folder; the
 * menu handler turns a folder into an ordered list of paths that menu choices and arrows refer to
 * by number. That list is a snapshot of the folder, so files may vanish between listing and
 * loading.
 */
#include <gtest/gtest.h>

#include "ProcessorHarness.h"
#include "ScriptedDialogs.h"
#include "core/QxMainMenuHandler.h"
#include "core/QxPresetOperations.h"

using namespace qxtest;

namespace
{
// ops is built from proc, menus and dialogs, so it has to stay declared below them. The tests set
// dialogs.answer before a save that opens the chooser; an empty File stands for cancelling.
struct PresetFixture : ::testing::Test
{
    AudioPluginAudioProcessor proc;
    QxMainMenuHandler menus;
    ScriptedDialogs dialogs;
    QxPresetOperations ops { proc, menus, dialogs };
    TempFolder temp;

    void SetUp() override { proc.presetFolderValue = temp.folder.getFullPathName(); }

    /** Writes a preset file of the present state under a relative path. */
    juce::File makePreset (const juce::String& relativePath, float masterMix)
    {
        // This changes the fixture's own processor and is not undone, so after several calls it
        // holds the mix of the last preset written. The preset name and path are left alone.
        proc.apvts.getParameter ("Z_p")->setValueNotifyingHost (masterMix);
        auto file = temp.file (relativePath);
        // Relative paths such as "Pads/x.qxzelmarfr" need their folder before the file can be
        // written.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (QxPresetOperations::writePresetFile (*proc.getXmlStateForSaveingPreset(), file));
        return file;
    }
};
} // namespace

TEST_F (PresetFixture, SaveAsWritesTheStateAndLoadingItBackIsIdentical)
{
    // A root property, a unit child, a lane order and a host parameter are all moved, so that
    // losing any one kind of state shows in the comparison below.
    proc.masterTree.setProperty ("Z_a", 0, nullptr);
    juce::ValueTree unit ("F30100");
    unit.setProperty ("a", 1, nullptr);
    unit.setProperty ("c0", 0.77, nullptr);
    proc.masterTree.appendChild (unit, nullptr);
    proc.masterTree.setProperty ("Z_c0", "FX:30100", nullptr);
    proc.apvts.getParameter ("C_d")->setValueNotifyingHost (0.8f);

    // Typed without an extension; the save has to add it.
    dialogs.answer = temp.file ("Bass Line");
    // 1 asks for a new name through the chooser, 0 writes over the current preset.
    ops.savePreset (1);
    const auto file = temp.file ("Bass Line.qxzelmarfr");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (dialogs.lastTitle, "Save preset as...");
    EXPECT_EQ (proc.getPresetName(), "Bass Line");
    EXPECT_EQ (proc.curPresetPath, file.getFullPathName());
    EXPECT_EQ (proc.lastPresetDir, temp.folder.getFullPathName());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));

    // A second processor starts from defaults, so equality can only come from the file.
    AudioPluginAudioProcessor other;
    QxMainMenuHandler otherMenus;
    QxPresetOperations otherOps (other, otherMenus, dialogs);
    ASSERT_TRUE (otherOps.loadPresetWithFile (file));
    EXPECT_TRUE (other.masterTree.isEquivalentTo (proc.masterTree));
    EXPECT_NEAR (other.apvts.getParameter ("C_d")->getValue(), 0.8f, 1e-6f);
    EXPECT_EQ (other.getPresetName(), "Bass Line");
    EXPECT_EQ (other.curPresetPath, file.getFullPathName());
}

TEST_F (PresetFixture, ChosenNamesAreMadeLegalAndGetTheExtension)
{
    struct Row { const char* typed; const char* stored; };
    // The colon is dropped as illegal in file names. A foreign extension is kept as part of the
    // name, giving "notes.txt.qxzelmarfr", while the preset extension is recognised in any case
    // and not added twice.
    const Row rows[] = { { "Lead: bright", "Lead bright.qxzelmarfr" }, { "notes.txt", "notes.txt.qxzelmarfr" },
                         { "Pad.QXZELMARFR", "Pad.QXZELMARFR" } };
    for (const auto& r : rows)
    {
        dialogs.answer = temp.file (r.typed);
        ops.savePreset (1);
        EXPECT_TRUE (temp.file (r.stored).existsAsFile()) << r.typed;
    }
    dialogs.answer = juce::File(); // cancelled: nothing changes
    const auto path = proc.curPresetPath;
    ops.savePreset (1);
    EXPECT_EQ (proc.curPresetPath, path);
}

TEST_F (PresetFixture, OverwriteReplacesTheFileOrSaysTheFolderIsGone)
{
    const auto file = makePreset ("Keys.qxzelmarfr", 0.2f);
    // Loading makes this file the current preset, which is what an overwrite writes to.
    ASSERT_TRUE (ops.loadPresetWithFile (file));
    proc.apvts.getParameter ("Z_p")->setValueNotifyingHost (0.9f);
    ops.savePreset (0);
    EXPECT_EQ (dialogs.choosersOpened, 0);
    AudioPluginAudioProcessor check;
    QxMainMenuHandler m;
    QxPresetOperations checkOps (check, m, dialogs);
    ASSERT_TRUE (checkOps.loadPresetWithFile (file));
    EXPECT_NEAR (check.masterData.masterMix, 0.9f, 1e-6f);

    // Only the file is removed, its folder stays. The overwrite still reports the folder message
    // and does not create the file anew.
    file.deleteFile();
    ops.savePreset (0);
    EXPECT_TRUE (dialogs.messages.contains ("Preset folder not found"));
    EXPECT_FALSE (file.exists());

    proc.curPresetPath.clear(); // nothing to overwrite: the chooser opens instead
    dialogs.answer = juce::File();
    ops.savePreset (0);
    EXPECT_EQ (dialogs.choosersOpened, 1);
}

TEST_F (PresetFixture, AFailedWriteKeepsTheOldNameAndPathAndSaysSo)
{
    const auto file = makePreset ("Keep.qxzelmarfr", 0.5f);
    ASSERT_TRUE (ops.loadPresetWithFile (file));
    // A plain file takes the place of the parent folder, so nothing can be written below it.
    temp.file ("blocker").replaceWithText ("a file where a folder should be");
    dialogs.answer = temp.file ("blocker/New Name");
    ops.savePreset (1);
    // Name and path may move to the new preset only once the file is written; otherwise the next
    // overwrite would aim at a file that does not exist.
    EXPECT_EQ (proc.getPresetName(), "Keep");
    EXPECT_EQ (proc.curPresetPath, file.getFullPathName());
    EXPECT_TRUE (dialogs.messages.contains ("The preset could not be saved"));
}

TEST_F (PresetFixture, UnreadableOrForeignFilesChangeNothing)
{
    const auto good = makePreset ("Good.qxzelmarfr", 0.3f);
    ASSERT_TRUE (ops.loadPresetWithFile (good));
    // The whole state as text, so that even a partly applied load would show up at the end of the
    // test.
    const auto before = proc.getXmlStateForSaveingPreset()->toString();
    // Among these are well-formed XML with a foreign root tag and the right root tag cut off
    // before it closes, so both the parsing and the tag have to be checked before any state is
    // touched.
    const juce::String bad[] = { "", "not xml", "<OTHER/>", "<QXZELMARFREE", "\xff\xfe\x00garbage" };
    for (const auto& content : bad)
    {
        auto f = temp.file ("Bad.qxzelmarfr");
        f.replaceWithText (content);
        EXPECT_FALSE (ops.loadPresetWithFile (f)) << content;
        EXPECT_EQ (proc.curPresetPath, good.getFullPathName());
    }
    EXPECT_FALSE (ops.loadPresetWithFile (temp.file ("missing.qxzelmarfr")));
    EXPECT_EQ (proc.getXmlStateForSaveingPreset()->toString(), before);
}

TEST_F (PresetFixture, LoadingInitKeepsTheLastFolder)
{
    const auto init = makePreset ("Factory/Init.qxzelmarfr", 0.4f);
    const auto other = makePreset ("Mine/Other.qxzelmarfr", 0.6f);
    // Loaded first so that there is a last folder to keep; loading Init then changes the name and
    // path but not that folder.
    ASSERT_TRUE (ops.loadPresetWithFile (other));
    ASSERT_TRUE (ops.loadPresetWithFile (init));
    EXPECT_EQ (proc.getPresetName(), "Init");
    EXPECT_EQ (proc.curPresetPath, init.getFullPathName());
    EXPECT_EQ (proc.lastPresetDir, other.getParentDirectory().getFullPathName());
}

TEST_F (PresetFixture, MenuListsSubFoldersFirstAndTicksTheCurrentPreset)
{
    // Created out of order and in mixed case: "a" must come before "B", which a plain character
    // comparison would reverse.
    makePreset ("B.qxzelmarfr", 0.1f);
    const auto a = makePreset ("a.qxzelmarfr", 0.2f);
    makePreset ("Pads/x.qxzelmarfr", 0.3f);
    // An empty folder still shows in the menu but adds no path, and names starting with a dot are
    // left out, folders included.
    temp.file ("Empty").createDirectory();
    temp.file ("notes.txt").replaceWithText ("x");
    temp.file (".hidden.qxzelmarfr").replaceWithText ("x");
    temp.file (".secret").createDirectory();
    temp.file (".secret/y.qxzelmarfr").replaceWithText ("x");

    auto folder = temp.folder.getFullPathName();
    auto current = a.getFullPathName();
    auto menu = menus.getMyPresetPopupMenu (folder, current);
    // Three paths: the one in the sub-folder comes first, then the two at the top level, matching
    // the order of the menu.
    ASSERT_EQ (menus.presetPaths.size(), 3);
    EXPECT_EQ (menus.presetPaths[0], temp.file ("Pads/x.qxzelmarfr").getFullPathName());
    EXPECT_EQ (menus.presetPaths[1], a.getFullPathName());
    EXPECT_EQ (menus.presetPaths[2], temp.file ("B.qxzelmarfr").getFullPathName());

    juce::StringArray top;
    int ticked = 0;
    // The iterator stays on the top level, so the preset inside Pads is not among the texts
    // collected.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        top.add (it.getItem().text);
        ticked += it.getItem().isTicked ? 1 : 0;
        if (it.getItem().text == "a")
            EXPECT_TRUE (it.getItem().isTicked);
    }
    EXPECT_EQ (top, (juce::StringArray { "Empty", "Pads", "a", "B" }));
    EXPECT_EQ (ticked, 1);
}

TEST_F (PresetFixture, ArrowsWrapAroundTheFolder)
{
    const auto a = makePreset ("a.qxzelmarfr", 0.1f);
    const auto b = makePreset ("b.qxzelmarfr", 0.2f);
    const auto c = makePreset ("c.qxzelmarfr", 0.3f);
    auto folder = temp.folder.getFullPathName();
    struct Row { juce::String current, name; bool forward; int expected; };
    // Results are positions counted from 1: a is 1, b is 2, c is 3. Forward from c wraps to 1 and
    // backward from a to 3. A path that is unknown or empty starts at the first file going forward
    // and at the last going backward, unless the name finds it: with no path but the name "b",
    // forward gives 3.
    const Row rows[] = {
        { c.getFullPathName(), {}, true, 1 },   { a.getFullPathName(), {}, false, 3 }, { b.getFullPathName(), {}, true, 3 },
        { b.getFullPathName(), {}, false, 1 },  { "/elsewhere/z.qxzelmarfr", {}, true, 1 },
        { "/elsewhere/z.qxzelmarfr", {}, false, 3 }, { {}, {}, true, 1 }, { {}, {}, false, 3 }, { {}, "b", true, 3 },
    };
    for (const auto& r : rows)
    {
        // Each call gets its own copy, as the table is const.
        auto current = r.current;
        EXPECT_EQ (menus.presetSelectArrow (r.forward, current, folder, r.name), r.expected) << r.current << " " << r.name;
    }

    // Stepping through the presets loads them, with their names.
    proc.curPresetPath = a.getFullPathName();
    // 1 steps forward and 0 backward, so the calls go from a to b, c, a and back to c.
    ops.presetArrow (1);
    EXPECT_EQ (proc.getPresetName(), "b");
    ops.presetArrow (1);
    ops.presetArrow (1);
    EXPECT_EQ (proc.getPresetName(), "a");
    ops.presetArrow (0);
    EXPECT_EQ (proc.getPresetName(), "c");
}

TEST_F (PresetFixture, EmptyOrMissingFoldersAndVanishedFiles)
{
    auto folder = temp.folder.getFullPathName();
    juce::String current = "/x/y.qxzelmarfr", none;
    EXPECT_EQ (menus.presetSelectArrow (true, current, folder, {}), 0);
    // With no current path, forward answers 1 even in an empty folder, so a result above 0 does
    // not prove that a file is there.
    EXPECT_EQ (menus.presetSelectArrow (true, none, folder, {}), 1);
    // Emptied again so that the backward call also starts without a path, whatever the first call
    // left in it.
    none.clear();
    EXPECT_EQ (menus.presetSelectArrow (false, none, folder, {}), 0);

    const auto gone = makePreset ("gone.qxzelmarfr", 0.5f);
    // Fills the list with the one file, which is then deleted: number 1 now points at a missing
    // file, while 0 and 5000 lie outside the list. None of the three loads may change the preset
    // name.
    menus.getMyPresetPopupMenu (folder, current);
    gone.deleteFile();
    proc.setPresetName ("before");
    ops.loadMyPreset (1);
    ops.loadMyPreset (0);
    ops.loadMyPreset (5000);
    EXPECT_EQ (proc.getPresetName(), "before");

    auto missing = temp.file ("does/not/exist").getFullPathName();
    // The list still holds the deleted file's path from before, so listing a missing folder has to
    // clear it.
    menus.getMyPresetPopupMenu (missing, current);
    EXPECT_TRUE (menus.presetPaths.isEmpty());
}

TEST_F (PresetFixture, ThousandsOfPresetsAreListedInOrder)
{
    for (int i = 0; i < 3000; ++i)
        temp.file ("P" + juce::String (i).paddedLeft ('0', 4) + ".qxzelmarfr").replaceWithText ("<QXZELMARFREE/>");
    auto folder = temp.folder.getFullPathName();
    juce::String current;
    menus.getMyPresetPopupMenu (folder, current);
    ASSERT_EQ (menus.presetPaths.size(), 3000);
    EXPECT_TRUE (menus.presetPaths[2999].endsWith ("P2999.qxzelmarfr"));
}
