#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The standard set-up of a button or a rotary knob in one call: parent, text or name,
    interaction style, drawing properties and colours. No data; one shared instance
    (juce::SharedResourcePointer<SharedFuncs>). Message thread only. */
class SharedFuncs
{
public:
    SharedFuncs() = default;

    /** Makes the button a visible child of parent (at the top), sets its text, whether a click
        toggles it, the drawing properties "fnth" (font height) and "cnr" (corner radius), the
        tooltip, the radio group (only a group above 0 that differs from the present one) and the
        four text-button colours: on, off, text on, text off. A null parent adds it nowhere. */
    void initButton (juce::TextButton& button, juce::String text, bool clickToggles, float fontHeight, float cornerRadius,
                     int radioGroup, juce::Colour onColour, juce::Colour offColour, juce::Colour textOnColour,
                     juce::Colour textOffColour, juce::String tooltip, juce::Component* parent);

    /** Makes the slider a visible child of parent named name, a rotary knob dragged either way
        with the up-down cursor, no text box, "fontface" "Medium" and "fontsize" fontSize, the arc
        from 1.25 pi to 2.75 pi stopping at its ends, range 0 to 1 continuous, and the text-box
        outline, text and thumb colours. Sets no tooltip. */
    void initKnob (juce::Slider& slider, juce::String name, juce::Colour textColour, juce::Colour thumbColour,
                   juce::Colour outlineColour, float fontSize, juce::Component* parent);

private:
    JUCE_DECLARE_NON_COPYABLE (SharedFuncs)
};
