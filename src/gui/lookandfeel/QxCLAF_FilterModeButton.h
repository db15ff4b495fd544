#pragma once

#include <map>

#include "QxCLAF_Base.h"

/** Filter-type and equaliser-band-type buttons: the exact button text ("LP", "BP", "HP", "NOTCH",
    "LO", "BELL", "HI") picks a response-curve icon; another text draws only the background.
    The whole button filled in the button colour; when enabled, a frame with corner 1 filled in
    the on colour when toggled on and outlined 1 wide in the on colour when highlighted. The icon,
    inset by int(0.2 h), stroked (h - 1) x 0.08 wide (1 to 4) in the text-on colour when on, else
    the text-off colour, brightened by 0.7 while the mouse is over the button. A disabled button
    shows no icon. Shared instance: juce::SharedResourcePointer<QxCLAF_FilterModeButton>. */
class QxCLAF_FilterModeButton : public QxCLAF_Base
{
public:
    QxCLAF_FilterModeButton();
    ~QxCLAF_FilterModeButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The stroke thickness of the icons of a button h high: (h - 1) x 0.08, held to 1..4. */
    static float iconThickness (float height) noexcept;

    /** The icon of a button text in its 100 x 100 frame (polylines with corners rounded, radius
        16); empty for a text that names no icon. */
    static juce::Path createIcon (const juce::String& text);

private:
    std::map<juce::String, juce::Path> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_FilterModeButton)
};
