#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A title-bar button of a floating window (minimise, maximise, close): a plain background and a
    shape in the button's colour, brightened under the pointer and faded when disabled or held
    down. Made by QxCLAF_Base::createDocumentWindowButton.

    Declared outside namespace juce: the framework has a private class of the same name inside it. */
class LookAndFeel_V4_DocumentWindowButton : public juce::Button
{
public:
    LookAndFeel_V4_DocumentWindowButton (const juce::String& name, juce::Colour colour, const juce::Path& normalShape,
                                         const juce::Path& toggledShape);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Colour getShapeColour() const noexcept { return colour; }
    const juce::Path& getNormalShape() const noexcept { return normalShape; }
    const juce::Path& getToggledShape() const noexcept { return toggledShape; }

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_V4_DocumentWindowButton)
};
