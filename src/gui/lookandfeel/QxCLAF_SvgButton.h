#pragma once

#include "QxCLAF_Base.h"

/** Title-bar buttons without a plate: the icon that "svgname" names ("power", "power2",
    "minimize", "menu", "<", ">", "mod", "show", "sync", "rev", "lock", "del"; anything else draws
    none), fitted into the button less 1 % of its height on every side and scaled about the
    centre by "scale" (1.0, any value), in the on text colour while toggled on and enabled. Under
    the mouse a 1-pixel frame in 0xffaaaaaa rounds the button. A disabled button still shows its
    icon, in the off colour. Everything is drawn with the background; drawButtonText draws
    nothing. Shared instance: juce::SharedResourcePointer<QxCLAF_SvgButton>. */
class QxCLAF_SvgButton : public QxCLAF_Base
{
public:
    QxCLAF_SvgButton() = default;
    ~QxCLAF_SvgButton() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxCLAF_SvgButton)
};
