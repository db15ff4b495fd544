#pragma once

#include "QxCLAF_Base.h"

/** The tooltip line: the label's text in "Regular" at 13 points in its text colour exactly as set
    (also when disabled), with its justification, on one line, never squeezed: a line that does
    not fit ends in an ellipsis. No background.
    Shared instance: juce::SharedResourcePointer<QxCLAF_TooltipLabel>. */
class QxCLAF_TooltipLabel : public QxCLAF_Base
{
public:
    QxCLAF_TooltipLabel() = default;
    ~QxCLAF_TooltipLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The label's own font, as the framework gives it. */
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_TooltipLabel)
};
