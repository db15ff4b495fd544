#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "AniButton.h"
#include "gui/lookandfeel/QxCLAF_PlyFxButton.h"
#include "gui/lookandfeel/QxZELMAR_ColorTheme.h"

class ShapeSelComp;

/** The grid of shape previews that a shape selector opens in a call-out box: 24 radio buttons
    (QxCLAF_PlyFxButton), of which the family's first 24, 6 or 10 are laid out in 4, 2 or 2
    columns; the others keep empty bounds. Clicking one closes the box and selects that shape in
    the selector (which may be gone by then: the click then only closes the box). Lives only as
    long as its call-out box. Message thread only. */
class PlyFxPanel : public juce::Component
{
public:
    PlyFxPanel (int family, ShapeSelComp& selector);
    ~PlyFxPanel() override;

    void resized() override;

    /** Turns the button at index (held to the buttons) on, without notification. */
    void lightButton (int index);

    /** The grid's size in an editor of the given size: family 0 0.19 W x 0.24 H, family 1
        0.095 W x 0.12 H, family 2 0.095 W x 0.24 H (integer parts, none below 0). */
    static juce::Point<int> sizeFor (int family, int editorWidth, int editorHeight);

    /** Bounds of button index in a grid of width x height: columns of int(max(w - 4, 0) / c),
        rows of int((max(h - 1, 4) - 4) / r), from (2, 3) without gaps; empty beyond the family's
        shapes. */
    static juce::Rectangle<int> cellBounds (int family, int index, int width, int height);

    static constexpr int numButtons = 24;

    const int family;
    std::array<AniButton, numButtons> buttons;

private:
    void buttonChosen (int index);

    juce::Component::SafePointer<ShapeSelComp> selector;
    juce::SharedResourcePointer<QxZELMAR_ColorTheme> colorTheme;
    juce::SharedResourcePointer<QxCLAF_PlyFxButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlyFxPanel)
};
