#pragma once

#include "gui/widgets/QxGuiBase.h"

/** The menu bar along the top of the interface. For now it only keeps the shared preset-name
    value that the main panel hands it; it draws nothing. */
class MenuPanel : public QxGuiBase
{
public:
    MenuPanel();
    ~MenuPanel() override;

    /** Connects the bar to the shared preset-name value. */
    void setPresetNameValue (juce::Value presetName);

    juce::Value presetNameValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
