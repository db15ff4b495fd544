#pragma once

#include "QxCLAF_Base.h"

/** The step-range slider as a row of 16 step cells (52 px wide on sliders of 301 px and more,
    14 otherwise): a faint centre line, a band over the selected steps (the thumb colour, its red,
    green and blue x 0.5555556 unless the mouse is over the slider or dragging it; none when
    disabled) and, in the background colour, a mark and an inner edge line in each end cell. The
    lower cell is counted from the left edge, the upper from the right edge. Values are taken as
    whole steps held to 0..15 (not a number: 0). Draws nothing on a track lower than 4.
    Shared instance: juce::SharedResourcePointer<QxCLAF_RangeSlider>. */
class QxCLAF_RangeSlider : public QxCLAF_Base
{
public:
    QxCLAF_RangeSlider() = default;
    ~QxCLAF_RangeSlider() override = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    /** The cell width of a slider w pixels wide. */
    static float cellWidth (int width) noexcept { return width >= 301 ? 52.0f : 14.0f; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_RangeSlider)
};
