#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_TpWavBtn.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"

/** The choice of a modulation wave, sine or triangle: two radio buttons that draw their wave
    shape, side by side, in front of a hidden index slider that carries the binding to the unit's
    property, its undo and its range.

    A click writes the clicked index through the slider, one undoable change (a click on the lit
    button writes nothing). A change of the property from elsewhere (undo, redo, preset, state)
    relights the buttons 90 ms later, without writing. The buttons light the wave the unit plays:
    the stored value truncated and held to 0..1 (0 sine, 1 triangle).

    The owning panel sets the bounds, the enablement and the visibility. Message thread only. */
class SinTriBtn : public QxGuiBase,
                  public juce::MultiTimer,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::Value::Listener
{
public:
    SinTriBtn();
    ~SinTriBtn() override;

    /** Binds the index slider to a property of the unit (range 0 to 1, step 1, default 0; a
        missing property is created at 0 without undo) and lights the wave the stored value
        plays, without writing. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId);

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;
    void resized() override;

    /** The wave last shown on the buttons (0 sine, 1 triangle). */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The buttons for a size: each half of the width less 2, inset by 1. */
    static std::array<juce::Rectangle<int>, 2> buttonBounds (int width, int height);

    /** The wave stroke of the unlit button: theme colour 16 darkened (each channel / 1.4, cut). */
    static juce::Colour offTextColour (juce::Colour textOff);

    juce::SharedResourcePointer<QxCLAF_TpWavBtn> waveLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Slider indexSlider;
    std::array<AniButton, 2> buttons;

    static constexpr int relightTimerId = 0;
    static constexpr int valueRelightMs = 90, sliderRelightMs = 100;
    static constexpr int radioGroup = 1000;
    static constexpr float fontHeight = 12.0f, cornerRadius = 0.0f, hoverBrightening = 0.2f;

private:
    void light (int index);

    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SinTriBtn)
};
