#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "QxLafProps.h"

/** Pieces that the button and bar looks share: plates with chosen rounded corners, the corner
    flags of connected edges, guarded readers of the size properties and exact colour scaling.
    Message thread only; nothing here keeps state. */
namespace qx::buttonlook
{
/** True when the component has a width and a height to draw into. */
bool hasArea (const juce::Component& c) noexcept;

/** True for the button that stands for no choice (text "----"). */
bool isNoChoice (const juce::Button& b);

/** Rounds a corner only where neither of its two edges joins a neighbour. */
qx::props::Corners cornersOfConnectedEdges (const juce::Button& b) noexcept;

/** A rectangle with the named corners rounded by cornerSize along both axes (0: a plain
    rectangle). Empty for an area that is empty or not finite; a negative or non-finite corner
    size draws square corners. */
juce::Path plate (juce::Rectangle<float> area, float cornerSize, qx::props::Corners corners);

/** The rectangle (0, 0, w, h) shrunk by inset on every side, its sizes held at 0. */
juce::Rectangle<float> insetBounds (const juce::Component& c, float inset) noexcept;

/** "cnr": a corner size in pixels, never below 0. */
float cornerSize (const juce::Component& c, float fallback);

/** "fnth": a text size in points. Sizes up to 0 draw nothing (drawTxt); a size above
    maxTextSize is held there, so that a stray property cannot blow glyphs up to infinity. */
float textSize (const juce::Component& c, float fallback);
inline constexpr float maxTextSize = 1000.0f;

/** "scale": an icon's factor about its target's centre, held to 0..maxIconScale (0 shrinks the
    icon to nothing, a negative factor would mirror it). */
float iconScale (const juce::Component& c, float fallback);
inline constexpr float maxIconScale = 100.0f;

/** Red, green and blue each multiplied by numerator / denominator and truncated, alpha kept: the
    integer part of c / (1 + a) that the framework's darker (a) means, computed exactly. */
juce::Colour scaledRgb (juce::Colour colour, int numerator, int denominator) noexcept;

/** Each of red, green and blue moved the given part of the way to white and truncated, alpha
    kept: the integer part of 255 - (255 - c) * (1 - numerator / denominator). */
juce::Colour towardsWhite (juce::Colour colour, int numerator, int denominator) noexcept;

/** A 1-pixel line along the outline of a path: mitred joints, flat ends. */
inline juce::PathStrokeType hairline (float thickness = 1.0f)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace qx::buttonlook
