#pragma once

#include "QxCLAF_Base.h"

/** The gain and mix knobs of the lane strips: track, body, pointer, value arc and the knob's
    name below it. Reads "center" (1: a gap at the top of the track, the value arc drawn from the
    middle) and "fade" (hover amount 0..1, lightens the body). A knob named "----" shows no value
    arc and a darkened name. Shared instance: juce::SharedResourcePointer<QxCLAF_FlatKnob>. */
class QxCLAF_FlatKnob : public QxCLAF_Base
{
public:
    QxCLAF_FlatKnob() = default;
    ~QxCLAF_FlatKnob() override = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_FlatKnob)
};
