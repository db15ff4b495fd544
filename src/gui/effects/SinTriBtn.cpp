#include "SinTriBtn.h"

#include <cmath>

#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/QxParamAttacher2.h"

SinTriBtn::SinTriBtn()
{
    const auto& c = colorTheme->colours;
    static const char* const shapes[] = { "0", "4" }; // one cycle of a sine, one of a triangle
    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        sharedFuncs->initButton (b, shapes[i], true, fontHeight, cornerRadius, radioGroup, c[13], c[7], c[15], offTextColour (c[16]), {},
                                 this);
        b.setLookAndFeel (&waveLaf.getObject());
        b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        b.onColour = c[13];
        b.offColour = c[7];
        b.onBrightening = hoverBrightening;
        b.offBrightening = hoverBrightening;
        b.getProperties().set (qx::props::index, i);
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    indexSlider.setName ("wave");
    indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
}

SinTriBtn::~SinTriBtn()
{
    stopTimer (relightTimerId);
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::detach (indexSlider);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

juce::Colour SinTriBtn::offTextColour (juce::Colour c)
{
    auto darker = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * (1.0f / 1.4f)); };
    return juce::Colour (darker (c.getRed()), darker (c.getGreen()), darker (c.getBlue()), c.getAlpha());
}

void SinTriBtn::setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId)
{
    indexSlider.removeListener (this);
    indexSlider.getValueObject().removeListener (this);
    QxParamAttacher2::attachToSlider (unitTree, undoManager, propertyId, 0.0f, juce::NormalisableRange<double> (0.0, 1.0, 1.0), indexSlider,
                                      qx::fxkit::choiceAsDecoded (2));
    indexSlider.addListener (this);
    indexSlider.getValueObject().addListener (this);
    light (juce::jlimit (0, 1, (int) indexSlider.getValue()));
}

void SinTriBtn::light (int index)
{
    currentIndex = index;
    buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
}

void SinTriBtn::buttonClicked (juce::Button* button)
{
    if (button == nullptr || ! button->getToggleState())
        return;
    const int index = qx::props::getInt (*button, qx::props::index, 0);
    if (index < 0 || index > 1 || index == currentIndex)
        return;
    currentIndex = index;
    indexSlider.setValue ((double) index, juce::sendNotificationSync);
}

void SinTriBtn::valueChanged (juce::Value&) { startTimer (relightTimerId, valueRelightMs); }

void SinTriBtn::sliderValueChanged (juce::Slider*) { startTimer (relightTimerId, sliderRelightMs); }

void SinTriBtn::timerCallback (int timerId)
{
    if (timerId != relightTimerId)
        return;
    stopTimer (relightTimerId);
    const double v = indexSlider.getValue();
    const int index = std::isfinite (v) ? juce::jlimit (0, 1, (int) v) : 0;
    if (index != currentIndex)
        light (index);
}

std::array<juce::Rectangle<int>, 2> SinTriBtn::buttonBounds (int width, int height)
{
    const int iw = juce::jmax (0, width - 2), ih = juce::jmax (0, height - 2);
    const int bw = (int) ((float) iw * 0.5f);
    return { { { 1, 1, bw, ih }, { 1 + bw, 1, bw, ih } } };
}

void SinTriBtn::resized()
{
    const auto bounds = buttonBounds (getWidth(), getHeight());
    for (size_t i = 0; i < 2; ++i)
        buttons[i].setBounds (bounds[i]);
}
