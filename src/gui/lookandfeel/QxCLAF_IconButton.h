#pragma once

#include "QxCLAF_Base.h"

/** Option buttons whose text names an icon ("Sync", "Phi", "sc", "Cross", "Diam" ...): a plate
    inset by "rdf" (0) with corner size "cnr" (1.0) on the corners "cnrflg" names ("0000"), in the
    on colour and outlined in the off colour while toggled on; over it the icon, fitted into the
    button less 12 % of its height at the top and bottom and shrunk about its centre by "scale"
    when below 1. A "----" button never shows its on state, and it and any other unknown text draw
    no icon; a disabled button shows its plate only.
    Shared instance: juce::SharedResourcePointer<QxCLAF_IconButton>. */
class QxCLAF_IconButton : public QxCLAF_Base
{
public:
    QxCLAF_IconButton() = default;
    ~QxCLAF_IconButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_IconButton)
};
