#pragma once

#include "ModeSelectorBase.h"

/** The filter type of the biquad unit: seven icon buttons "LP", "BP", "HP", "NOTCH", "LO",
    "BELL", "HI" in a row of touching cells. Its panel shows its gain knob for the last three
    (through onRelight). */
class BiquadModeButton final : public ModeSelectorBase
{
public:
    BiquadModeButton() : ModeSelectorBase ({ "LP", "BP", "HP", "NOTCH", "LO", "BELL", "HI" }, Look::filterIcon, 0.0f, Layout::rowSevenths) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BiquadModeButton)
};
