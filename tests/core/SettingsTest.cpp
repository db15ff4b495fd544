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
    TempFolder home;
    void SetUp() override { qx::Paths::setOverrideRoot (home.folder); }
    void TearDown() override { qx::Paths::setOverrideRoot (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-tests-home")); }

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
    PluginSettingState again;
    again.readSettingFile();
    EXPECT_EQ (again.presetFolderValue.toString(), home.file ("My Presets").getFullPathName());
}

TEST (FileDialogs, TheFolderChooserOpensInOpenModeWithDirectories)
{
    EXPECT_EQ (QxNativeFileDialogs::folderFlags, 9);
    EXPECT_NE (QxNativeFileDialogs::saveFlags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
}
