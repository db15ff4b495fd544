/*
 * Turns a click on one of seven joined toggle buttons into a number in a hidden slider, and turns
 * changes of that number back into button states. A click writes the slider first and then passes
 * the shape to the enclosing editor's multi-slider. Slider and value notifications only trigger an
 * asynchronous update, so several in a row end in one showShape call. That call sets the toggles
 * without notification, so the way back writes nothing.
 */
#include "StepShapeButton.h"

#include "StepSeq_AdvancedPanel.h"

const char* const StepShapeButton::tooltips[numShapes] = { "Flat shape", "Down shape", "Down curve shape", "Down curve2 shape",
                                                           "Up shape",   "Up curve shape", "Up curve2 shape" };

StepShapeButton::StepShapeButton (int s) : step (s)
{
    hiddenSlider.setName ("ClockType");
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    hiddenSlider.addListener (this);

    const auto& c = colorTheme->colours;
    for (int i = 0; i < numShapes; ++i)
    {
        auto& b = buttons[(size_t) i];
        // 1000 is the radio group. JUCE applies a group only among buttons of the same parent, so
        // choosers sharing the number do not switch each other off.
        sharedFuncs->initButton (b, juce::String (i), true, 12.0f, 0.0f, 1000, c[13], c[14], c[15], c[16], {}, this);
        b.setTooltip (tooltips[i]);
        b.setLookAndFeel (&look.getObject());
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    using B = juce::Button;
    // Button 0 spans the top, 1 to 3 run down the left and 4 to 6 down the right. Only the outer
    // edges stay unconnected.
    buttons[0].setConnectedEdges (B::ConnectedOnBottom);
    for (int i : { 1, 2 })
        buttons[(size_t) i].setConnectedEdges (B::ConnectedOnRight | B::ConnectedOnTop | B::ConnectedOnBottom);
    for (int i : { 4, 5 })
        buttons[(size_t) i].setConnectedEdges (B::ConnectedOnLeft | B::ConnectedOnTop | B::ConnectedOnBottom);
    buttons[3].setConnectedEdges (B::ConnectedOnRight | B::ConnectedOnTop);
    buttons[6].setConnectedEdges (B::ConnectedOnLeft | B::ConnectedOnTop);
    buttons[0].setToggleState (true, juce::dontSendNotification);
}

StepShapeButton::~StepShapeButton()
{
    // JUCE expects no update to be pending when an AsyncUpdater is destroyed.
    cancelPendingUpdate();
    hiddenSlider.removeListener (this);
    hiddenSlider.getValueObject().removeListener (this);
    // look is declared after buttons and so is destroyed before them; the buttons must drop their
    // pointer to it here.
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void StepShapeButton::resized()
{
    // The quarter is truncated: a height of 90 gives rows of 22 px and leaves 2 px free at the
    // bottom.
    const int a = (int) (getHeight() * 0.25);
    const int half = blockWidth / 2;
    buttons[0].setBounds (0, 0, blockWidth, a);
    buttons[1].setBounds (0, a, half, a);
    buttons[4].setBounds (half, a, half, a);
    buttons[2].setBounds (0, 2 * a, half, a);
    buttons[5].setBounds (half, 2 * a, half, a);
    buttons[3].setBounds (0, 3 * a, half, a);
    buttons[6].setBounds (half, 3 * a, half, a);
}

void StepShapeButton::buttonClicked (juce::Button*)
{
    // The shape is read from the toggle states, not from the argument, so the radio group must
    // already have settled.
    int chosen = -1;
    for (int i = 0; i < numShapes && chosen < 0; ++i)
        if (buttons[(size_t) i].getToggleState())
            chosen = i;
    if (chosen < 0)
        return;

    // Without an enclosing editor the slider is still written, but no transaction is opened and no
    // bar is redrawn.
    auto* editor = findParentComponentOfClass<StepSeq_AdvancedPanel>();
    // Each choice is its own undo step.
    if (editor != nullptr && ! editor->getUndoManager().isPerformingUndoRedo())
        editor->getUndoManager().beginNewTransaction();
    hiddenSlider.setValue (chosen, juce::sendNotificationSync);
    currentShape = chosen;
    if (editor != nullptr)
        editor->msl.setStepShape (step, currentShape);
}

void StepShapeButton::sliderValueChanged (juce::Slider*) { triggerAsyncUpdate(); }

void StepShapeButton::valueChanged (juce::Value&) { triggerAsyncUpdate(); }

// Reads the slider only when the update runs, so the latest value wins.
void StepShapeButton::handleAsyncUpdate() { showShape ((int) hiddenSlider.getValue()); }

void StepShapeButton::showShape (int u)
{
    if (u == -1)
        return;
    for (int i = 0; i < numShapes; ++i)
        buttons[(size_t) i].setToggleState (i == u, juce::dontSendNotification);
    currentShape = u;
}
