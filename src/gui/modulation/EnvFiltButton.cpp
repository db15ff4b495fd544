/*
 * Keeps four radio buttons and a hidden slider in step. A click goes from buttonClicked() to the
 * slider; a change of the slider's value comes back through valueChanged() and, one message later,
 * handleAsyncUpdate() sets the buttons without notifying, so the path does not loop.
 */
#include "EnvFiltButton.h"

#include <cmath>

#include "Mod_EnvfPanel.h"
#include "gui/lookandfeel/QxLafProps.h"

EnvFiltButton::EnvFiltButton()
{
    const auto& c = colorTheme->colours;
    // Only the outer corners are rounded, top for the first button and bottom for the last, so the
    // column looks like one block.
    const char* corners[4] = { "1100", "0000", "0000", "0011" };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (labels[i]);
        b.setRadioGroupId (radioGroup, juce::dontSendNotification);
        b.setLookAndFeel (&txtBtnLaf.getObject());
        b.setClickingTogglesState (true);
        b.setTooltip ("Selects the filter type");
        b.setColour (juce::TextButton::buttonOnColourId, c[13]);
        b.setColour (juce::TextButton::buttonColourId, c[7]);
        b.setColour (juce::TextButton::textColourOnId, c[15]);
        b.setColour (juce::TextButton::textColourOffId, c[16]);
        b.getProperties().set (qx::props::fnth, 10);
        b.getProperties().set (qx::props::cnr, 3);
        b.getProperties().set (qx::props::cnrflg, corners[i]);
        b.addListener (this);
    }
    slider.setName ("Waveform");
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.getValueObject().addListener (this); // the slider is never shown
}

EnvFiltButton::~EnvFiltButton()
{
    // No update may arrive once destruction starts, and the buttons let go of the shared look
    // while it still exists.
    cancelPendingUpdate();
    slider.getValueObject().removeListener (this);
    for (auto& b : buttons)
    {
        b.removeListener (this);
        b.setLookAndFeel (nullptr);
    }
}

int EnvFiltButton::typeOf (double v) noexcept
{
    // Converting NaN to int is undefined, hence the early return. Otherwise 2.9 gives 2, 7 gives 3
    // and -1 gives 0.
    if (! std::isfinite (v))
        return 0;
    return (int) std::trunc (juce::jlimit (0.0, 3.0, v));
}

void EnvFiltButton::resized()
{
    // A height of 101 gives q = 25: buttons at y 1, 26, 51 and 76, each 24 high with a one-pixel
    // gap.
    const int q = (int) ((juce::jmax (getHeight(), 1) - 1) * 0.25);
    for (int n = 0; n < 4; ++n)
        buttons[(size_t) n].setBounds (5, 1 + n * q, juce::jmax (getWidth() - 10, 0), juce::jmax (q - 1, 0));
}

void EnvFiltButton::buttonClicked (juce::Button*)
{
    // The argument is ignored and the toggle states are read instead, so the result does not
    // depend on which button reports. With none on, currentType stays as it was.
    for (int i = 0; i < 4; ++i)
    {
        if (buttons[(size_t) i].getToggleState())
        {
            slider.setValue (i, juce::sendNotificationSync); // the binding writes "i" when it changed
            currentType = i;
            break;
        }
    }
    if (auto* panel = findParentComponentOfClass<Mod_EnvfPanel>())
        panel->freqKnob.setEnabled (currentType > 0 && panel->titleBar.powerButton.getToggleState());
}

void EnvFiltButton::valueChanged (juce::Value&)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void EnvFiltButton::handleAsyncUpdate()
{
    // Read on delivery, so after several changes the latest value counts.
    const int i = typeOf (slider.getValue());
    for (int n = 0; n < 4; ++n)
        buttons[(size_t) n].setToggleState (n == i, juce::dontSendNotification);
    currentType = i;
}
