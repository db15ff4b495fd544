#pragma once

#include "QxCLAF_Base.h"

/** A segmented bar: "numlines" (20) cells across the width, each drawing its right half, lit
    (0xffeeeeee) up to the slider's value (range 0 to 1) or, when "bi" is non-zero, from the
    centre towards it; unlit cells 0xff404040, every cell 0xff303030 when disabled. No
    background, outline or text. Shared instance: juce::SharedResourcePointer<QxCLAF_Numbox3>. */
class QxCLAF_Numbox3 : public QxCLAF_Base
{
public:
    QxCLAF_Numbox3() = default;
    ~QxCLAF_Numbox3() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** Whether cell i of n is lit at value v (0..1). */
    static bool isCellLit (int i, int n, double v, bool bipolar) noexcept;

    /** More cells than this are not drawn apart (they would be far below a pixel each). */
    static constexpr int maxCells = 4096;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Numbox3)
};
