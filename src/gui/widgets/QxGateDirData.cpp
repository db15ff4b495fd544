/*
 * Turns lists of points in a 100 x 100 box into direction icons, all built once in the
 * constructor, so getPath only hands out stored paths. The zig-zags and snakes start from one base
 * list each, and mirroring or transposing that list gives the variants. The spirals instead take
 * their points from the step order table through cellCentre.
 */
#include "QxGateDirData.h"

#include <cmath>
#include <vector>

#include "gui/lookandfeel/QxShapeDrawing.h"
#include "modulation/GateSeqDirShapeHelper.h"

namespace
{
using Pt = juce::Point<float>;

// Grid lines of the icons: three rows or columns for the zig-zags, four for the snakes and the
// spirals (the sequencer's 4 x 4 grid).
constexpr float edgeLow = 12.0f, edgeHigh = 88.0f;
constexpr float threeLines[] = { 18.0f, 50.0f, 82.0f };
constexpr float fourLines[] = { 14.0f, 38.0f, 62.0f, 86.0f };

// The grid lines lie evenly about 50, so a mirrored icon lands on the same lines: 12 swaps with
// 88, and 14 with 86.
Pt mirrored (Pt p) noexcept { return { 100.0f - p.x, p.y }; }
Pt transposed (Pt p) noexcept { return { p.y, p.x }; }

std::vector<Pt> zigZagRows()
{
    std::vector<Pt> points;
    for (float y : threeLines)
    {
        // Only the row's two ends are stored; the diagonal return is the segment from one row's
        // end, such as (88, 18), to the next row's start, (12, 50).
        points.push_back ({ edgeLow, y });
        points.push_back ({ edgeHigh, y });
    }
    return points;
}

std::vector<Pt> snakeRows()
{
    std::vector<Pt> points;
    for (int row = 0; row < 4; ++row)
    {
        const float y = fourLines[row];
        const bool rightwards = (row % 2) == 0;
        // Alternating the start side makes the joins vertical: row 0 ends at x = 88 and row 1
        // starts there. Row 3 runs leftwards and ends at (12, 86).
        points.push_back ({ rightwards ? edgeLow : edgeHigh, y });
        points.push_back ({ rightwards ? edgeHigh : edgeLow, y });
    }
    return points;
}

std::vector<Pt> spiralPoints (int m)
{
    std::vector<Pt> points;
    for (int step : QxGateDirData::getStepOrder (m))
        points.push_back (QxGateDirData::cellCentre (step));
    return points;
}

std::vector<Pt> map (std::vector<Pt> points, Pt (*f) (Pt) noexcept)
{
    for (auto& p : points)
        p = f (p);
    return points;
}

/** The polyline and, as a second sub-path, an arrowhead whose arms (armLength long, 35 degrees
    off the line) meet at the last point. */
juce::Path lineWithArrow (const std::vector<Pt>& points, float armLength)
{
    juce::Path path;
    if (points.size() < 2)
        return path;
    path.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    const Pt tip = points.back();
    const Pt back = points[points.size() - 2] - tip;
    const float length = back.getDistanceFromOrigin();
    // Two equal last points give no direction to divide by, so the line is returned without an
    // arrowhead.
    if (! (length > 0.0f))
        return path;
    const Pt unit = back / length;
    const float angle = juce::degreesToRadians (35.0f);
    const auto arm = [&] (float a) {
        const float c = std::cos (a), s = std::sin (a);
        // Rotates the unit vector that points back from the tip. For a line ending rightwards at
        // (88, 82) it is (-1, 0), and the 12 unit arms end near (78.2, 75.1) and (78.2, 88.9).
        return tip + Pt (unit.x * c - unit.y * s, unit.x * s + unit.y * c) * armLength;
    };
    path.startNewSubPath (arm (angle));
    path.lineTo (tip);
    path.lineTo (arm (-angle));
    return path;
}
} // namespace

QxGateDirData::QxGateDirData()
{
    for (int i = 0; i < numPaths; ++i)
    {
        const float width = i >= 6 ? 3.0f : 4.0f;
        paths[(size_t) i] = qx::shapes::outlined (qx::shapes::outlined (createDirectionLine (i), width), 2.0f);
    }
}

const juce::Path& QxGateDirData::getPath (int index) const noexcept
{
    return paths[(size_t) juce::jlimit (0, numPaths - 1, index)];
}

const std::array<int, QxGateDirData::numSteps>& QxGateDirData::getStepOrder (int m) noexcept
{
    return GateSeqDirShapeHelper::spiral (m);
}

juce::Point<float> QxGateDirData::cellCentre (int step) noexcept
{
    step = juce::jlimit (0, numSteps - 1, step);
    // The remainder is the column and the quotient the row: step 6 gives (62, 38).
    return { fourLines[step % 4], fourLines[step / 4] };
}

juce::Path QxGateDirData::createDirectionLine (int index)
{
    switch (juce::jlimit (0, numPaths - 1, index))
    {
        case 0: return lineWithArrow (zigZagRows(), 12.0f);
        case 1: return lineWithArrow (map (zigZagRows(), mirrored), 12.0f);
        case 2: return lineWithArrow (map (zigZagRows(), transposed), 12.0f);
        // Transposing must come first: mirroring the rows before transposing would trace the
        // columns from bottom to top.
        case 3: return lineWithArrow (map (map (zigZagRows(), transposed), mirrored), 12.0f);
        case 4: return lineWithArrow (snakeRows(), 12.0f);
        case 5: return lineWithArrow (map (snakeRows(), mirrored), 12.0f);
        default: break;
    }
    return lineWithArrow (spiralPoints (index - 6), 10.0f);
}
