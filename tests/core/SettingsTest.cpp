/*
 * Checks how settings are read, corrected, saved and kept in memory. Each fixture test works in a
 * temporary folder set as the root, so the user's own settings stay untouched. A typical test
 * writes a file or leaves it absent, lets a PluginSettingState read it and checks the fields.
 * Saved values are checked through a second object, since the first would still hold them in
 * memory.
 */
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "core/PluginSettingState.h"
#include "platform/QxPaths.h"

using namespace qxtest;

namespace
{
/** Settings read from a file with the given content (nothing: no file). */
struct SettingsFixture : ::testing::Test
{
    // The folder has to be declared before the root: it is then created first and, as members go
    // in reverse order, deleted only after the override has been lifted.
    TempFolder home;
    qx::Paths::ScopedOverrideRoot root { home.folder };

    // Takes keys and values in turn; a last key without a value is skipped. A failed save ends
    // only this helper, though it still marks the test as failed.
    void writeFile (const juce::StringArray& keysAndValues)
    {
        juce::PropertiesFile::Options o;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile f (qx::Paths::settingsFile(), o);
        for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
            f.setValue (keysAndValues[i], keysAndValues[i + 1]);
        ASSERT_TRUE (f.save());
    }
};
} // namespace

TEST_F (SettingsFixture, FirstRunUsesTheDefaultsAndWritesNothing)
{
    PluginSettingState s;
    s.readSettingFile();
    EXPECT_EQ (s.presetFolderValue.toString(), qx::Paths::defaultPresetFolder().getFullPathName());
    EXPECT_EQ (s.windowWidth, 1276);
    EXPECT_EQ (s.windowHeight, 836);
    EXPECT_FLOAT_EQ (s.windowScale, 0.7f);
    EXPECT_TRUE (s.resizeRightCorner);
    EXPECT_FALSE (qx::Paths::settingsFile().exists());
}

TEST_F (SettingsFixture, StoredValuesAreReadWithTheirRules)
{
    struct Row { juce::StringArray file; int width, height; float scale; bool corner; };
    // A stored width of 1276 brings the height 836 whatever the file says. The scale is held to
    // 0.25 to 8, and text that is no number counts as 0, which gives 0.25 for the scale but stays
    // 0 for the size.
    const Row rows[] = {
        { { "window_width", "1276", "window_height", "900" }, 1276, 836, 0.7f, true },
        { { "window_width", "1400", "window_height", "900" }, 1400, 900, 0.7f, true },
        { { "window_scalefactor", "0.1" }, 1276, 836, 0.25f, true },
        { { "window_scalefactor", "55" }, 1276, 836, 8.0f, true },
        { { "window_scalefactor", "banana" }, 1276, 836, 0.25f, true },
        { { "window_width", "wide", "window_height", "tall" }, 0, 0, 0.7f, true },
        { { "resize_rightcorner", "true" }, 1276, 836, 0.7f, false },
        { { "resize_rightcorner", "0" }, 1276, 836, 0.7f, false },
    };
    for (const auto& r : rows)
    {
        // PropertiesFile loads what is already in the file, so without this the keys of the row
        // before would carry over.
        qx::Paths::settingsFile().deleteFile();
        writeFile (r.file);
        PluginSettingState s;
        s.readSettingFile();
        EXPECT_EQ (s.windowWidth, r.width) << r.file.joinIntoString (" ");
        EXPECT_EQ (s.windowHeight, r.height) << r.file.joinIntoString (" ");
        EXPECT_FLOAT_EQ (s.windowScale, r.scale) << r.file.joinIntoString (" ");
        EXPECT_EQ (s.resizeRightCorner, r.corner) << r.file.joinIntoString (" ");
    }
}

TEST_F (SettingsFixture, AnEmptyStoredFolderLeavesNoPresetFolder)
{
    writeFile ({ "presetLocation", "" });
    PluginSettingState s;
    s.readSettingFile();
    EXPECT_TRUE (s.presetFolderValue.toString().isEmpty());
}

TEST_F (SettingsFixture, SavingWritesAllFiveKeysAndAZeroWidthTheDefaultPair)
{
    PluginSettingState s;
    s.readSettingFile();
    s.windowWidth = 0;
    s.windowScale = 0.1f;
    ASSERT_TRUE (s.updateAndSaveSettingFile());
    PluginSettingState again;
    again.readSettingFile();
    EXPECT_EQ (again.windowWidth, 1276);
    EXPECT_EQ (again.windowHeight, 836);
    EXPECT_FLOAT_EQ (again.windowScale, 0.25f);
    // Reading back cannot show a missing key when its default equals the expected value, as with
    // 1276, so the text itself is searched.
    const auto text = qx::Paths::settingsFile().loadFileAsString();
    for (auto key : { "presetLocation", "window_width", "window_height", "window_scalefactor", "resize_rightcorner" })
        EXPECT_TRUE (text.contains (key)) << key;
}

