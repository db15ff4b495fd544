/*
 * Checks the snapshot tool at three levels: the argument parser called directly, the built command
 * started as a child process, and the same run made inside the test process. The child process
 * tests go through runCommand, which adds the variables a test asks for, and then judge the exit
 * status, the text printed and the files left behind. Those files lie in a folder that the fixture
 * creates before a test and deletes after it, so the tests share nothing on disk. The in-process
 * test looks at the settings root instead, which a child process could not show.
 */
#include <gtest/gtest.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"
#include "platform/QxPaths.h"
#include "qxsnap/QxSnapshot.h"
#include "RunToEnd.h"

namespace
{
struct ArgsCase
{
    // Doubles as the test's name once its spaces are replaced, so it must be unique in the list
    // and hold only letters, digits and spaces.
    const char* label;
    juce::StringArray args;
    bool ok;
};

class SnapArguments : public ::testing::TestWithParam<ArgsCase>
{
};

// Only success or failure is compared, not the error's text. The label is printed because the
// arguments alone do not say which rule a row is about.
TEST_P (SnapArguments, AreCheckedBeforeAnythingIsBuilt)
{
    qx::snap::Options options;
    EXPECT_EQ (qx::snap::parseArguments (GetParam().args, options).wasOk(), GetParam().ok) << GetParam().label;
}

// The rows pair accepted and refused forms of the same option: "--signal" takes no value, so it
// passes both before "--out" and as the last word, while "--out" as the last word lacks its value
// and fails. The function at the end builds the test names, in which GoogleTest allows no spaces:
// "signal last" becomes "signal_last".
INSTANTIATE_TEST_SUITE_P (QxSnap, SnapArguments,
                          ::testing::Values (ArgsCase { "minimal", { "--out", "a.png" }, true },
                                             ArgsCase { "full", { "--preset", "p.qxzelmarfr", "--load-after", "500", "--scale", "2", "--ms", "100",
                                                                  "--out", "a.png", "--layout", "l.txt" }, true },
                                             ArgsCase { "signal", { "--signal", "--out", "a.png" }, true },
                                             ArgsCase { "signal last", { "--out", "a.png", "--signal" }, true },
                                             ArgsCase { "no out", { "--scale", "1" }, false },
                                             ArgsCase { "zero scale", { "--scale", "0", "--out", "a.png" }, false },
                                             ArgsCase { "text scale", { "--scale", "big", "--out", "a.png" }, false },
                                             ArgsCase { "negative time", { "--ms", "-5", "--out", "a.png" }, false },
                                             ArgsCase { "both inputs", { "--state", "s", "--preset", "p", "--out", "a.png" }, false },
                                             ArgsCase { "missing value", { "--out" }, false },
                                             ArgsCase { "unknown", { "--out", "a.png", "--fast" }, false },
                                             ArgsCase { "help alone", { "--help" }, true },
                                             ArgsCase { "short help", { "-h" }, true }),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacters (" ", "_").toStdString(); });

/** Runs the built command without a display, with the environment's variables given as
    NAME=VALUE set; returns its exit status (-1: did not finish). */
int runCommand (const juce::StringArray& args, juce::String& output, const juce::StringArray& environment = {})
{
    // The order matters to env: it reads its own options first, then NAME=VALUE words, and takes
    // the first word without an equals sign as the program. Variables added after the command
    // would reach it as plain arguments.
    juce::StringArray command { "/usr/bin/env", "-u", "DISPLAY" };
    command.addArray (environment);
    command.add (QX_SNAP_COMMAND);
    command.addArray (args);
    return qx::test::runToEnd (command, output);
}

class QxSnapCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random part of the name keeps tests that run at the same time, in this or another
        // process, out of each other's folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-snap-" + juce::Uuid().toString());
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }
    juce::File folder;
};

