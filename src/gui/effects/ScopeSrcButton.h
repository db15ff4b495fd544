#pragma once

#include "TwoChoiceButton.h"
#include "gui/lookandfeel/QxCLAF_ModeButton.h"

/** The scope's source selector: "L" (0, the first channel) and "R" (1, the second) side by side,
    drawn as mode buttons, over the hidden index slider bound to "b". The buttons light what the
    unit decodes from the stored value (truncated, held to 0..1; not a number reads "L"); a
    click writes the index as one undoable change; undo, redo and presets relight them shortly
    after. Message thread only. */
class ScopeSrcButton : public TwoChoiceButton
{
public:
    ScopeSrcButton();
    ~ScopeSrcButton() override;

    /** "L" at (2, 1) and "R" from the middle, each half the width less 2 (cut) and the height
        less 2. */
    void resized() override;
    static std::array<juce::Rectangle<int>, 2> sideBySide (int width, int height);

    juce::SharedResourcePointer<QxCLAF_ModeButton> modeButtonLaf;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeSrcButton)
};
