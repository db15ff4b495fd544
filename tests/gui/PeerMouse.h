#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qxtest
{
/** Mouse events through a window's peer, as the user makes them (needs a display). */
class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& window) : top (window) { peer = window.getPeer(); }

    ~PeerMouse() { juce::ModifierKeys::currentModifiers = {}; }

    void at (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        time += 20;
        // The native layer keeps the keyboard modifiers up to date before it hands on an event.
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    /** Moves in steps from one point to another with the given buttons held. */
    void glide (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods, int steps = 8)
    {
        for (int i = 1; i <= steps; ++i)
            at (from + (to - from) * ((float) i / (float) steps), mods);
    }

    juce::Point<float> centreOf (juce::Component& c) { return top.getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat()); }

    juce::Component& top;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace qxtest