// The whole editor, at two scales, with the sections' places listed in base units.
TEST_F (QxSnapCommand, WritesTheEditorAndItsLayout)
{
    // Gives the expected colours from this process's own theme object, while the pixels compared
    // with them were drawn by the child process.
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    for (double scale : { 0.5, 1.0 })
    {
        // Both scales use the same two paths, so the second run has to replace the first picture:
        // one left over from 0.5 would be 638 wide where 1276 is expected.
        const auto png = folder.getChildFile ("editor.png"), layout = folder.getChildFile ("layout.txt");
        juce::String output;
        // Stops the test on failure, since everything below reads the two files this run writes.
        // The command's output is shown as the reason.
        ASSERT_EQ (runCommand ({ "--scale", juce::String (scale), "--ms", "2200", "--out", png.getFullPathName(), "--layout",
                                 layout.getFullPathName() },
                               output),
                   0)
            << output;

        const auto image = juce::ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (image.isValid());
        // At scale 0.5 the picture is 638 by 418, at 1.0 it is 1276 by 836.
        EXPECT_EQ (image.getWidth(), (int) (1276 * scale));
        EXPECT_EQ (image.getHeight(), (int) (836 * scale));
        // Takes a place in base units and reads the pixel there, so one set of places serves both
        // scales: (600, 380) is pixel (300, 190) at 0.5.
        auto at = [&] (int x, int y) { return image.getPixelAt ((int) (x * scale), (int) (y * scale)); };
        EXPECT_EQ (at (600, 380), theme->colours[2]); // modulation frame
        // The routing panel ends at 32 + 240 = 272 and the modulation panel starts at 280, so 276
        // falls in the gap between them.
        EXPECT_EQ (at (600, 276), theme->colours[1]); // background between the bands
        EXPECT_EQ (at (500, 100), theme->colours[2]); // routing frame

        // Whole lines are compared, so a panel that moves by one unit fails here. The same texts
        // are expected at both scales because the scale does not enter the listing.
        const auto lines = juce::StringArray::fromLines (layout.loadFileAsString());
        for (const char* expected : { "Plugin_MainPanel - 0 0 1276 836", "MenuPanel - 329 2 618 29", "RoutingMainPanel - 6 32 1264 240",
                                      "Mod_MainPanel - 44 280 1226 200", "FX_MainPanel - 6 488 1264 320", "TooltipPanel - 1 811 1274 21",
                                      "juce::TextButton - 8 3 27 27", "QxBgComp - 0 0 1276 836" })
            EXPECT_TRUE (lines.contains (expected)) << expected << " at " << scale;
        // The editor itself heads the list. An empty list gives an empty string for index 0, so a
        // missing layout fails the comparison and does not crash.
        EXPECT_EQ (lines[0], "AudioPluginAudioProcessorEditor - 0 0 1276 836");
    }
}

// Status 1 stands for arguments that are refused, here a missing "--out", and status 2 for a
// preset that cannot be loaded, whether the file is absent or holds the wrong content.
TEST_F (QxSnapCommand, ExitStatusNamesTheFailure)
{
    juce::String output;
    EXPECT_EQ (runCommand ({ "--scale", "1" }, output), 1);
    EXPECT_TRUE (output.contains ("usage"));

    const auto png = folder.getChildFile ("e.png");
    EXPECT_EQ (runCommand ({ "--preset", folder.getChildFile ("missing.qxzelmarfr").getFullPathName(), "--ms", "10", "--out",
                             png.getFullPathName() },
                           output),
               2);
    // A failed load must not leave a picture that a caller could take for a good one.
    EXPECT_FALSE (png.exists());

    auto garbage = folder.getChildFile ("garbage.qxzelmarfr");
    // Well-formed XML with a foreign root tag, so the refusal has to come from the content and not
    // from a parse error.
    garbage.replaceWithText ("<NOTTHIS/>");
    EXPECT_EQ (runCommand ({ "--preset", garbage.getFullPathName(), "--ms", "10", "--out", png.getFullPathName() }, output), 2);
}

// --help says what each option does and that the user's settings are left alone, on the standard
// output, and succeeds; it builds nothing and writes nothing.
TEST_F (QxSnapCommand, HelpNamesTheOptionsAndTheSettingsLeftAlone)
{
    const auto png = folder.getChildFile ("h.png");
    for (const char* flag : { "--help", "-h" })
    {
        juce::String output;
        // A usable "--out" follows the flag on purpose: help has to win over a request that could
        // be carried out.
        EXPECT_EQ (runCommand ({ flag, "--out", png.getFullPathName() }, output), 0) << flag;
        EXPECT_FALSE (png.exists()) << flag;
        for (const char* expected : { "usage: qxsnap", "--state", "--preset", "--load-after", "--scale", "--ms", "--signal", "--out",
                                      "--layout", "settings file is neither read nor written", "Exit status: 0 done, 1 bad arguments" })
            EXPECT_TRUE (output.contains (expected)) << flag << ": " << expected;
    }
}

