#pragma once

#include "QxGuiBase.h"

/** The content of a note pad's floating window: one large text field (multi-line, wrapped,
    Arimo Regular at height 20, light text on black) laid out 12 px inside the panel. Message
    thread only. */
class NotePadFloatPanel : public QxGuiBase
{
public:
    NotePadFloatPanel();
    ~NotePadFloatPanel() override;

    void visibilityChanged() override;
    void resized() override;

    juce::TextEditor textEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotePadFloatPanel)
};
