#pragma once

#include "QxCLAF_Base.h"
#include "modulation/QxStepWaveData.h"

/** The two-way wave switch of effect panels: a sine (wave shape 0) on the left half and a
    triangle (wave shape 4) on the right, each stroked 1 wide; the one that the toggle state
    selects is bright (0xffeeeeee), the other dim (0xff404040). Off selects the sine. No frame and
    no text. Shared instance: juce::SharedResourcePointer<QxCLAF_WaveButton>. */
class QxCLAF_WaveButton : public QxCLAF_Base
{
public:
    QxCLAF_WaveButton() = default;
    ~QxCLAF_WaveButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr int firstShape = 0;  // the sine arch
    static constexpr int secondShape = 4; // the triangle

private:
    juce::SharedResourcePointer<QxStepWaveData> waves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_WaveButton)
};