// A snapshot at scale 2 leaves the user's folders as they were: with no settings yet, nothing
// appears; a settings file the user has keeps its bytes and its time. The private folder the
// command uses meanwhile is gone when it ends.
TEST_F (QxSnapCommand, LeavesTheSettingsOfItsHomeAlone)
{
    const auto home = folder.getChildFile ("home"), temp = folder.getChildFile ("tmp");
    const auto settings = home.getChildFile (".config/QX-Plugins/QX-ZELMARfree.ini");
    // The stored scale 1.1 differs from the scale 2 asked for below, so a command that followed
    // this file would give a picture of another width than 2552.
    const juce::String mine ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"window_width\" val=\"1400\"/>\n"
                             "  <VALUE name=\"window_height\" val=\"917\"/>\n  <VALUE name=\"window_scalefactor\" val=\"1.1\"/>\n"
                             "  <VALUE name=\"presetLocation\" val=\"/somewhere/mine\"/>\n</PROPERTIES>\n");
    for (const bool userHasSettings : { false, true })
    {
        SCOPED_TRACE (userHasSettings ? "with the user's settings" : "with none");
        // Each round starts from empty folders, so nothing the first one left can hide or cause a
        // difference in the second.
        home.deleteRecursively();
        temp.deleteRecursively();
        ASSERT_TRUE (home.createDirectory());
        ASSERT_TRUE (temp.createDirectory());
        // An hour back, so that rewriting the file with the very same bytes would still show as a
        // newer time.
        const auto past = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
        if (userHasSettings)
        {
            ASSERT_TRUE (settings.getParentDirectory().createDirectory());
            // The line ending is given because JUCE would otherwise write carriage returns too,
            // and the text read back would differ from the one compared below.
            ASSERT_TRUE (settings.replaceWithText (mine, false, false, "\n"));
            ASSERT_TRUE (settings.setLastModificationTime (past));
        }
        // The plug-in's own folders below HOME (system libraries may keep caches elsewhere there).
        auto pluginFolders = [&home] {
            juce::StringArray entries;
            for (const char* folder : { ".config/QX-Plugins", ".local/share/QX-Plugins" })
            {
                const auto dir = home.getChildFile (folder);
                // Records whether the folder exists at all, so that even an empty folder created
                // by the command changes the list.
                entries.add (dir.getFullPathName() + (dir.isDirectory() ? " folder" : " absent"));
                for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, true))
                    entries.add (f.getFullPathName() + " " + juce::String (f.getSize()));
            }
            return entries;
        };
        // Must be taken after the settings are laid out and before the command runs, or the test's
        // own files would count as changes.
        const auto listBefore = pluginFolders();

        const auto png = folder.getChildFile ("s.png");
        juce::String output;
        // XDG_CONFIG_HOME is set beside HOME because a value inherited from the surrounding
        // session would lead away from the test's home. TMPDIR brings the command's temporary
        // files to where they can be counted.
        ASSERT_EQ (runCommand ({ "--scale", "2", "--ms", "1200", "--out", png.getFullPathName() }, output,
                               { "HOME=" + home.getFullPathName(), "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                 "TMPDIR=" + temp.getFullPathName() }),
                   0)
            << output;
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (png).getWidth(), 2552) << "the picture is at the scale asked";

        EXPECT_EQ (pluginFolders(), listBefore) << "nothing of the plug-in's created below HOME";
        EXPECT_EQ (settings.existsAsFile(), userHasSettings);
        if (userHasSettings)
        {
            EXPECT_EQ (settings.loadFileAsString(), mine);
            // Compared in whole seconds, since the stored file time need not keep the
            // milliseconds: 12.345 s written as 12 s still counts as equal.
            EXPECT_EQ (settings.getLastModificationTime().toMilliseconds() / 1000, past.toMilliseconds() / 1000);
        }
        EXPECT_EQ (temp.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "the private folder is deleted";
    }
}

// Taken in this process, a snapshot keeps its settings in memory and gives back the settings
// root that was set before it (here a test's own), never the user's folders.
TEST_F (QxSnapCommand, InProcessKeepsTheRootSetBeforeIt)
{
    const auto root = folder.getChildFile ("root");
    ASSERT_TRUE (root.createDirectory());
    // Lives to the end of the test body, so the root is still in force for the checks below and is
    // given up before TearDown deletes the folder.
    qx::Paths::ScopedOverrideRoot scoped (root);
    juce::String err;
    ASSERT_EQ (qx::snap::run ({ "--scale", "2", "--ms", "300", "--out", folder.getChildFile ("p.png").getFullPathName() }, err), 0) << err;
    EXPECT_EQ (qx::Paths::getOverrideRoot(), root);
    // Together with the root above, this shows that both parts of the redirection are undone when
    // run returns, not only the path.
    EXPECT_FALSE (qx::Paths::areSettingsInMemory());
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing written below the root set before";
}
} // namespace
