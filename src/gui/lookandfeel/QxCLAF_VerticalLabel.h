#pragma once

#include "QxCLAF_Base.h"

/** A label whose text is turned a quarter anticlockwise, reading upwards: typeface "fontface"
    ("SemiBold") at a height of "fontsize" (0.6) times the label's width, laid out on one line in
    a box ten widths long centred on the label (squeezed to no less than 1 % of its natural width
    when longer), with the label's justification; in the label's text colour at full alpha, or
    alpha 0.38 when disabled. Shared instance: juce::SharedResourcePointer<QxCLAF_VerticalLabel>. */
class QxCLAF_VerticalLabel : public QxCLAF_Base
{
public:
    QxCLAF_VerticalLabel() = default;
    ~QxCLAF_VerticalLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The font of a vertical label: its typeface at a height of "fontsize" x width. */
    static juce::Font fontFor (const juce::Label& label);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_VerticalLabel)
};
