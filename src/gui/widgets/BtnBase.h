#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The button of a trigger panel. As a momentary button it is on while pressed: the press
    switches it on and the release off, each a click that its binding writes. Otherwise it is an
    ordinary toggle button. While its parameter is modulated, setModVal shows the effective state
    in both text colours, whatever its own toggle state. Message thread only. */
class BtnBase : public juce::TextButton
{
public:
    BtnBase();
    ~BtnBase() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Shows the state (own state + offset, held to 0 .. 1) above 0.5 as on: both text colours
        become the on colour, else both the off colour. A non-finite offset counts as 0. */
    void setModVal (float offset);

    /** Runs the button's own enablement handling again: a refresh of its state and look. */
    void refresh() { enablementChanged(); }

    /** Puts the normal pair of text colours back. */
    void restoreTextColours();

    /** true: pressing switches the button on and releasing switches it off. */
    bool momentary = false;

    static inline const juce::Colour onTextColour { 0xffd83473 };
    static inline const juce::Colour offTextColour { 0xff202020 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BtnBase)
};
