/*
 * Keeps three radio buttons and a hidden slider in step, with currentIndex as the value both
 * directions compare against. A click goes through buttonClicked into the slider, whose binding
 * carries it to the property. A change of the slider or its value object starts a short timer,
 * after which timerCallback relights the buttons without writing. The constructor binds nothing,
 * so setAttachment has to run before a click can reach a property.
 */
#include "DelayCharButton.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

DelayCharButton::DelayCharButton()
{
    const auto& c = colorTheme->colours;
    static const char* const texts[] = { "N", "T", "D" };
    for (int i = 0; i < 3; ++i)
    {
        auto& b = buttons[(size_t) i];
        sharedFuncs->initButton (b, texts[i], true, fontHeight, cornerRadius, radioGroup, c[13], c[7].withAlpha ((juce::uint8) 0), c[15],
                                 c[16], "Selects the synced time.", this);
        b.setLookAndFeel (&dirButtonLaf.getObject());
        b.getProperties().set (qx::props::index, i);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    indexSlider.setName ("soundchara");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

DelayCharButton::~DelayCharButton()
{
    stopTimer (relightTimerId);
    // The listeners go before the detach, so nothing it does to the slider can start the timer
    // again.
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::detach (indexSlider);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

int DelayCharButton::indexPlayed (const juce::var& stored)
{
    const auto v = qx::fxkit::decode (stored);
    if (! v)
        return 0;
    // 1.9 plays as 1 and 2.7 as 2, while -0.5 and 7 both give 0. A value that cannot be decoded
    // has already returned 0.
    const float whole = std::trunc (*v);
    return whole == 1.0f ? 1 : (whole == 2.0f ? 2 : 0);
}

void DelayCharButton::setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId)
{
    // Unhooked while binding, so the initial value does not start a delayed relight; the buttons
    // are lit directly at the end.
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, propertyId, 2.0f, juce::NormalisableRange<double> (0.0, 2.0, 1.0), indexSlider,
                                      [] (const juce::var& stored, double) { return (double) indexPlayed (stored); });
    indexSlider.addListener (this);
    indexSlider.getValueObject().addListener (this);
    light (juce::jlimit (0, 2, (int) indexSlider.getValue()));
}

// The index must be 0 to 2, as it is used unchecked; the callers clamp it. The radio group
// switches the other two buttons off.
void DelayCharButton::light (int index)
{
    currentIndex = index;
    buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void DelayCharButton::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = qx::props::getInt (*button, qx::props::index, 0);
    if (index < 0 || index > 2 || index == currentIndex)
        return;
    // Set before the slider is written, so the relight that follows finds the same index and does
    // nothing.
    currentIndex = index;
    indexSlider.setValue ((double) index, juce::sendNotificationSync);
}

// Starting a running timer restarts it, so a burst of changes leads to one relight, 100 ms after
// the last.
void DelayCharButton::valueChanged (juce::Value&) { startTimer (relightTimerId, relightDelayMs); }

void DelayCharButton::sliderValueChanged (juce::Slider*) { startTimer (relightTimerId, relightDelayMs); }

void DelayCharButton::timerCallback (int timerId)
{
    if (timerId != relightTimerId)
        return;
    stopTimer (relightTimerId);
    const double v = indexSlider.getValue();
    // The finite test comes before the cast, because converting NaN or infinity to int is
    // undefined.
    const int index = std::isfinite (v) ? juce::jlimit (0, 2, (int) v) : 0;
    if (index != currentIndex)
        light (index);
}

// A width of 40 gives cells at 0, 17 and 34, the last only 6 px wide. Cells beyond the width come
// out empty, since removeFromLeft takes no more than is left.
std::array<juce::Rectangle<int>, 3> DelayCharButton::buttonBounds (int width, int height)
{
    std::array<juce::Rectangle<int>, 3> out;
    juce::Rectangle<int> row (0, 0, juce::jmax (0, width), juce::jmax (0, height));
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            row.removeFromLeft (gap);
        out[(size_t) i] = row.removeFromLeft (buttonWidth);
    }
    return out;
}

void DelayCharButton::resized()
{
    const auto bounds = buttonBounds (getWidth(), getHeight());
    for (int i = 0; i < 3; ++i)
        buttons[(size_t) i].setBounds (bounds[(size_t) i]);
}
