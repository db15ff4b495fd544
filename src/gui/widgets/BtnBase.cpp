/*
 * Runs a press either as a momentary switch, which bypasses TextButton's mouse handling and drives
 * the toggle state itself, or as ordinary button input. Under modulation both text colours are set
 * alike, so the toggle state cannot show through.
 */
#include "BtnBase.h"

#include <cmath>

BtnBase::BtnBase() = default;

BtnBase::~BtnBase() = default;

void BtnBase::mouseDown (const juce::MouseEvent& e)
{
    if (! momentary)
    {
        juce::TextButton::mouseDown (e);
        return;
    }
    if (isEnabled())
        setToggleState (! getToggleState(), juce::sendNotificationSync);
}

void BtnBase::mouseUp (const juce::MouseEvent& e)
{
    if (! momentary)
    {
        juce::TextButton::mouseUp (e);
        return;
    }
    if (getToggleState())
        setToggleState (false, juce::sendNotificationSync);
    setState (juce::Button::buttonNormal);
    repaint();
}

void BtnBase::setModVal (float offset)
{
    // Off with an offset of 0.6 shows as on; on with -0.5 gives exactly 0.5 and shows as off.
    const float x = juce::jlimit (0.0f, 1.0f, (getToggleState() ? 1.0f : 0.0f) + (std::isfinite (offset) ? offset : 0.0f));
    const auto colour = x > 0.5f ? onTextColour : offTextColour;
    setColour (juce::TextButton::textColourOnId, colour);
    setColour (juce::TextButton::textColourOffId, colour);
}

void BtnBase::restoreTextColours()
{
    setColour (juce::TextButton::textColourOnId, onTextColour);
    setColour (juce::TextButton::textColourOffId, offTextColour);
}
