/*
 * Turns a loop position into a cell of the 4 x 4 grid, by arithmetic for the row, column and snake
 * orders and by table lookup for the spirals. Input and result are both clamped, and no call
 * changes any state.
 */
#include "GateSeqDirShapeHelper.h"

#include <juce_core/juce_core.h>

const std::array<std::array<int, GateSeqDirShapeHelper::numSteps>, GateSeqDirShapeHelper::numSpirals> GateSeqDirShapeHelper::spirals { {
    { 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9 },  // clockwise from the top left
    { 3, 2, 1, 0, 4, 8, 12, 13, 14, 15, 11, 7, 6, 5, 9, 10 },  // anticlockwise from the top right
    { 0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1, 5, 9, 10, 6 },  // anticlockwise from the top left
    { 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 1, 2, 6, 10, 9, 5 },  // clockwise from the top right
} };

const std::array<int, GateSeqDirShapeHelper::numSteps>& GateSeqDirShapeHelper::spiral (int m) noexcept
{
    // An index outside 0..3 takes the nearest spiral, so the reference is bound to a real table
    // row.
    return spirals[(size_t) juce::jlimit (0, numSpirals - 1, m)];
}

int GateSeqDirShapeHelper::gridStep (int playOrder, int position) noexcept
{
    position = juce::jlimit (0, numSteps - 1, position);
    const int q = position / 4, r = position % 4;
    int step = position;
    switch (playOrder)
    {
        case 2: step = 4 * q + 3 - r; break;
        case 3: step = 4 * r + q; break;
        case 4: step = 4 * r + 3 - q; break;
        case 5:
        case 6:
        {
            // u is the place within a pair of rows, and its second half runs backwards. At
            // position 5, order 5 gives 11 - 5 = 6; order 6 first mirrors u to 6 and gives 5.
            int u = position % 8;
            const int base = 8 * (position / 8);
            if (playOrder == 6)
                u = 4 * (u / 4) + 3 - (u % 4);
            step = base + (u < 4 ? u : 11 - u);
            break;
        }
        case 7:
        case 8:
        case 9:
        case 10: step = spirals[(size_t) (playOrder - 7)][(size_t) position]; break;
        default: break;
    }
    return juce::jlimit (0, numSteps - 1, step);
}
