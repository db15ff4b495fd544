#pragma once

#include "ModeSelectorBase.h"

/** A two-way choice drawn as two text buttons side by side ("Pre" / "Post", "L" / "R"), over a
    hidden index slider bound to a unit's property (range 0 to 1, step 1); any change of the
    property relights the buttons through an asynchronous update (see ModeSelectorBase). The
    buttons carry no tooltip. Message thread only. */
class TwoWayModeButton : public ModeSelectorBase
{
public:
    TwoWayModeButton (const juce::String& first, const juce::String& second)
        : ModeSelectorBase ({ first, second }, Look::text, fontHeight, Layout::rowHalves)
    {
        for (auto& b : buttons)
            b->setTooltip ({});
    }

    static constexpr float fontHeight = 11.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoWayModeButton)
};

/** Where the modverb applies its modulation: "Pre" (0) or "Post" (1), the unit's "m". */
class MverbPosButton final : public TwoWayModeButton
{
public:
    MverbPosButton() : TwoWayModeButton ("Pre", "Post") {}
};

/** Where the tremverb's tremolo runs: "Pre" (0, before the reverb) or "Post" (1, after it), the
    unit's "m". */
class TverbPosButton final : public TwoWayModeButton
{
public:
    TverbPosButton() : TwoWayModeButton ("Pre", "Post") {}
};
