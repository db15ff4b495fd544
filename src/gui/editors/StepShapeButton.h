#pragma once

#include <array>

#include "gui/lookandfeel/QxCLAF_ShapeButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/SharedFuncs.h"

/** The shape chooser of one step of the step-sequence editor: seven joined toggle buttons in a
    52-px block, one per step shape (flat on top, then falling shapes on the left and rising ones
    on the right), in one radio group. A click writes the shape into the step's "i" property (its
    own undo step) through the hidden slider the editor binds, and redraws that step's bar in the
    editor's multi-slider. A change of the property from elsewhere (undo, dice, preset) moves the
    selection after an asynchronous update. Message thread only. */
class StepShapeButton : public QxGuiBase,
                        public juce::Slider::Listener,
                        public juce::Value::Listener,
                        public juce::AsyncUpdater,
                        public juce::MultiTimer
{
public:
    explicit StepShapeButton (int step);
    ~StepShapeButton() override;

    void resized() override;
    void buttonClicked (juce::Button* button);
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void timerCallback (int) override {}

    /** Shows a stored shape u: 0..6 switches its button on and the others off (no click
        notifications), -1 leaves everything as it is, any other value switches all off. */
    void showShape (int u);

    static constexpr int numShapes = 7;
    static constexpr int blockWidth = 52;
    static const char* const tooltips[numShapes];

    const int step;
    int currentShape = 0;
    /** Holds the step's shape; bound by the editor, never shown. */
    juce::Slider hiddenSlider;
    std::array<juce::TextButton, numShapes> buttons;

    juce::SharedResourcePointer<QxCLAF_ShapeButton> look;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepShapeButton)
};
