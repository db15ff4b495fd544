#pragma once

#include <array>

#include "QxCLAF_Base.h"

/** A step of the step sequencer's multi-slider (a vertical bar slider): a faint tint over the
    whole slider and the step's envelope shape ("shape" 0 to 6, outside held to it), anchored at
    the left edge and (0.5 + 0.5 x "gate") of the width wide ("gate" held to 0..1), outlined at the step's level and
    filled over "output" of its height from its baseline. Unipolar the shape stands on the bottom;
    bipolar ("biflag" 1) it grows up from the centre line above 0.5 and hangs mirrored from it
    below; exactly 0.5 draws a hairline on the centre line. All in the thumb colour, its red,
    green and blue x 1/3.5 when disabled. A value or position that is not finite draws as the
    range minimum. Shared instance: juce::SharedResourcePointer<QxCLAF_MSlider>. */
class QxCLAF_MSlider : public QxCLAF_Base
{
public:
    QxCLAF_MSlider();
    ~QxCLAF_MSlider() override = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    static constexpr int numShapes = 7;

    /** Step shape 0..6 (held to it) as a closed outline in a box 100 wide and 1000 high whose
        bottom (y = 1000) is the baseline and top the step's full level: 0 flat, 1 to 3 falling
        (straight, steep first, gentle first), 4 to 6 rising (straight, gentle first, steep first). */
    static juce::Path createStepShape (int shape);

private:
    std::array<juce::Path, numShapes> shapes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_MSlider)
};
