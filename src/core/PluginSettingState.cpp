/*
 * Loads the user's settings from a properties file into this object's fields and writes them back
 * on request. readSettingFile has to run first, because it creates settingsFile, and
 * updateAndSaveSettingFile returns false without it. The folder setter and the folder chooser
 * change presetFolderValue before they save, since the save takes the folder from there. The
 * current preset's path and name stay in memory and are not written.
 */
#include "PluginSettingState.h"

#include "QxFileDialogs.h"
#include "platform/QxPaths.h"
#include "platform/QxText.h"

PluginSettingState::PluginSettingState() = default;
PluginSettingState::~PluginSettingState() = default;

juce::File PluginSettingState::defaultPresetFolder() { return qx::Paths::defaultPresetFolder(); }

void PluginSettingState::setPresetFolderPath (juce::String path)
{
    presetFolderValue = path;
    updateAndSaveSettingFile();
}

void PluginSettingState::setCurPresetPath (juce::String path) { curPresetPath = path; }
void PluginSettingState::setPresetName (juce::String name) { presetNameValue = name; }
juce::String PluginSettingState::getPresetName() const { return presetNameValue.toString(); }

void PluginSettingState::readSettingFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "QX-ZELMARfree";
    options.filenameSuffix = "ini";
    options.folderName = "QX-Plugins";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A changed value would be saved by a timer after three seconds; updateAndSaveSettingFile
    // saves at once instead.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // The file lives where qx::Paths puts it; the framework's own place differs per OS. Settings
    // kept in memory have no file at all: they start at the defaults and are never saved.
    inMemory = qx::Paths::areSettingsInMemory();
    options.doNotSave = inMemory;
    settingsFile = std::make_unique<juce::PropertiesFile> (inMemory ? juce::File() : qx::Paths::settingsFile(), options);

    const auto folder = settingsFile->getValue ("presetLocation", defaultPresetFolder().getFullPathName());
    // The fallback above covers only a missing key; a key stored with empty text leaves
    // presetFolderValue as it was.
    if (folder.isNotEmpty())
        presetFolderValue = folder;

    const int width = qx::leadingInt (settingsFile->getValue ("window_width", juce::String (defaultWindowWidth)));
    const int height = qx::leadingInt (settingsFile->getValue ("window_height", juce::String (defaultWindowHeight)));
    const auto scaleText = settingsFile->getValue ("window_scalefactor", juce::String (0.7f));
    auto scale = (float) scaleText.getDoubleValue();
    // jlimit cannot bound a NaN, so non-finite values are caught first; a stored 20 becomes 8.
    windowScale = std::isfinite (scale) ? juce::jlimit (minScale, maxScale, scale) : minScale;
    resizeRightCorner = qx::leadingInt (settingsFile->getValue ("resize_rightcorner", "1")) != 0;

    // With the fields at 1276 x 836, a stored 1500 x -5 gives 1500 x 0, while a stored 1276 x 900
    // leaves the height at 836.
    if (width != windowWidth)
    {
        windowWidth = width;
        // A height on its own (with the default width) is not taken; keep it sane when taken.
        windowHeight = juce::jlimit (0, 100000, height);
    }
    windowWidth = juce::jlimit (-100000, 100000, windowWidth);
}

bool PluginSettingState::updateAndSaveSettingFile()
{
    if (settingsFile == nullptr)
        return false;
    // A width of zero or below counts as no usable size, and then both dimensions are written as
    // defaults: 0 x 500 is saved as 1276 x 836.
    const bool useDefaults = windowWidth <= 0;
    settingsFile->setValue ("presetLocation", presetFolderValue.toString());
    settingsFile->setValue ("window_width", useDefaults ? defaultWindowWidth : windowWidth);
    settingsFile->setValue ("window_height", useDefaults ? defaultWindowHeight : windowHeight);
    settingsFile->setValue ("window_scalefactor", (double) juce::jlimit (minScale, maxScale, windowScale));
    settingsFile->setValue ("resize_rightcorner", resizeRightCorner);
    // With doNotSave set, a pending save reports failure, so settings kept in memory return true
    // before reaching it.
    return inMemory || settingsFile->saveIfNeeded();
}

void PluginSettingState::selectPresetFolderLocation (QxFileDialogs& dialogs)
{
    const juce::File current (presetFolderValue.toString());
    const auto start = juce::File::isAbsolutePath (current.getFullPathName()) ? current.getParentDirectory() : juce::File();
    // The chooser answers after this method has returned, so this object and dialogs must both
    // outlive it.
    dialogs.chooseFolder ("Choose a Patch to open...", start, [this, &dialogs] (const juce::File& chosen) {
        if (chosen.getFullPathName().isEmpty())
            return;
        presetFolderValue = chosen.getFullPathName();
        if (! updateAndSaveSettingFile())
            dialogs.showMessage ("Settings could not be saved", qx::Paths::settingsFile().getFullPathName());
    });
}
