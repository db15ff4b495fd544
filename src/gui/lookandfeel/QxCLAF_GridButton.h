#pragma once

#include "QxCLAF_Base.h"

/** The step dots of the gate sequencer: the whole button filled in the button colour and a dot
    inset by 0.09 h (1 to 10), filled in the text-on colour when lit (toggled on or held down,
    and enabled), else the text-off colour. When enabled and highlighted the dot is outlined
    1 wide: black when lit, else the on colour brightened by 0.5. No text.
    Shared instance: juce::SharedResourcePointer<QxCLAF_GridButton>. */
class QxCLAF_GridButton : public QxCLAF_Base
{
public:
    QxCLAF_GridButton() = default;
    ~QxCLAF_GridButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The dot's inset from every edge of a button h high: 0.09 h, held to 1..10. */
    static float dotInset (float height) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_GridButton)
};
