#pragma once

#include "QxCLAF_Base.h"

/** The menu bar's buttons: a box inset by half a pixel with corners of 4, square where an edge
    joins a neighbour, in the off colour (the on colour while toggled on, darkened when disabled),
    darkened and outlined in the on colour under the mouse, else outlined 0.5 wide in 0xff101010.
    On it an icon for the texts "<", ">", "Menu", "Undo" and "Redo", or the text itself in
    "Regular" at 12 points, squeezed down to 0.3 of its width before it is cut. Icon and text are
    drawn in the on text colour while held down or toggled on, else the off text colour (darkened
    when disabled); a toggled-on button uses "svgoncolor" (0xff616263) instead.
    Darkening multiplies red, green and blue by a factor and truncates, alpha kept.
    Shared instance: juce::SharedResourcePointer<QxCLAF_PresetButton>. */
class QxCLAF_PresetButton : public QxCLAF_Base
{
public:
    QxCLAF_PresetButton() = default;
    ~QxCLAF_PresetButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_PresetButton)
};
