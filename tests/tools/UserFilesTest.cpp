#include <functional>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "RunToEnd.h"

// The check that ends every run of the suite (tools/UserFiles.cmake): it lists the plug-in's
// folders below HOME before the tests and fails when anything there was created or changed
// after them, leaving whatever it finds in place. Run here against a HOME of its own.
namespace
{
class UserFilesCheck : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        settings = home.getChildFile (".config/QX-Plugins/QX-ZELMARfree.ini");
        presets = home.getChildFile (".local/share/QX-Plugins/Presets/QX-ZELMAR free");
    }
    void TearDown() override { root.deleteRecursively(); }

    /** Runs the check in the given mode with HOME at home; returns its exit status (-1: did
        not finish) and keeps its output. */
    int check (const char* mode)
    {
        return qx::test::runToEnd ({ "/usr/bin/env", "HOME=" + home.getFullPathName(), QX_CMAKE_COMMAND, juce::String ("-DMODE=") + mode,
                                     "-DLISTING=" + listing.getFullPathName(), "-P", QX_USER_FILES_SCRIPT },
                                   output);
    }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-user-files-" + juce::Uuid().toString());
    juce::File home = root.getChildFile ("home"), listing = root.getChildFile ("listing.txt");
    juce::File settings, presets;
    juce::String output;
};
} // namespace

// A run that touched nothing passes, whether the user has no plug-in folders yet or has some.
TEST_F (UserFilesCheck, PassesWhenNothingChanged)
{
    ASSERT_EQ (check ("record"), 0) << output;
    EXPECT_EQ (check ("compare"), 0) << output;

    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES/>"));
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (presets.getChildFile ("Mine.qxzelmarfr").replaceWithText ("preset"));
    ASSERT_EQ (check ("record"), 0) << output;
    EXPECT_EQ (check ("compare"), 0) << output;
}

// Each way a run can reach the user's folders fails the check, which names what changed and
// leaves it (and the user's own files) in place.
TEST_F (UserFilesCheck, FailsOnAnythingCreatedOrChangedAndDeletesNothing)
{
    struct Case
    {
        const char* label;
        bool userHasFiles;
        std::function<void (UserFilesCheck&)> change;
    };
    const Case cases[] = {
        { "settings file created", false, [] (UserFilesCheck& t) {
             t.settings.getParentDirectory().createDirectory();
             t.settings.replaceWithText ("<PROPERTIES/>");
         } },
        { "empty settings folder created", false, [] (UserFilesCheck& t) { t.settings.getParentDirectory().createDirectory(); } },
        { "default preset folder created", false, [] (UserFilesCheck& t) { t.presets.createDirectory(); } },
        { "settings rewritten", true, [] (UserFilesCheck& t) {
             t.settings.replaceWithText ("<PROPERTIES><VALUE name=\"window_scalefactor\" val=\"2\"/></PROPERTIES>");
         } },
        { "same bytes, new time", true, [] (UserFilesCheck& t) {
             t.settings.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
         } },
        { "preset added", true, [] (UserFilesCheck& t) { t.presets.getChildFile ("Test.qxzelmarfr").replaceWithText ("x"); } },
        { "preset deleted", true, [] (UserFilesCheck& t) { t.presets.getChildFile ("Mine.qxzelmarfr").deleteFile(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        home.deleteRecursively();
        ASSERT_TRUE (home.createDirectory());
        if (c.userHasFiles)
        {
            ASSERT_TRUE (settings.getParentDirectory().createDirectory());
            ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES/>"));
            ASSERT_TRUE (settings.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
            ASSERT_TRUE (presets.createDirectory());
            ASSERT_TRUE (presets.getChildFile ("Mine.qxzelmarfr").replaceWithText ("preset"));
        }
        ASSERT_EQ (check ("record"), 0) << output;
        const auto before = home.findChildFiles (juce::File::findFilesAndDirectories, true);
        c.change (*this);
        const auto after = home.findChildFiles (juce::File::findFilesAndDirectories, true);

        EXPECT_NE (check ("compare"), 0) << output;
        EXPECT_TRUE (output.contains ("changed the user's own plug-in folders")) << output;
        EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, true), after) << "the check deletes nothing";
        for (const auto& f : before)
            if (juce::String (c.label) != "preset deleted")
                EXPECT_TRUE (f.exists()) << f.getFullPathName();
    }
}

// Without a listing made before, the check cannot vouch for anything and fails.
TEST_F (UserFilesCheck, FailsWithoutAListingFromBefore)
{
    EXPECT_NE (check ("compare"), 0);
    EXPECT_TRUE (output.contains ("No listing")) << output;
}
