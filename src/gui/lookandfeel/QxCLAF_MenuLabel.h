#pragma once

#include "QxCLAF_Base.h"

/** The menu bar's label: a rounded background (corners 3) inset by one pixel in the label's
    background colour, and its text in Medium at 0.9 of the inner height, in the label's text
    colour and justification, squeezed down to half its width before it is cut.
    Shared instance: juce::SharedResourcePointer<QxCLAF_MenuLabel>. */
class QxCLAF_MenuLabel : public QxCLAF_Base
{
public:
    QxCLAF_MenuLabel() = default;
    ~QxCLAF_MenuLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_MenuLabel)
};
