#pragma once

#include <array>

/** The play orders of the gate sequencer's 4 x 4 grid (grid step = 4 x row + column, row 0 at
    the top): which grid step each loop position 0..15 plays. Orders 0 and 1 go row by row, 2 each
    row right to left, 3 and 4 column by column (left to right, right to left), 5 and 6 snake
    through each pair of rows (starting left, starting right), 7 to 10 are four spirals. Immutable
    tables: safe from any thread. */
class GateSeqDirShapeHelper
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numSpirals = 4;

    /** The grid step (0..15) of loop position 0..15 under play order 0..10; orders outside 0..10
        play positions as they are, and the result is always held to 0..15. */
    static int gridStep (int playOrder, int position) noexcept;

    /** Spiral m (0..3): the grid step of each position (play orders 7 + m). */
    static const std::array<int, numSteps>& spiral (int m) noexcept;

private:
    static const std::array<std::array<int, numSteps>, numSpirals> spirals;
};
