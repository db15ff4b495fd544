#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged curve point or curve handle of the shape editor inside its limits and on the
    snap grid. The canvas sets the limit rectangle and the two snap lists before every drag step
    and hands the constrainer to the framework, which calls checkBounds with the proposed bounds.

    - A handle keeps its centre x and has its centre y clamped into the limit's band (no snap).
    - The first point (x lock) keeps its centre x; its centre y is clamped, snapped to the row
      cells and clamped again.
    - Any other point has its centre x clamped to limit x .. max(limit right - width, limit x),
      snapped to the column cells and clamped again (so it never passes a neighbour), and its
      centre y clamped, snapped to the row cells and clamped again.
    Proposed bounds of zero width or height are left as they are. Message thread only. */
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    MyConstrainer() = default;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    /** Snaps v to a list of cells along x (columns) or y (rows): the start of the first cell, in
        list order, whose middle (start + size / 2, integers) is at or beyond v; past every middle
        the end of the last cell; an empty list gives v. */
    static int snapToCells (int v, const juce::RectangleList<int>& cells, bool alongX) noexcept;

    /** The rectangle the dragged centre is kept in (set by the canvas before every drag step). */
    juce::Rectangle<int> limit;
    juce::RectangleList<int> columnCells, rowCells;
    bool xLock = false;
    bool isHandle = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyConstrainer)
};
