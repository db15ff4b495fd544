#pragma once

#include "ModeSelectorBase.h"

/** The response of the ladder filter: icon buttons "LP", "BP", "HP", 21 pixels wide at any
    width. */
class LadderModeButton final : public ModeSelectorBase
{
public:
    LadderModeButton() : ModeSelectorBase ({ "LP", "BP", "HP" }, Look::filterIcon, 0.0f, Layout::rowFixed21) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LadderModeButton)
};
