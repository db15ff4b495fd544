#pragma once

#include "QxCLAF_Base.h"

/** A rotary slider drawn as a flat box: background, optional outline ("outline" 1), a value bar
    in the thumb colour (from the left, or from the centre when "biflag" is above 0), the value's
    text and an optional caption at the left ("preval": a one-character caption takes 15 % of the
    text width, a longer one 40 %). The value's text size is "fnth" (11). A disabled box shows
    background and outline only. Shared instance: juce::SharedResourcePointer<QxCLAF_Numbox>. */
class QxCLAF_Numbox : public QxCLAF_Base
{
public:
    QxCLAF_Numbox() = default;
    ~QxCLAF_Numbox() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Numbox)
};
