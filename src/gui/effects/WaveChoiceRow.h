#pragma once

#include <array>
#include <cmath>

#include "gui/lookandfeel/QxCLAF_TpWavBtn.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/rack/FxPanelKit.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "gui/widgets/SharedFuncs.h"

/** A choice of a modulation wave among N: N radio buttons side by side, each drawing its wave
    shape (the button text names a shape of the step-wave data), in front of a hidden index slider
    that carries the binding to the unit's property, its undo and its range (0 .. N - 1).

    A click writes the clicked index through the slider, one undoable change (a click on the lit
    button writes nothing). A change of the property from elsewhere (undo, redo, preset, state)
    relights the buttons 90 ms later, without writing. The buttons light the wave the unit plays:
    the stored value truncated and held to 0 .. N - 1.

    The owning panel sets the bounds, the enablement and the visibility. Message thread only. */
template <size_t N>
class WaveChoiceRow : public QxGuiBase,
                      public juce::MultiTimer,
                      public juce::Slider::Listener,
                      public juce::Button::Listener,
                      public juce::Value::Listener
{
public:
    static_assert (N >= 2, "a choice needs two waves at least");
    static constexpr int numChoices = (int) N;

    /** shapes: the step-wave shape each button draws, in index order; sliderName names the hidden
        slider. */
    WaveChoiceRow (const std::array<const char*, N>& shapes, const juce::String& sliderName)
    {
        const auto& c = colorTheme->colours;
        for (size_t i = 0; i < N; ++i)
        {
            auto& b = buttons[i];
            sharedFuncs->initButton (b, shapes[i], true, fontHeight, cornerRadius, radioGroup, c[13], c[7], c[15], offTextColour (c[16]), {},
                                     this);
            b.setLookAndFeel (&waveLaf.getObject());
            b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
            b.onColour = c[13];
            b.offColour = c[7];
            b.onBrightening = hoverBrightening;
            b.offBrightening = hoverBrightening;
            b.getProperties().set (qx::props::index, (int) i);
            b.onClick = [this, &b] { buttonClicked (&b); };
        }

        indexSlider.setName (sliderName);
        indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    }

    ~WaveChoiceRow() override
    {
        stopTimer (relightTimerId);
        indexSlider.removeListener (this);
        indexSlider.getValueObject().removeListener (this);
        QxParamAttacher2::detach (indexSlider);
        for (auto& b : buttons)
            b.setLookAndFeel (nullptr);
    }

    /** Binds the index slider to a property of the unit (range 0 .. N - 1, step 1, default 0; a
        missing property is created at 0 without undo) and lights the wave the stored value
        plays, without writing. */
    void setAttachment (juce::ValueTree& unitTree, juce::UndoManager& undoManager, juce::String propertyId)
    {
        indexSlider.removeListener (this);
        indexSlider.getValueObject().removeListener (this);
        QxParamAttacher2::attachToSlider (unitTree, undoManager, propertyId, 0.0f,
                                          juce::NormalisableRange<double> (0.0, (double) (N - 1), 1.0), indexSlider,
                                          qx::fxkit::choiceAsDecoded (numChoices));
        indexSlider.addListener (this);
        indexSlider.getValueObject().addListener (this);
        light (shownIndex());
    }

    void valueChanged (juce::Value&) override { startTimer (relightTimerId, valueRelightMs); }

    void sliderValueChanged (juce::Slider*) override { startTimer (relightTimerId, sliderRelightMs); }

    void buttonClicked (juce::Button* button) override
    {
        if (button == nullptr || ! button->getToggleState())
            return;
        const int index = qx::props::getInt (*button, qx::props::index, 0);
        if (index < 0 || index >= numChoices || index == currentIndex)
            return;
        currentIndex = index;
        indexSlider.setValue ((double) index, juce::sendNotificationSync);
    }

    void timerCallback (int timerId) override
    {
        if (timerId != relightTimerId)
            return;
        stopTimer (relightTimerId);
        const int index = shownIndex();
        if (index != currentIndex)
            light (index);
    }

    void resized() override
    {
        const auto bounds = buttonBounds (getWidth(), getHeight());
        for (size_t i = 0; i < N; ++i)
            buttons[i].setBounds (bounds[i]);
    }

    /** The wave last shown on the buttons. */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The buttons for a size: each the N-th of the width less 2 (cut), the height less 2, in a
        row from (1, 1). */
    static std::array<juce::Rectangle<int>, N> buttonBounds (int width, int height)
    {
        const int iw = juce::jmax (0, width - 2), ih = juce::jmax (0, height - 2);
        const int bw = (int) ((float) iw * (1.0f / (float) N));
        std::array<juce::Rectangle<int>, N> out;
        for (size_t i = 0; i < N; ++i)
            out[i] = { 1 + (int) i * bw, 1, bw, ih };
        return out;
    }

    /** The wave stroke of an unlit button: theme colour 16 darkened (each channel / 1.4, cut). */
    static juce::Colour offTextColour (juce::Colour c)
    {
        auto darker = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * (1.0f / 1.4f)); };
        return juce::Colour (darker (c.getRed()), darker (c.getGreen()), darker (c.getBlue()), c.getAlpha());
    }

    juce::SharedResourcePointer<QxCLAF_TpWavBtn> waveLaf;
    juce::SharedResourcePointer<SharedFuncs> sharedFuncs;

    juce::Slider indexSlider;
    std::array<AniButton, N> buttons;

    static constexpr int relightTimerId = 0;
    static constexpr int valueRelightMs = 90, sliderRelightMs = 100;
    static constexpr int radioGroup = 1000;
    static constexpr float fontHeight = 12.0f, cornerRadius = 0.0f, hoverBrightening = 0.2f;

private:
    /** The slider's value as the unit plays it: truncated and held to the choices. */
    int shownIndex() const
    {
        const double v = indexSlider.getValue();
        return std::isfinite (v) ? juce::jlimit (0, numChoices - 1, (int) v) : 0;
    }

    void light (int index)
    {
        currentIndex = index;
        buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
    }

    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveChoiceRow)
};
