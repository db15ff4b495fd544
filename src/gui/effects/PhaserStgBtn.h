#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_StgButton.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"

/** The phaser's stage count: five radio buttons "4", "6", "8", "10" and "12" in front of a hidden
    index slider (0 to 4) that carries the binding to the unit's property, its undo and its range;
    the unit runs 2 x index + 4 stages.

    A click writes the clicked index through the slider, one undoable change (a click on the lit
    button writes nothing). A change of the property from elsewhere (undo, redo, preset, state)
    relights the buttons 90 ms later, without writing; a burst of changes relights once. The
    buttons light the count the unit plays: the stored value truncated and held to 0..4.

    The owning panel sets the bounds and the visibility. Message thread only. */
class PhaserStgBtn : public QxGuiBase,
                     public juce::MultiTimer,
                     public juce::Slider::Listener,
                     public juce::Button::Listener,
                     public juce::Value::Listener
{
public:
    PhaserStgBtn();
    ~PhaserStgBtn() override;

    /** Binds the index slider to a property (range 0 to 4, step 1, default 0; created at 0
        without undo when missing), listens to its value and lights the stored count. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId);

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;
    void resized() override;

    int getCurrentIndex() const noexcept { return currentIndex; }

    /** Button i of a selector of a width and height: (1 + i bw, 1, bw, height - 2), bw the
        fifth of width - 2, cut. */
    static juce::Rectangle<int> buttonBounds (int index, int width, int height);

    juce::SharedResourcePointer<QxCLAF_StgButton> stgLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Slider indexSlider;
    std::array<AniButton, 5> buttons;

    static constexpr int numStages = 5;
    static constexpr int relightTimerId = 0;
    static constexpr int valueRelightMs = 90, sliderRelightMs = 100;
    static constexpr int radioGroup = 1000;
    static constexpr float fontHeight = 12.0f, hoverBrightening = 0.2f;

private:
    void light (int index);

    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserStgBtn)
};
