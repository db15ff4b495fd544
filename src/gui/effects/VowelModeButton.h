#pragma once

#include "ModeSelectorBase.h"

/** The vowel set of the formant filter: "Men", "Women", "Children" in a row. */
class VowelModeButton final : public ModeSelectorBase
{
public:
    VowelModeButton() : ModeSelectorBase ({ "Men", "Women", "Children" }, Look::text, 11.0f, Layout::rowThirds) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VowelModeButton)
};
