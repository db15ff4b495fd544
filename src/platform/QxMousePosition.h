#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the pointer is on the screen, for code that asks for it outside a mouse event (a menu
    placed at the pointer, a drop test against the pointer). Tests put the pointer where they need
    it without moving the real one. Message thread only. */
namespace qx::mouse
{
/** The pointer's screen position: the one a test set, else the main mouse source's. */
juce::Point<float> screenPosition();

/** Puts the pointer at a screen position for as long as it lives (tests only); the previous
    setting comes back afterwards. */
class ScopedScreenPosition
{
public:
    explicit ScopedScreenPosition (juce::Point<float> position);
    ~ScopedScreenPosition();

    /** Moves the pretended pointer. */
    void moveTo (juce::Point<float> position);

private:
    std::optional<juce::Point<float>> previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedScreenPosition)
};
} // namespace qx::mouse
