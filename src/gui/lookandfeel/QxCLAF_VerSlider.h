#pragma once

#include "QxCLAF_Base.h"

/** The input and output gain sliders of the master block: a thick rounded track (the slider's
    rotary-outline colour, min(0.25 x the cross size, 6) thick), a value line from the track's
    start to the thumb (track colour) and a round thumb 13 across (thumb colour, brightened by 0.5
    while the mouse is over the slider or dragging it) outlined 0.5 wide in the background colour.
    A disabled slider shows the track only. Horizontal for the linear horizontal, bar, two-value
    and three-value horizontal styles, vertical otherwise. Its value bubble sits below the slider:
    square corners, arrow base 5, 0xff101010 outlined 1 wide in 0xff909090, Medium at height 14.
    Shared instance: juce::SharedResourcePointer<QxCLAF_VerSlider>. */
class QxCLAF_VerSlider : public QxCLAF_Base
{
public:
    QxCLAF_VerSlider() = default;
    ~QxCLAF_VerSlider() override = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    /** True for the styles drawn horizontally. */
    static bool isHorizontal (juce::Slider::SliderStyle) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_VerSlider)
};
