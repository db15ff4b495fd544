#pragma once

#include "ModeSelectorBase.h"

/** The rectifier of the pulse modulator: "---" (none), "Half Rect", "Full Rect" in a row. */
class PlsModeButton final : public ModeSelectorBase
{
public:
    PlsModeButton() : ModeSelectorBase ({ "---", "Half Rect", "Full Rect" }, Look::text, 10.5f, Layout::rowThirds) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlsModeButton)
};
