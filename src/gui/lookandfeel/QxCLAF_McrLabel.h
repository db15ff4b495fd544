#pragma once

#include "QxCLAF_Base.h"

/** The name label of a macro knob: drawn as QxCLAF_Label ("fontface" "Medium", "fnth" 14, alpha
    0.38 when disabled), except that an empty name shows "----".
    Shared instance: juce::SharedResourcePointer<QxCLAF_McrLabel>. */
class QxCLAF_McrLabel : public QxCLAF_Base
{
public:
    QxCLAF_McrLabel() = default;
    ~QxCLAF_McrLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_McrLabel)
};
