#include "MenuPanel.h"

MenuPanel::MenuPanel() = default;
MenuPanel::~MenuPanel() = default;

void MenuPanel::setPresetNameValue (juce::Value presetName)
{
    presetNameValue.referTo (presetName);
}
