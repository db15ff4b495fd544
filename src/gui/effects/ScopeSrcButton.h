#pragma once

#include "TwoWayModeButton.h"

/** The scope's source selector: "L" (0, the first channel) and "R" (1, the second) side by side,
    drawn as mode buttons, over the hidden index slider bound to "b" (see TwoWayModeButton).
    Message thread only. */
class ScopeSrcButton : public TwoWayModeButton
{
public:
    ScopeSrcButton();
    ~ScopeSrcButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeSrcButton)
};
