#pragma once

#include "QxCLAF_Base.h"

/** The stage-count buttons: a plate inset by half a pixel with corners of 2.0, square where an
    edge joins a neighbour (setConnectedEdges), in the on colour while toggled on or held down, and
    the text in "fontface" ("Medium") at "fnth" (12). A disabled button shows its off plate and no
    text. Shared instance: juce::SharedResourcePointer<QxCLAF_StgButton>. */
class QxCLAF_StgButton : public QxCLAF_Base
{
public:
    QxCLAF_StgButton() = default;
    ~QxCLAF_StgButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_StgButton)
};
