#pragma once

#include <initializer_list>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

struct TimeData;

/** What the modulation-source panels share beyond their base class: the colour rules of the
    source panels, the rate texts of the source engines, the one test for "draw live values now"
    and the filling of a restored unit's missing settings. Message thread only. */
namespace qx::modkit
{
/** A source type's title colour darkened for its title bar: red, green and blue times 1/2.1,
    truncated; alpha kept. */
juce::Colour barColourOf (juce::Colour themeColour) noexcept;

/** A colour brightened by f: each of red, green and blue c becomes 255 - (255 - c) / (1 + f),
    truncated; alpha kept. */
juce::Colour brighten (juce::Colour colour, float f) noexcept;

/** The rate text of a source with a free rate up to topHz (19.99 for an LFO, 9.99 for a
    shaper): 0.01 + topHz x (300^v - 1) / 299 with two decimals and " Hz"; synced, the note
    value at int(v x 25.5) of the rate names. v is held to 0..1 (not finite: 0). */
juce::String rateText (double v, bool synced, const TimeData& names, double topHz);

/** The LFO's and the random source's rate text (up to 20 Hz). */
inline juce::String lfoRateText (double v, bool synced, const TimeData& names) { return rateText (v, synced, names, 19.99); }

/** The shaper's rate text (up to 10 Hz). */
inline juce::String shaperRateText (double v, bool synced, const TimeData& names) { return rateText (v, synced, names, 9.99); }

/** Whether a live display should draw now: it and every parent below the top level are visible
    (the host shows the editor's window), that window is not minimised (qx::isWindowShowing) and
    neither it nor a parent is disabled. Tests decide the first half with ScopedShowing. */
bool isShowingAndEnabled (const juce::Component& c);

/** Decides what the "on screen" half of isShowingAndEnabled answers while it lives (tests). */
class ScopedShowing
{
public:
    explicit ScopedShowing (bool showing);
    ~ScopedShowing();

private:
    std::optional<bool> previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedShowing)
};

/** A property a restored unit must have, with the value its engine plays while it lacks it. */
struct Fill
{
    const char* name;
    juce::var value;
};

/** Gives the unit's child every listed property it lacks, and "z" = 0, without undo: at the value
    of the other name the engine reads for the same setting when the child has that one ("f" for
    "f0", "b0" for "b"), else at the listed value. Properties present, whatever they hold, stay.
    Returns how many were added. */
int fillMissing (juce::ValueTree& unitTree, std::initializer_list<Fill> fills);
} // namespace qx::modkit

class MKnobPanel;

namespace qx::modkit
{
/** Writes a value with undo unless the property already holds exactly that number; the bound
    control follows. Returns whether it wrote. */
bool writeValue (juce::ValueTree& tree, juce::UndoManager& undoManager, const juce::Identifier& property, double value);

/** Puts a knob back to its default (its double-click value) and empties its three assign
    slots, with undo. */
void resetKnob (MKnobPanel& knob, juce::ValueTree& tree, juce::UndoManager& undoManager);

/** A stored wave number as the LFO engine plays it: truncated, held to 0..40, 0 playing 1
    (missing, not a number or not finite: 1). */
int waveToPlay (const juce::var& stored);
} // namespace qx::modkit

namespace qx::modkit
{
/** The outlines of the letters "X" and "Y" of a two-output source, each fitted into its box in the
    Medium weight at point height 16, centred on one line, squeezed to no less than 0.9. */
juce::Path outputLetters (juce::Rectangle<float> xBox, juce::Rectangle<float> yBox);

/** floor(v x 100) as a whole number, v held to 0..1 (not finite: the fallback). */
juce::String hundredText (double v, double fallback);

/** A monitor value to draw: held to lo..hi; nothing for a value that is not finite. */
std::optional<float> drawable (float value, float lo, float hi) noexcept;

/** A level trace that sweeps from left to right across a display, one point per refresh, and
    starts over at the left edge once the next step would pass 0.99 of the width. With a step of
    1/128 a sweep holds 127 points, with 1/256 254 points, so the work per point is bounded. */
class SweepTrace
{
public:
    explicit SweepTrace (float step) : step (step) {}

    /** The drawing area of a display w x h: left max(0.02 w, 1), top max(0.12 h, 1), the rest
        less those margins on both sides (at least 0). */
    void setDisplaySize (float w, float h) noexcept;

    /** The next point starts a new sweep at the left edge. */
    void restart() noexcept { x = 2.0f; }

    /** Adds the point for a level (0 at the bottom of the area, 1 at its top; held to that). */
    void addPoint (float level);

    /** The trace stroked 1.5 wide with mitered joints and butt ends. */
    juce::Path stroked() const;

    /** The same into a path given (its storage kept). */
    void stroked (juce::Path& outline) const;

    /** Whether the last point started a new sweep (the whole trace changed), and else the area
        in which the stroked trace changed with it: the new segment and the joint before it. */
    bool lastPointRestarted = true;
    juce::Rectangle<float> lastChange;

    juce::Rectangle<float> area;
    juce::Path trace;
    float x = 0.0f;
    const float step;
    int pointsInSweep = 0;
    juce::Point<float> lastPoint;
};
} // namespace qx::modkit
