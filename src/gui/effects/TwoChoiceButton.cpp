/*
 * Offers two stacked buttons as a choice of 0 or 1, with a slider holding the index that is
 * attached to a property of the unit. A click goes from buttonClicked() to the slider and on to
 * whatever listens to it. Changes of the slider come back through its listeners, which start a
 * short timer, and the timer lights the matching button. currentIndex is shared by both directions
 * and stops a click from being handled again on its way back.
 */
#include "TwoChoiceButton.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"

TwoChoiceButton::TwoChoiceButton (const juce::String& topText, const juce::String& bottomText, QxParamAttacher2::ShownValue decodeStored)
    : decode (std::move (decodeStored))
{
    const auto& c = colorTheme->colours;
    const juce::String texts[] = { topText, bottomText };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        sharedFuncs->initButton (b, texts[i], true, fontHeight, cornerRadius, radioGroup, c[13], c[7], c[15], c[16],
                                 "Selects the modulation target.", this);
        b.setLookAndFeel (&dirButtonLaf.getObject());
        b.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnTop);
        // This property is how buttonClicked() learns which of the two buttons was pressed.
        b.getProperties().set (qx::props::index, i);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

TwoChoiceButton::~TwoChoiceButton()
{
    stopTimer (relightTimerId);
    // The listeners go before the slider is detached, so a change during detaching cannot start
    // the stopped timer again.
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::detach (indexSlider);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void TwoChoiceButton::setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, const juce::String& propertyId,
                                     float defaultIndex)
{
    // Listeners are taken off first, so attaching does not trigger a delayed relight; the right
    // button is lit directly at the end instead. This also lets the method be called again for
    // another tree.
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, propertyId, defaultIndex, juce::NormalisableRange<double> (0.0, 1.0, 1.0),
                                      indexSlider, decode);
    indexSlider.addListener (this);
    indexSlider.getValueObject().addListener (this);
    light (juce::jlimit (0, 1, (int) indexSlider.getValue()));
}

void TwoChoiceButton::light (int index)
{
    // The index must be 0 or 1, as it is used unchecked below; both callers clamp it. The other
    // button is not touched here, so the radio group has to turn it off.
    currentIndex = index;
    buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void TwoChoiceButton::buttonClicked (juce::Button* button)
{
    // A button that has just been switched off is ignored; only the newly lit one sets the value.
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = qx::props::getInt (*button, qx::props::index, 0);
    if (index < 0 || index > 1 || index == currentIndex)
        return;
    // Set before the slider sends its change, so that the timer this starts finds the index
    // already current and does nothing.
    currentIndex = index;
    indexSlider.setValue ((double) index, juce::sendNotificationSync);
}

// Both listeners start the same timer, so a change reported twice, or a burst of changes, leads to
// one relight after the last of them.
void TwoChoiceButton::valueChanged (juce::Value&) { startTimer (relightTimerId, relightDelayMs); }

void TwoChoiceButton::sliderValueChanged (juce::Slider*) { startTimer (relightTimerId, relightDelayMs); }

void TwoChoiceButton::timerCallback (int timerId)
{
    if (timerId != relightTimerId)
        return;
    stopTimer (relightTimerId);
    const double v = indexSlider.getValue();
    // A non-finite value selects the first button, because casting it to int would be undefined.
    const int index = std::isfinite (v) ? juce::jlimit (0, 1, (int) v) : 0;
    if (index != currentIndex)
        light (index);
}

std::array<juce::Rectangle<int>, 2> TwoChoiceButton::buttonBounds (int width, int height)
{
    juce::Rectangle<int> rest (0, 0, juce::jmax (0, width), juce::jmax (0, height));
    // The half is rounded down and one pixel separates the buttons. A height of 41 gives 20, 1 and
    // 20; a height of 40 gives 20, 1 and 19, since the last cut takes only what is left.
    const int half = (int) ((float) rest.getHeight() * 0.5f);
    std::array<juce::Rectangle<int>, 2> out;
    out[0] = rest.removeFromTop (half);
    rest.removeFromTop (1);
    out[1] = rest.removeFromTop (half);
    return out;
}

void TwoChoiceButton::resized()
{
    const auto bounds = buttonBounds (getWidth(), getHeight());
    for (size_t i = 0; i < 2; ++i)
        buttons[i].setBounds (bounds[i]);
}

//==============================================================================
PtchPosButton::PtchPosButton()
    : TwoChoiceButton ("Pre", "FDBK", [] (const juce::var& stored, double) {
          // A value that is no number leaves the unit at its own default, "FDBK".
          return qx::fxkit::decodeToggle (stored, true) ? 1.0 : 0.0;
      })
{
}

// The first text stands for index 0 and the second for 1, so swapping them would change what
// stored values mean.
ModTypButton::ModTypButton() : TwoChoiceButton ("Time", "Amp", qx::fxkit::choiceAsDecoded (2)) {}
