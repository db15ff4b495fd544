#pragma once

#include "QxCLAF_Base.h"

/** Text buttons whose plates join into bars: a plate with corner size "cnr" (1.0) that rounds
    only the corners "cnrflg" names ("0000": all square), in the on colour while the toggle is on,
    and the text centred in "Medium" at "fnth" (14). A "----" button never shows its on plate; a
    disabled one shows its off plate and no text. Every colour comes from the button's four
    text-button colour ids; the colour argument is not used.
    Shared instance: juce::SharedResourcePointer<QxCLAF_TxtButton>. */
class QxCLAF_TxtButton : public QxCLAF_Base
{
public:
    QxCLAF_TxtButton() = default;
    ~QxCLAF_TxtButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_TxtButton)
};
