#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** What the plug-in remembers per user (preset folder, editor size and scale, resize corner) in
    the settings file, and the per-instance preset bookkeeping (current preset path and name, the
    folder last used). Message thread only. */
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    virtual void setPresetFolderPath (juce::String path);
    virtual void setCurPresetPath (juce::String path);
    virtual void setPresetName (juce::String name);
    virtual juce::String getPresetName() const;

    /** Reads the settings file once (the processor's constructor calls it). */
    void readSettingFile();

    /** Writes all five keys and saves the file now. */
    void updateAndSaveSettingFile();

    juce::ApplicationProperties appProperties;
    juce::String curPresetPath, lastPresetDir;
    juce::Value presetNameValue;
    int windowWidth = 1276, windowHeight = 836;
    const int defaultWindowWidth = 1276, defaultWindowHeight = 836;
    float windowScale = 0.6f;
    bool resizeRightCorner = true;
    juce::Value presetFolderValue;
    std::unique_ptr<juce::FileChooser> folderChooser;

    static constexpr float minScale = 0.25f, maxScale = 8.0f;
};
