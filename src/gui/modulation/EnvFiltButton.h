#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_TxtButton.h"
#include "gui/widgets/QxGuiBase.h"

/** The filter-type selector of an envelope follower: a column of four toggle buttons ("--",
    "LP", "BP", "HP") that act as one choice, bound to the unit's "i" (0..3) through a hidden
    slider.

    A click sets the slider, which writes "i" with undo (clicking the button that is on writes
    nothing), and enables the panel's "Freq" knob exactly for a filter. Every change of the
    slider (a click, undo, a load) switches the buttons at the next turn of the message loop,
    several changes in a row giving one switch. A stored type outside 0..3 shows clamped; nothing
    is written back. Message thread only. */
class EnvFiltButton : public QxGuiBase,
                      public juce::Button::Listener,
                      public juce::Value::Listener,
                      public juce::AsyncUpdater
{
public:
    EnvFiltButton();
    ~EnvFiltButton() override;

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    /** The shown type (0..3) of a slider value: truncated, clamped, 0 for no number. */
    static int typeOf (double sliderValue) noexcept;

    juce::SharedResourcePointer<QxCLAF_TxtButton> txtBtnLaf;
    int currentType = 0;
    std::array<juce::TextButton, 4> buttons;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    static constexpr int radioGroup = 1000;
    static constexpr const char* labels[4] = { "--", "LP", "BP", "HP" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvFiltButton)
};
