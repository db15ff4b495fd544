#pragma once

#include "QxCLAF_Base.h"

/** The macro knobs: a thin ring, a translucent disc and a broad pointer; no value arc, no text.
    A knob named "----" shows no pointer. Shared instance:
    juce::SharedResourcePointer<QxCLAF_Knob2_flat>. */
class QxCLAF_Knob2_flat : public QxCLAF_Base
{
public:
    QxCLAF_Knob2_flat() = default;
    ~QxCLAF_Knob2_flat() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** The ring's angles, in units of pi. */
    static constexpr float ringStartPi = 1.25f, ringEndPi = 2.75f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Knob2_flat)
};
