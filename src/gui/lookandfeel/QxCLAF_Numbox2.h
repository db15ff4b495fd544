#pragma once

#include "QxCLAF_Base.h"

/** The number box without caption: background over the whole bounds, optional outline
    ("outline" 1), a translucent value bar (from the centre when "biflag" is above 0) and the
    value's text at size 12. A disabled box shows background and outline only. Shared instance:
    juce::SharedResourcePointer<QxCLAF_Numbox2>. */
class QxCLAF_Numbox2 : public QxCLAF_Base
{
public:
    QxCLAF_Numbox2() = default;
    ~QxCLAF_Numbox2() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Numbox2)
};
