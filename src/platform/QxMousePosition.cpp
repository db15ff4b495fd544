/*
 * Answers pointer queries from one process-wide optional position when it is set, and from JUCE's
 * main mouse source otherwise.
 */
#include "QxMousePosition.h"

namespace
{
std::optional<juce::Point<float>>& injected()
{
    static std::optional<juce::Point<float>> position;
    return position;
}
} // namespace

namespace qx::mouse
{
juce::Point<float> screenPosition()
{
    if (const auto& p = injected())
        return *p;
    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
}

ScopedScreenPosition::ScopedScreenPosition (juce::Point<float> position) : previous (injected())
{
    injected() = position;
}

// Putting back the saved value, not clearing it, lets scopes nest as long as they end in reverse
// order.
ScopedScreenPosition::~ScopedScreenPosition() { injected() = previous; }

void ScopedScreenPosition::moveTo (juce::Point<float> position) { injected() = position; }
} // namespace qx::mouse
