#pragma once

#include "QxCLAF_Base.h"

/** The tooltip bar's information icon in place of text: fitted into the label less one pixel on
    every side and filled in the label's text colour at alpha 0xe6, whatever that colour's own
    alpha. No background. Shared instance: juce::SharedResourcePointer<QxCLAF_InfoSvgLabel>. */
class QxCLAF_InfoSvgLabel : public QxCLAF_Base
{
public:
    QxCLAF_InfoSvgLabel() = default;
    ~QxCLAF_InfoSvgLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_InfoSvgLabel)
};
