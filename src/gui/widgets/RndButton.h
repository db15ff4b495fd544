#pragma once

#include "AniButton.h"

/** An animated button that remembers whether its last click was a modified one (right button or
    ctrl held). The field is set before the click handler runs, so the handler reads the click it
    is handling. Message thread only. */
class RndButton : public AniButton
{
public:
    RndButton();
    ~RndButton() override;

    /** 1 if the last click was made with the right button or ctrl held, else 0. */
    int modifiedClick = 0;

protected:
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndButton)
};
