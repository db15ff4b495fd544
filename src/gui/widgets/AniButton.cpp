#include "AniButton.h"

#include "gui/lookandfeel/QxLafProps.h"

AniButton::AniButton()
{
    getProperties().set (qx::props::fade, 0.0);
}

AniButton::~AniButton()
{
    stopTimer();
}

void AniButton::startFade (int newDirection)
{
    if (! isEnabled()) // false as well when an ancestor is disabled
    {
        resetHover();
        return;
    }
    direction = newDirection;
    progress = 0.0f;
    startTimerHz ((int) colorTheme->layout23);
}

void AniButton::resetHover()
{
    stopTimer();
    getProperties().set (qx::props::fade, 0.0);
    setColour (juce::TextButton::buttonOnColourId, onColour);
    setColour (juce::TextButton::buttonColourId, offColour);
}

// The framework's own enter and exit handling (its hover state) is left out on purpose: the
// fade is the hover look.
void AniButton::mouseEnter (const juce::MouseEvent&)
{
    startFade (0);
}

void AniButton::mouseExit (const juce::MouseEvent&)
{
    startFade (1);
}

void AniButton::timerCallback()
{
    if (progress >= 1.0f)
    {
        stopTimer();
        if (direction == 1)
            setState (juce::Button::buttonNormal); // clears a hover or pressed look left behind
        return;
    }
    progress += 0.1f;
    const float t = juce::jlimit (0.0f, fullHover, progress);
    applyHover (direction == 0 ? t : 1.0f - t);
}

void AniButton::applyHover (float amount)
{
    getProperties().set (qx::props::fade, (double) amount);
    setColour (juce::TextButton::buttonOnColourId, onColour.brighter (amount * onBrightening));
    setColour (juce::TextButton::buttonColourId, offColour.brighter (amount * offBrightening));
}
