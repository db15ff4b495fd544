/*
 * Records whether a click was modified, then passes it on to the base button.
 */
#include "RndButton.h"

#include "QxMouseHelpers.h"

RndButton::RndButton() = default;

RndButton::~RndButton() = default;

void RndButton::clicked (const juce::ModifierKeys& modifiers)
{
    modifiedClick = qx::mouse::isPopupClick (modifiers) ? 1 : 0;
    AniButton::clicked (modifiers);
}
