/*
 * Keeps five radio buttons and a hidden slider in step, with currentIndex holding the index last
 * lit or clicked. A click passes through buttonClicked to the slider, which setAttachment has
 * bound to the property. A change of the slider's value takes the other path: it starts a timer,
 * whose callback lights the matching button without notifying, so nothing is written back.
 */
#include "PhaserStgBtn.h"

#include <cmath>

#include "SinTriBtn.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

PhaserStgBtn::PhaserStgBtn()
{
    const auto& c = colorTheme->colours;
    for (int i = 0; i < numStages; ++i)
    {
        auto& b = buttons[(size_t) i];
        sharedFuncs->initButton (b, juce::String (2 * i + 4), true, fontHeight, 0.0f, radioGroup, c[13], c[7], c[15],
                                 SinTriBtn::offTextColour (c[16]), {}, this);
        b.setLookAndFeel (&stgLaf.getObject());
        b.getProperties().set (qx::props::index, i);
        b.onColour = c[13];
        b.offColour = c[7];
        b.onBrightening = hoverBrightening;
        b.offBrightening = hoverBrightening;
        b.onClick = [this, &b] { buttonClicked (&b); };
    }
    for (auto& b : buttons)
        b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    indexSlider.setName ("ClockType");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

PhaserStgBtn::~PhaserStgBtn()
{
    stopTimer (relightTimerId);
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::detach (indexSlider);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void PhaserStgBtn::setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId)
{
    // The listener is off while the slider is being bound; the stored choice is then lit directly,
    // without the timer's delay.
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, propertyId, 0.0f, juce::NormalisableRange<double> (0.0, 4.0, 1.0), indexSlider,
                                      qx::fxkit::choiceAsDecoded (numStages));
    indexSlider.getValueObject().addListener (this);
    const double v = indexSlider.getValue();
    // The cast cuts the fraction, so a stored 2.7 lights index 2, the button "8". NaN and infinity
    // are sorted out first because they have no int value.
    light (std::isfinite (v) ? juce::jlimit (0, numStages - 1, (int) v) : 0);
}

void PhaserStgBtn::light (int index)
{
    currentIndex = index;
    buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void PhaserStgBtn::buttonClicked (juce::Button* button)
{
    // A button the radio group has just turned off can report a click too; only the one now on may
    // write.
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = qx::props::getInt (*button, qx::props::index, 0);
    if (index < 0 || index >= numStages || index == currentIndex)
        return;
    // Set before the slider, so that the relight this write sets off finds the index unchanged.
    currentIndex = index;
    indexSlider.setValue ((double) index, juce::sendNotificationSync);
}

void PhaserStgBtn::valueChanged (juce::Value&) { startTimer (relightTimerId, valueRelightMs); }

void PhaserStgBtn::sliderValueChanged (juce::Slider*) { startTimer (relightTimerId, sliderRelightMs); }

void PhaserStgBtn::timerCallback (int timerId)
{
    if (timerId != relightTimerId)
        return;
    // A MultiTimer repeats until stopped; stopping it here makes each relight a single shot.
    stopTimer (relightTimerId);
    const double v = indexSlider.getValue();
    const int index = std::isfinite (v) ? juce::jlimit (0, numStages - 1, (int) v) : 0;
    if (index != currentIndex)
        light (index);
}

juce::Rectangle<int> PhaserStgBtn::buttonBounds (int index, int width, int height)
{
    // At width 100 each button is 19 wide (98 x 0.2 = 19.6, cut), so they start at 1, 20, 39, 58
    // and 77 and 3 pixels stay free before the right border.
    const int bw = (int) ((float) juce::jmax (0, width - 2) * 0.2f);
    return { 1 + index * bw, 1, bw, juce::jmax (0, height - 2) };
}

void PhaserStgBtn::resized()
{
    for (int i = 0; i < numStages; ++i)
        buttons[(size_t) i].setBounds (buttonBounds (i, getWidth(), getHeight()));
}