TEST_F (SettingsFixture, ChoosingAFolderStoresItAtOnceAndCancellingChangesNothing)
{
    PluginSettingState s;
    s.readSettingFile();
    ScriptedDialogs dialogs;
    dialogs.answer = juce::File();
    s.selectPresetFolderLocation (dialogs);
    EXPECT_FALSE (qx::Paths::settingsFile().exists());
    EXPECT_EQ (dialogs.lastStart, qx::Paths::defaultPresetFolder().getParentDirectory());

    dialogs.answer = home.file ("My Presets");
    s.selectPresetFolderLocation (dialogs);
    EXPECT_EQ (s.presetFolderValue.toString(), home.file ("My Presets").getFullPathName());
    // No save is called here, so the choice itself must have written the file.
    PluginSettingState again;
    again.readSettingFile();
    EXPECT_EQ (again.presetFolderValue.toString(), home.file ("My Presets").getFullPathName());
}

// Settings kept in memory start at the defaults whatever the file holds, take new values, and
// leave the file as it was (an absent one stays absent), also when the instance goes.
TEST_F (SettingsFixture, SettingsKeptInMemoryNeitherReadNorWriteTheFile)
{
    // The absent file comes first because the second pass creates the folders, which deleting the
    // file would leave behind, and the count of 0 would then fail.
    for (const bool fileExists : { false, true })
    {
        qx::Paths::settingsFile().deleteFile();
        if (fileExists)
            writeFile ({ "window_width", "1400", "window_height", "900", "window_scalefactor", "1.5", "presetLocation", "/mine" });
        const auto before = qx::Paths::settingsFile().loadFileAsString();
        {
            qx::Paths::ScopedSettingsInMemory inMemory;
            // Declared after the scope, so the state is destroyed while settings are still in
            // memory, and its destruction is covered by the checks too.
            PluginSettingState s;
            s.readSettingFile();
            EXPECT_EQ (s.windowWidth, 1276);
            EXPECT_FLOAT_EQ (s.windowScale, 0.7f);
            EXPECT_EQ (s.presetFolderValue.toString(), qx::Paths::defaultPresetFolder().getFullPathName());
            s.windowWidth = 2552;
            s.windowHeight = 1672;
            s.windowScale = 2.0f;
            EXPECT_TRUE (s.updateAndSaveSettingFile());
            s.setPresetFolderPath (home.file ("elsewhere").getFullPathName());
            EXPECT_EQ (s.presetFolderValue.toString(), home.file ("elsewhere").getFullPathName());
        }
        EXPECT_FALSE (qx::Paths::areSettingsInMemory()) << "the scope restores the file";
        EXPECT_EQ (qx::Paths::settingsFile().existsAsFile(), fileExists);
        EXPECT_EQ (qx::Paths::settingsFile().loadFileAsString(), before);
        EXPECT_EQ (home.folder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), fileExists ? 3 : 0)
            << "nothing beside the file and its two folders";
    }
}

// A scoped root gives back the root that was set before it, not the user's own folders.
TEST_F (SettingsFixture, AScopedRootRestoresTheRootBeforeIt)
{
    {
        // The path is worked out from the root in force at the time of the call, so it changes
        // with the scope.
        qx::Paths::ScopedOverrideRoot inner (home.file ("inner"));
        EXPECT_EQ (qx::Paths::settingsFile(), home.file ("inner").getChildFile (".config/QX-Plugins/QX-ZELMARfree.ini"));
    }
    EXPECT_EQ (qx::Paths::getOverrideRoot(), home.folder);
    EXPECT_EQ (qx::Paths::settingsFile(), home.folder.getChildFile (".config/QX-Plugins/QX-ZELMARfree.ini"));
}

TEST (FileDialogs, TheFolderChooserOpensInOpenModeWithDirectories)
{
    // 9 is openMode (1) plus canSelectDirectories (8).
    EXPECT_EQ (QxNativeFileDialogs::folderFlags, 9);
    EXPECT_NE (QxNativeFileDialogs::saveFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
}
