#pragma once

#include "TwoChoiceButton.h"
#include "gui/lookandfeel/QxCLAF_ModeButton.h"

/** A two-way choice drawn as two mode buttons side by side ("Pre" / "Post", "L" / "R"), over the
    hidden index slider bound to a unit's property (see TwoChoiceButton). The buttons light what
    the unit decodes from the stored value (truncated, held to 0..1; not a number reads the first
    choice); a click writes the index as one undoable change; undo, redo and presets relight
    them shortly after. The buttons carry no tooltip. Message thread only. */
class TwoWayModeButton : public TwoChoiceButton
{
public:
    TwoWayModeButton (const juce::String& first, const juce::String& second);
    ~TwoWayModeButton() override;

    /** The first at (2, 1) and the second from the middle, each half the width less 2 (cut)
        and the height less 2. */
    void resized() override;
    static std::array<juce::Rectangle<int>, 2> sideBySide (int width, int height);

    juce::SharedResourcePointer<QxCLAF_ModeButton> modeButtonLaf;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoWayModeButton)
};

/** Where the modverb applies its modulation: "Pre" (0) or "Post" (1), the unit's "m". */
class MverbPosButton final : public TwoWayModeButton
{
public:
    MverbPosButton() : TwoWayModeButton ("Pre", "Post") {}
};

/** Where the tremverb's tremolo runs: "Pre" (0, before the reverb) or "Post" (1, after it), the
    unit's "m". */
class TverbPosButton final : public TwoWayModeButton
{
public:
    TverbPosButton() : TwoWayModeButton ("Pre", "Post") {}
};
