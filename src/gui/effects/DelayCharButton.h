#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_DirButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"

/** The note character of a synced delay time: three radio buttons "N" (straight), "T" (triplet)
    and "D" (dotted) in front of a hidden index slider that carries the binding to the unit's
    property, its undo and its range.

    A click writes the clicked index through the slider, one undoable change (a click on the lit
    button writes nothing). A change of the property from elsewhere (undo, redo, preset, state)
    relights the buttons 100 ms later, without writing. The buttons light the character the unit
    plays: the stored value truncated, 1 triplet, 2 dotted, anything else straight.

    The owning panel sets the bounds, the enablement and the visibility. Message thread only. */
class DelayCharButton : public QxGuiBase,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::Value::Listener,
                        public juce::MultiTimer
{
public:
    DelayCharButton();
    ~DelayCharButton() override;

    /** Binds the index slider to a property of the unit (range 0 to 2, step 1, default 2; a
        missing property is created at the default without undo) and lights the button of the
        character the stored value plays. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId);

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;
    void resized() override;

    /** The character last shown on the buttons (0 "N", 1 "T", 2 "D"). */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The character a stored value plays: its number truncated, 1 triplet, 2 dotted, anything
        else (7, -3, text, not finite, missing) straight. */
    static int indexPlayed (const juce::var& stored);

    /** The button widths and gaps for a width: "N", gap, "T", gap, "D", each cut to what is left. */
    static std::array<juce::Rectangle<int>, 3> buttonBounds (int width, int height);

    juce::SharedResourcePointer<QxCLAF_DirButton> dirButtonLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Slider indexSlider;
    std::array<juce::TextButton, 3> buttons;

    static constexpr int relightTimerId = 0;
    static constexpr int relightDelayMs = 100;
    static constexpr int buttonWidth = 16, gap = 1;
    static constexpr int radioGroup = 1000;
    static constexpr float fontHeight = 11.0f, cornerRadius = 4.0f;

private:
    void light (int index);

    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayCharButton)
};
