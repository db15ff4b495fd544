#pragma once

#include "ModeSelectorBase.h"

/** The drive character of the overdrive/distortion unit: "OD", "Dist", "Satu" in a row. */
class OdModeButton final : public ModeSelectorBase
{
public:
    OdModeButton() : ModeSelectorBase ({ "OD", "Dist", "Satu" }, Look::text, 11.0f, Layout::rowThirds) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OdModeButton)
};
