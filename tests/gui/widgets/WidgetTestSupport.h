#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers of the widget tests: mouse events made up for a component, as the framework would
// deliver them.
namespace qxtest
{
/** A mouse event on c at a local position (its centre by default) with the given modifiers. */
inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::ModifierKeys mods = {}, juce::Point<float> at = { -1.0f, -1.0f })
{
    const auto p = at.x < 0.0f ? c.getLocalBounds().getCentre().toFloat() : at;
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p,
                             now, 1, false);
}
} // namespace qxtest
