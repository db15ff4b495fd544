#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

/** The gate sequencer's play-direction choices: the four spiral step orders over its 4 x 4 grid
    (the same table the sequencer plays, GateSeqDirShapeHelper) and ten direction icons in a
    100 x 100 box (y grows downwards), one per order after the plain row order:

    - 0, 1: rows traced left to right with diagonal returns over three rows, arrow pointing
      right; 1 mirrored left to right;
    - 2, 3: columns traced top to bottom with diagonal returns, arrow pointing down; 3 mirrored;
    - 4, 5: a snake over four rows, arrow at the end of the last row; 5 mirrored;
    - 6 to 9: the inward spirals of step orders 0 to 3, drawn through the grid's cell centres
      (plain; mirrored; mirrored and turned a quarter anticlockwise; turned a quarter clockwise).

    Each icon is its centre line with an arrowhead at the end, widened to a stroke 4 units wide
    (3 for the spirals) whose outline is widened again 2 units, so that it shows as a hollow
    double line. Built once and shared (juce::SharedResourcePointer<QxGateDirData>). */
class QxGateDirData
{
public:
    QxGateDirData();

    static constexpr int numPaths = 10;
    static constexpr int numSteps = 16;
    static constexpr int numStepOrders = 4;

    /** Direction icon index (held to 0..9), widened as above. */
    const juce::Path& getPath (int index) const noexcept;

    /** Spiral step order m (held to 0..3): the grid step (0..15, row by row from the top left)
        of each of the 16 positions. */
    static const std::array<int, numSteps>& getStepOrder (int m) noexcept;

    /** The centre of grid step 0..15 in the icons' box. */
    static juce::Point<float> cellCentre (int step) noexcept;

    /** Icon index (0..9) as its open centre line: the polyline as the first sub-path, the
        arrowhead (two arms meeting at the line's end) as the second. */
    static juce::Path createDirectionLine (int index);

private:
    std::array<juce::Path, numPaths> paths;

    JUCE_DECLARE_NON_COPYABLE (QxGateDirData)
};
