#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

class QxFileDialogs;

/** What the plug-in remembers per user across sessions (preset folder, editor size and scale,
    resize corner) in a small settings file, and the per-instance preset bookkeeping (current
    preset path and name, the folder last used). Message thread only. */
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    virtual void setPresetFolderPath (juce::String path);
    virtual void setCurPresetPath (juce::String path);
    virtual void setPresetName (juce::String name);
    virtual juce::String getPresetName() const;

    /** Reads the settings file once (the processor's constructor calls it); missing keys and
        garbage values fall back to the defaults. While qx::Paths keeps settings in memory, no
        file is read and none is ever written by this instance. */
    void readSettingFile();

    /** Writes all five keys and saves the file now; false (and the old file kept) when the
        write failed. Settings kept in memory only take the values. */
    bool updateAndSaveSettingFile();

    /** Opens the folder chooser at the parent of the present folder; a chosen folder becomes the
        preset folder and the file is saved, a cancelled one changes nothing. A failed save is
        reported through the dialogs' message window. */
    void selectPresetFolderLocation (QxFileDialogs& dialogs);

    /** The folder that holds presets until the user picks another one. */
    static juce::File defaultPresetFolder();

    juce::String curPresetPath, lastPresetDir;
    juce::Value presetNameValue;
    int windowWidth = 1276, windowHeight = 836;
    const int defaultWindowWidth = 1276, defaultWindowHeight = 836;
    float windowScale = 0.6f;
    bool resizeRightCorner = true;
    juce::Value presetFolderValue;

    static constexpr float minScale = 0.25f, maxScale = 8.0f;

    /** The shared colour and layout theme, held for the life of the plug-in so that every editor
        opened meanwhile finds the same record. */
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;

private:
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    bool inMemory = false;
};
