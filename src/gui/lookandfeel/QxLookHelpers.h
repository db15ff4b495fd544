#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small pieces that several looks share. Message thread only. */
namespace qx::look
{
/** The text of a widget that stands for no choice. */
inline const juce::String noChoiceText { "----" };

/** A slider's proportional position as a look may draw it: not finite draws as the range
    minimum (0), outside 0..1 is held to it. */
float drawableProportion (double proportion) noexcept;

/** The slider's current value as a proportion of its range (skew applied), made drawable as
    above; a value that is not finite or a range of no length draws as the minimum. */
float proportionOfValue (juce::Slider& slider);

/** The slider's current value held to its range; not finite gives the range minimum. */
double valueInRange (const juce::Slider& slider);

/** The value bubble of the knob looks: square corners, an arrow base of 5 towards the tip,
    filled 0xff101010 and outlined 1.0 thick in 0xff909090. */
void drawKnobBubble (juce::Graphics& g, const juce::Point<float>& tip, const juce::Rectangle<float>& body);

/** The font of the knob looks' value bubbles: Arimo Medium at height 14. */
juce::Font knobPopupFont();

/** True when every edge of the rectangle is a finite number. */
bool isFinite (juce::Rectangle<float> r) noexcept;
} // namespace qx::look
