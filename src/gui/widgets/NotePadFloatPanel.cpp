/*
 * Styles a single text field for notes and keeps it inset within the panel.
 */
#include "NotePadFloatPanel.h"

#include "platform/QxFonts.h"

NotePadFloatPanel::NotePadFloatPanel()
{
    textEditor.setMultiLine (true, true);
    textEditor.setReturnKeyStartsNewLine (true);
    textEditor.setFont (juce::Font (qx::typeface (qx::weightForName ("Regular"))).withHeight (20.0f));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd0d0d0));
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    // The outline matches the background, so a border appears only with focus, in the translucent
    // grey set next.
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x66d0d0d0));
    textEditor.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80d0d0d0));
    addAndMakeVisible (textEditor);
}

NotePadFloatPanel::~NotePadFloatPanel() = default;

void NotePadFloatPanel::visibilityChanged()
{
}

void NotePadFloatPanel::resized()
{
    // A panel 200 wide gives a field 176 wide; below 24 the size stays at zero.
    textEditor.setBounds (12, 12, juce::jmax (0, getWidth() - 24), juce::jmax (0, getHeight() - 24));
}
