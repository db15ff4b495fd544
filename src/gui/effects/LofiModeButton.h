#pragma once

#include "ModeSelectorBase.h"

/** The crusher mode of the lo-fi unit: three buttons "1" to "3" in a column. */
class LofiModeButton final : public ModeSelectorBase
{
public:
    LofiModeButton() : ModeSelectorBase ({ "1", "2", "3" }, Look::text, 12.0f, Layout::column) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiModeButton)
};
