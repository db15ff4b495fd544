/*
 * Applies a fixed series of settings to a button or slider that the caller owns, and keeps no
 * reference to it. Font and corner sizes are stored as named properties on the component itself.
 */
#include "SharedFuncs.h"

#include "gui/lookandfeel/QxLafProps.h"

void SharedFuncs::initButton (juce::TextButton& button, juce::String text, bool clickToggles, float fontHeight, float cornerRadius,
                              int radioGroup, juce::Colour onColour, juce::Colour offColour, juce::Colour textOnColour,
                              juce::Colour textOffColour, juce::String tooltip, juce::Component* parent)
{
    // Adding the button does not pass ownership to the parent; the caller must keep it alive.
    if (parent != nullptr)
        parent->addAndMakeVisible (button);
    else
        button.setVisible (true);

    button.setButtonText (text);
    button.setClickingTogglesState (clickToggles);
    button.getProperties().set (qx::props::fnth, (double) fontHeight);
    button.getProperties().set (qx::props::cnr, (double) cornerRadius);
    button.setTooltip (tooltip);

    // A group of 0 leaves the button in its present group, so this call cannot take it out of one.
    if (radioGroup > 0 && radioGroup != button.getRadioGroupId())
        button.setRadioGroupId (radioGroup);

    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setColour (juce::TextButton::buttonColourId, offColour);
    button.setColour (juce::TextButton::textColourOnId, textOnColour);
    button.setColour (juce::TextButton::textColourOffId, textOffColour);
}

void SharedFuncs::initKnob (juce::Slider& slider, juce::String name, juce::Colour textColour, juce::Colour thumbColour,
                            juce::Colour outlineColour, float fontSize, juce::Component* parent)
{
    if (parent != nullptr)
        parent->addAndMakeVisible (slider);
    else
        slider.setVisible (true);
    slider.setName (name);

    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.getProperties().set (qx::props::fontface, "Medium");
    slider.getProperties().set (qx::props::fontsize, (double) fontSize);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 40, 20);
    // Angles run clockwise from the top: 1.25 pi is the lower left and 2.75 pi the lower right, a
    // sweep of 270 degrees.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    // This replaces an earlier range, so a knob that needs another one must set it after this
    // call.
    slider.setRange (0.0, 1.0, 0.0);

    slider.setColour (juce::Slider::textBoxOutlineColourId, outlineColour);
    slider.setColour (juce::Slider::textBoxTextColourId, textColour);
    slider.setColour (juce::Slider::thumbColourId, thumbColour);
}
