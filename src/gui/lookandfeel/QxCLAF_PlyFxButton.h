#pragma once

#include "QxCLAF_Base.h"
#include "gui/widgets/QxGateDirData.h"
#include "gui/widgets/QxTdWaveData.h"
#include "modulation/QxStepWaveData.h"

/** A preview button of the shape selector's grid: a rectangle in the on colour when lit (toggled
    on or held down), else the button colour, and the shape of family "typ" (0 wave shapes,
    1 curves, 2 direction icons; another value draws no shape) and index "wave", inset above and
    below and stroked at the family's thickness in the text-on colour when lit, else the
    text-off colour (see qx::shapes::choiceForButton). No text.
    Shared instance: juce::SharedResourcePointer<QxCLAF_PlyFxButton>. */
class QxCLAF_PlyFxButton : public QxCLAF_Base
{
public:
    QxCLAF_PlyFxButton() = default;
    ~QxCLAF_PlyFxButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // Held for the look's life, in this order.
    juce::SharedResourcePointer<QxStepWaveData> waves;
    juce::SharedResourcePointer<QxTdWaveData> curves;
    juce::SharedResourcePointer<QxGateDirData> dirs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PlyFxButton)
};
