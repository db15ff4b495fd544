/*
 * Works on the centre of the proposed rectangle: checkBounds clamps and snaps each axis by itself,
 * then rebuilds the rectangle round the new centre at its proposed size. The limit, cell lists and
 * flags are only read here, so they must be current before the call.
 */
#include "MyConstrainer.h"

int MyConstrainer::snapToCells (int v, const juce::RectangleList<int>& cells, bool alongX) noexcept
{
    if (cells.isEmpty())
        return v;
    for (const auto& cell : cells)
    {
        const int start = alongX ? cell.getX() : cell.getY();
        const int size = alongX ? cell.getWidth() : cell.getHeight();
        // With 13 px cells starting at 10, the first middle is 16: v = 16 gives 10 and v = 17
        // gives 23.
        if (start + size / 2 >= v)
            return start;
    }
    const auto& last = cells.getRectangle (cells.getNumRectangles() - 1);
    return alongX ? last.getRight() : last.getBottom();
}

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>&,
                                 bool, bool, bool, bool)
{
    const int w = bounds.getWidth(), h = bounds.getHeight();
    if (w <= 0 || h <= 0)
        return;

    int cx = bounds.getX() + w / 2;
    int cy = bounds.getY() + h / 2;
    // jmax keeps the range valid for jlimit, which needs its lower end not above its upper end.
    const int yLow = limit.getY(), yHigh = juce::jmax (limit.getY(), limit.getBottom());
    auto clampY = [&] (int y) { return juce::jlimit (yLow, yHigh, y); };

    if (isHandle || xLock)
        cx = previousBounds.getX() + previousBounds.getWidth() / 2;

    if (isHandle)
    {
        cy = clampY (cy);
    }
    else
    {
        cy = clampY (snapToCells (clampY (cy), rowCells, false));
        if (! xLock)
        {
            const int xLow = limit.getX(), xHigh = juce::jmax (limit.getRight() - w, limit.getX());
            // Clamped again after the snap: a neighbour off the column lines must not be passed.
            cx = juce::jlimit (xLow, xHigh, snapToCells (juce::jlimit (xLow, xHigh, cx), columnCells, true));
        }
    }
    bounds = { cx - w / 2, cy - h / 2, w, h };
}
