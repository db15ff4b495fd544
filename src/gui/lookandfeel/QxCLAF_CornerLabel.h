#pragma once

#include "QxCLAF_Base.h"

/** The resize grip at the tooltip bar's right end: six dots in the lower-right half of their box,
    pointing at the window's corner, fitted into the label below its top 21 %, in the label's text
    colour. No background.
    Shared instance: juce::SharedResourcePointer<QxCLAF_CornerLabel>. */
class QxCLAF_CornerLabel : public QxCLAF_Base
{
public:
    QxCLAF_CornerLabel() = default;
    ~QxCLAF_CornerLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_CornerLabel)
};
