#pragma once

#include "ModeSelectorBase.h"

/** The clip curve of the clipper: four buttons "1" to "4" in a column. The clipper panel
    redraws its curve after every click and every relight. */
class ClipModeButton final : public ModeSelectorBase
{
public:
    ClipModeButton() : ModeSelectorBase ({ "1", "2", "3", "4" }, Look::text, 12.0f, Layout::column) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipModeButton)
};
