#pragma once

#include <initializer_list>

#include <juce_gui_basics/juce_gui_basics.h>

class AniButton;

/** The row of switch and command buttons ("sync", "Bi", "Dice", "Open") and the knob row that
    the sequencer-style source panels share. Message thread only. */
namespace qx::modkit
{
/** Sets up a button of a source panel as a visible child of parent: font height 12, the theme's
    button corners (layout number 19), colours on/off theme 13/7 and text on/off theme 15/16 (the
    hover colours the same), drawn by the icon-button look with the given rounded corners
    ("cnrflg", four characters "0" or "1"). */
void initIconButton (AniButton& button, juce::Component& parent, juce::LookAndFeel& iconLook, const juce::String& text, bool togglesOnClick,
                     const juce::String& tooltip, const juce::String& corners);

/** Lays items out left to right from x in a row of width w: the first min(w, itemWidth) wide,
    each further one after a gap of min(remaining, gap) and min(remaining, itemWidth) wide; with
    lastTakesRest the last one takes whatever remains after its gap. No size is negative. */
void layoutRow (std::initializer_list<juce::Component*> items, int x, int y, int w, int h, int itemWidth, int gap, bool lastTakesRest);
} // namespace qx::modkit
