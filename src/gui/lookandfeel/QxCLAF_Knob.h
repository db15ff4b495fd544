#pragma once

#include "QxCLAF_Base.h"

/** The pointer of the parameter knob of the knob groups (the rest of the knob is drawn by its
    widget). Reads "cent" (non-zero: a centre tick at the top). Draws nothing when disabled or
    named "----". Shared instance: juce::SharedResourcePointer<QxCLAF_Knob>. */
class QxCLAF_Knob : public QxCLAF_Base
{
public:
    QxCLAF_Knob() = default;
    ~QxCLAF_Knob() override = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Knob)
};
