#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_DirButton.h"
#include "gui/widgets/QxGuiBase.h"

/** The curve editor's choice of how points are added and deleted: "Double-click" (0, on at
    start) or "Right-click" (1), two joined radio buttons. A click that switches one on hands its
    choice to the canvas of the enclosing curve editor. Message thread only. */
class addDelButtonOption : public QxGuiBase
{
public:
    addDelButtonOption();
    ~addDelButtonOption() override;

    void resized() override;

    int getChoice() const noexcept { return choice; }

    juce::SharedResourcePointer<QxCLAF_DirButton> dirLaf;
    std::array<juce::TextButton, 2> buttons;

private:
    void buttonChosen (juce::TextButton& button);

    int choice = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (addDelButtonOption)
};
