#pragma once

#include <juce_graphics/juce_graphics.h>

#include "icons/QxIconData.h"

#include <cstddef>

/** The icon store: every pictogram of the interface as a constant outline in juce::Path's stream
    format (the arrays of icons/QxIconData.h, written from the .qxi sources beside it by qxiconc).

    An icon carries no colour, size or place of its own. A look parses it afresh on every paint,
    fits it into a target rectangle keeping its proportions and centred, and fills it (or, for
    svgRight, strokes it) in the colour the widget's state selects:

        qx::icons::drawIcon (g, qx::icons::svgTick, area.reduced (4.0f), colour);

    or, where the look needs the path itself (a stroke, an extra scale, a turn):

        auto p = qx::icons::loadIcon (qx::icons::svgRight);
        qx::icons::fitInto (p, area.reduced (8.0f));
        g.strokePath (p, juce::PathStrokeType (1.0f));

    Message thread only (as all painting); nothing here keeps state. */
namespace qx::icons
{
/** One name of the catalogue with its outline and the box it was drawn in (design units). Second
    names (svgPPong, svgPlus) point at the bytes of the artwork they share. */
struct IconEntry
{
    const char* name;
    const unsigned char* data;
    std::size_t size;
    float boxWidth;
    float boxHeight;
};

/** Every name of the catalogue, in catalogue order. */
extern const IconEntry catalogueEntries[catalogueSize];

/** The entry named exactly (case-sensitive) by name; nullptr for an unknown or empty name. */
const IconEntry* findIcon (juce::StringRef name) noexcept;

/** A fresh path parsed from icon bytes (non-zero winding, design units); empty for no bytes. */
juce::Path loadIcon (const unsigned char* data, std::size_t size);

template <std::size_t N>
juce::Path loadIcon (const unsigned char (&data)[N])
{
    return loadIcon (data, N);
}

/** A fresh path of the icon named by name; empty for an unknown or empty name. */
juce::Path loadIcon (juce::StringRef name);

/** The transform that scales the path's box (control points included) to fit target, keeping its
    proportions, and centres it both ways. The identity when the target or the box has no width or
    height, or the target is not finite. */
juce::AffineTransform fitTransform (const juce::Path& path, juce::Rectangle<float> target) noexcept;

/** Applies fitTransform, then scales by scaleAboutCentre about the target's centre. */
void fitInto (juce::Path& path, juce::Rectangle<float> target, float scaleAboutCentre = 1.0f);

/** The quarter turn (x, y) -> (-y, x): 90 degrees clockwise on the screen. */
juce::Path quarterTurned (juce::Path path);

/** Left and right reversed, for a path after its quarter turn: x -> -x + (right - left), with left
    and right the horizontal extent of the path's box. Fitting recentres the result. */
juce::Path mirroredAfterQuarterTurn (juce::Path turned);

/** The eighth turn x' = 0.70710677 (x - y), y' = 0.70710677 (x + y): 45 degrees clockwise. */
juce::Path eighthTurned (juce::Path path);

/** Parses the icon, fits it into target (then scales it about the target's centre) and fills it
    in colour with the non-zero rule. Draws nothing for no bytes, an empty or non-finite target,
    or a non-finite scale (a zero-sized button shows no icon). */
void drawIcon (juce::Graphics& g, const unsigned char* data, std::size_t size, juce::Rectangle<float> target,
               juce::Colour colour, float scaleAboutCentre = 1.0f);

template <std::size_t N>
void drawIcon (juce::Graphics& g, const unsigned char (&data)[N], juce::Rectangle<float> target, juce::Colour colour,
               float scaleAboutCentre = 1.0f)
{
    drawIcon (g, data, N, target, colour, scaleAboutCentre);
}

/** The same for the icon named by name; an unknown or empty name draws nothing. */
void drawIcon (juce::Graphics& g, juce::StringRef name, juce::Rectangle<float> target, juce::Colour colour,
               float scaleAboutCentre = 1.0f);
} // namespace qx::icons
