/*
 * Passes the label on to QxCLAF_Label's static drawing, replacing nothing but an empty text.
 */
#include "QxCLAF_McrLabel.h"

#include "QxCLAF_Label.h"

void QxCLAF_McrLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (label.isBeingEdited())
        return;
    const auto text = label.getText();
    QxCLAF_Label::drawLabelText (g, label, text.isEmpty() ? juce::String ("----") : text);
}
