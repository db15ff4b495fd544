#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal message panel shown over the blurred editor (the About text, "Preset folder not
    found" ...): a main text and an optional second text on a dark rounded panel with a light
    border. A click anywhere on it, with any button, closes it and uncovers the interface.
    The editor creates it, places it and owns it. Message thread only. */
class QxMessageWindow : public juce::Component
{
public:
    /** text, secondText (empty: none), sizeValue and six colours, of which c2 is the text colour
        (the others are kept but not drawn). */
    QxMessageWindow (juce::String text, juce::String secondText, float sizeValue, juce::Colour c1, juce::Colour c2,
                     juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6);
    ~QxMessageWindow() override;

    /** Closes the window through the editor among its ancestors (nothing without one). */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::String getText() const { return text; }
    juce::String getSecondText() const { return secondText; }
    float getSizeValue() const noexcept { return sizeValue; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getSecondTextArea() const noexcept { return secondTextArea; }

private:
    const juce::String text, secondText;
    float sizeValue;
    std::array<juce::Colour, 6> colours;
    juce::Rectangle<int> textArea, secondTextArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxMessageWindow)
};
