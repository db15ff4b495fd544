#pragma once

#include "QxCLAF_Base.h"
#include "modulation/QxStepWaveData.h"

/** A wave-choice button showing one wave shape: the button text is the index of the
    QxStepWaveData shape (0..39; text that is not a number reads as 0, an index outside the list
    draws no shape). A frame with corner 1 outlined in the on colour while the mouse is over it,
    filled in the on colour when toggled on or held down; the shape stroked 1 wide in the text-on
    colour when lit, else the text-off colour. A disabled or zero-sized button draws nothing.
    Shared instance: juce::SharedResourcePointer<QxCLAF_TpWavBtn>. */
class QxCLAF_TpWavBtn : public QxCLAF_Base
{
public:
    QxCLAF_TpWavBtn() = default;
    ~QxCLAF_TpWavBtn() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::SharedResourcePointer<QxStepWaveData> waves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_TpWavBtn)
};
