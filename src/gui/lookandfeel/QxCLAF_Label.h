#pragma once

#include "QxCLAF_Base.h"

/** A plain label drawn with drawTxt: typeface "fontface" ("Medium"), text size "fnth" (14), the
    whole bounds, the label's justification, never squeezed (an over-long line ends in an
    ellipsis); in the label's text colour at full alpha, or alpha 0.38 when it or an ancestor is
    disabled. No background or outline; an empty text draws nothing; a label being edited shows
    its editor. Shared instance: juce::SharedResourcePointer<QxCLAF_Label>. */
class QxCLAF_Label : public QxCLAF_Base
{
public:
    QxCLAF_Label() = default;
    ~QxCLAF_Label() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The text colour of a label as these looks draw it: its text colour at alpha 1.0 when the
        label and every ancestor are enabled, else 0.38. */
    static juce::Colour textColourFor (const juce::Label& label);

    /** Draws text as QxCLAF_Label does, with the label's properties, colour and justification. */
    static void drawLabelText (juce::Graphics& g, const juce::Label& label, const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_Label)
};
