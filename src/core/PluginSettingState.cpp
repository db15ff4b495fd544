#include "PluginSettingState.h"

#include "platform/QxPaths.h"

PluginSettingState::PluginSettingState() = default;
PluginSettingState::~PluginSettingState() = default;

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
    presetFolderValue = qx::Paths::defaultPresetFolder().getFullPathName();
    windowScale = 0.7f;
}

void PluginSettingState::updateAndSaveSettingFile() {}
