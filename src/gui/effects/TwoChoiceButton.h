#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_DirButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/widgets/SharedFuncs.h"

/** A two-way choice of a delay panel drawn as two small text buttons one above the other, in
    front of a hidden index slider that carries the binding to the unit's property, its undo and
    its range (the grain delay's "Pre" / "FDBK", the mod delay's "Time" / "Amp").

    A click writes the clicked index through the slider, one undoable change (a click on the lit
    button writes nothing). A change of the property from elsewhere (undo, redo, preset, state)
    relights the buttons 100 ms later, without writing. The buttons light what the unit decodes
    from the stored value (the decoding is the subclass's).

    The owning panel sets the bounds, the enablement and the visibility. Message thread only. */
class TwoChoiceButton : public QxGuiBase,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::Value::Listener,
                        public juce::MultiTimer
{
public:
    TwoChoiceButton (const juce::String& topText, const juce::String& bottomText, QxParamAttacher2::ShownValue decodeStored);
    ~TwoChoiceButton() override;

    /** Binds the index slider to a property of the unit (range 0 to 1, step 1; a missing
        property is created at the default without undo) and lights the choice the stored value
        plays, without writing. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& propertyId, float defaultIndex);

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;
    void resized() override;

    /** The choice last shown on the buttons (0 top, 1 bottom). */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The two buttons for a size: the top one half the height (cut), a gap of 1, the bottom one
        the same height, each cut to what is left. */
    static std::array<juce::Rectangle<int>, 2> buttonBounds (int width, int height);

    juce::SharedResourcePointer<QxCLAF_DirButton> dirButtonLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Slider indexSlider;
    std::array<juce::TextButton, 2> buttons;

    static constexpr int relightTimerId = 0, relightDelayMs = 100;
    static constexpr int radioGroup = 1000;
    static constexpr float fontHeight = 11.0f, cornerRadius = 3.0f;

private:
    void light (int index);

    QxParamAttacher2::ShownValue decode;
    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoChoiceButton)
};

/** Where the grain delay shifts the pitch: "Pre" (the input, every repeat shifted alike) or
    "FDBK" (inside the loop, every repeat shifted once more). The unit switches to "FDBK" above
    0.5, and so do the buttons. */
class PtchPosButton : public TwoChoiceButton
{
public:
    PtchPosButton();
};

/** What the mod delay's wave moves: "Time" (the delay time) or "Amp" (the level of the
    repeats); the stored value truncated and held to 0..1, as the unit reads it. */
class ModTypButton : public TwoChoiceButton
{
public:
    ModTypButton();
};
