#pragma once

#include "QxCLAF_Base.h"

/** The modulation-assign knob: a disc showing the assigned depth as a band, with a bright
    highlight in the lit blink phase. Reads "indicator" (1: lit), "modsrc" ("-": no source) and
    "polindex" (0: unipolar source, drawn from the top; else bipolar, symmetric about the top, or
    about the bottom for a negative depth). Shared instance:
    juce::SharedResourcePointer<QxCLAF_ModKnob>. */
class QxCLAF_ModKnob : public QxCLAF_Base
{
public:
    QxCLAF_ModKnob() = default;
    ~QxCLAF_ModKnob() override = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_ModKnob)
};
