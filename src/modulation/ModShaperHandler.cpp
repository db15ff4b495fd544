/*
 * Converts a shaper curve between numbered text properties in a state tree and a list of points,
 * and generates random curves. Reading parses each text field by field, stops at the first
 * negative x and passes the list through the shared curve repair, so callers get repaired points
 * whatever the tree held. Recalling builds on that read and falls back to the default triangle
 * when too little is left. Randomizing writes straight to the tree and returns no points, so a
 * caller has to read the tree again to see the new curve.
 */
#include "ModShaperHandler.h"

#include <cfloat>
#include <cmath>

#include "dsp/QxShaperCurve.h"

namespace
{
using PointTuple = ModShaperHandler::PointTuple;

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

juce::Identifier pointId (int number) { return juce::Identifier ("S" + juce::String (number)); }

/** One field: leading blanks, then a decimal number ([sign] digits [. digits] [exponent]); a
    field that does not start with one, or whose number is out of float range, reads 0. */
float readField (const std::string& field)
{
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\r' || field[i] == '\n'))
        ++i;
    const size_t start = i;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are both numbers while a lone
    // sign or point is not.
    size_t digits = 0;
    while (i < field.size() && isDigit (field[i]))
        ++i, ++digits;
    if (i < field.size() && field[i] == '.')
    {
        ++i;
        while (i < field.size() && isDigit (field[i]))
            ++i, ++digits;
    }
    // Words such as "nan" or "inf" are not numbers here: they read 0 like any other word.
    if (digits == 0)
        return 0.0f;
    if (i < field.size() && (field[i] == 'e' || field[i] == 'E'))
    {
        // The exponent is taken only when a digit follows it: "2e3" reads 2000, but "2e" and "2e+"
        // read 2 because i stays in front of the e.
        size_t j = i + 1;
        if (j < field.size() && (field[j] == '+' || field[j] == '-'))
            ++j;
        if (j < field.size() && isDigit (field[j]))
        {
            while (j < field.size() && isDigit (field[j]))
                ++j;
            i = j;
        }
    }
    const double value = juce::String (field.substr (start, i - start)).getDoubleValue();
    // The range check comes before the narrowing: 1e39 is finite as a double but beyond float, so
    // it reads 0 instead of being cast.
    return (std::isfinite (value) && std::abs (value) <= (double) FLT_MAX) ? (float) value : 0.0f;
}

PointTuple parsePoint (const std::string& text)
{
    // Fields that are not reached keep 0, so "0.5,1." becomes (0.5, 1, 0).
    float fields[3] = { 0.0f, 0.0f, 0.0f };
    size_t from = 0;
    for (int f = 0; f < 3; ++f)
    {
        // The third field takes the rest of the text; its number ends at any further comma.
        const size_t comma = f < 2 ? text.find (',', from) : std::string::npos;
        fields[f] = readField (text.substr (from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return { fields[0], fields[1], fields[2] };
}

void repairList (std::vector<PointTuple>& points)
{
    std::vector<QxShaperCurve::Point> flat;
    flat.reserve (points.size());
    for (const auto& [x, y, c] : points)
        flat.push_back ({ x, y, c });
    // The repair works in place on a flat copy and cannot change the number of points, which lets
    // the loop below write back by index.
    QxShaperCurve::repair (flat.data(), (int) flat.size());
    for (size_t i = 0; i < flat.size(); ++i)
        points[i] = { flat[i].x, flat[i].y, flat[i].curve };
}
} // namespace

//==============================================================================
void ModShaperHandler::checkEditorTree (juce::String type, juce::ValueTree& tree)
{
    if (tree.isValid() && ! tree.getChildWithName (type).isValid())
        tree.appendChild (juce::ValueTree (type), nullptr);
}

void ModShaperHandler::initEditorVt (juce::ValueTree& curveTree, juce::UndoManager& undo)
{
    // Only the first three properties are written. Points of a longer earlier curve from "S4" on
    // stay in the tree, but they lie behind the end marker and are not read.
    curveTree.setProperty (pointId (1), "0.,0.,0.", &undo);
    curveTree.setProperty (pointId (2), "0.5,1.,0.", &undo);
    curveTree.setProperty (pointId (3), endMarker, &undo);
}

void ModShaperHandler::getPointVals (PointTuple& point, std::string text) { point = parsePoint (text); }

std::vector<PointTuple> ModShaperHandler::readPoints (const juce::ValueTree& curveTree)
{
    std::vector<PointTuple> points;
    // The number of properties limits the highest point number tried, so points have to be
    // numbered without large gaps to be reached. Other properties, such as "Z", count too and
    // merely add a lookup that finds nothing.
    const int count = juce::jmin (curveTree.getNumProperties(), maxPropertiesRead);
    for (int number = 1; number <= count; ++number)
    {
        const auto* value = curveTree.getPropertyPointer (pointId (number));
        if (value == nullptr)
            continue;
        const auto text = value->toString();
        if (text.isEmpty())
            continue;
        const auto point = parsePoint (text.toStdString());
        // Any negative x ends the list, not just the exact marker text, so the marker itself never
        // becomes a point.
        if (std::get<0> (point) < 0.0f)
            break; // the end marker
        points.push_back (point);
    }
    repairList (points);
    return points;
}

void ModShaperHandler::recallStateFromVt (juce::ValueTree& curveTree, std::vector<PointTuple>& points, juce::UndoManager& undo)
{
    auto read = readPoints (curveTree);
    // The test uses the points left after parsing, so an empty tree and one holding a single point
    // both get the default curve.
    if (read.size() < 2)
    {
        getInitVals (curveTree, points, undo);
        return;
    }
    // This path appends, whereas the default path above replaces the list; a list that is not
    // empty would keep its old points in front.
    points.insert (points.end(), read.begin(), read.end());
}

void ModShaperHandler::getInitVals (juce::ValueTree& curveTree, std::vector<PointTuple>& points, juce::UndoManager& undo)
{
    initEditorVt (curveTree, undo);
    points = defaultPoints();
}

std::vector<PointTuple> ModShaperHandler::defaultPoints() { return { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } }; }

juce::String ModShaperHandler::pointText (double x, double y, double curve)
{
    return juce::String (x) + "," + juce::String (y) + "," + juce::String (curve);
}

//==============================================================================
void ModShaperHandler::randomize (juce::ValueTree& curveTree, juce::UndoManager& undo)
{
    // A new transaction keeps the property writes below apart from earlier edits, so one undo
    // brings back the whole previous curve.
    undo.beginNewTransaction();
    random.setSeedRandomly();
    const int kind = random.nextInt (3);

    struct P
    {
        double x, y, c;
    };
    std::vector<P> points;
    auto level17 = [this] { return random.nextInt (17) / 16.0; };
    // The result lies from -0.9 to just under 0.9, inside the -1..1 range that reading allows for
    // curves.
    auto curveValue = [this] { return ((double) juce::jmin (random.nextFloat(), 0.9999999f) - 0.5) * 1.8; };

    if (kind == 0) // random points, straight or curved per quarter
    {
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            // Each quarter is split into 1, 2 or 4 equal segments. With 4, segment 3 of quarter 2
            // starts at 0.5 + 3 * 0.0625 = 0.6875.
            const int segments = 1 << random.nextInt (3);
            const bool curved = random.nextBool();
            const double width = 0.25 / segments;
            for (int s = 0; s < segments; ++s)
            {
                const double y = level17();
                points.push_back ({ 0.25 * quarter + s * width, y, curved ? curveValue() : 0.0 });
            }
        }
    }
    else if (kind == 1) // peaks rising from 0
    {
        points.push_back ({ 0.0, 0.0, 0.0 });
        const bool curved = random.nextBool();
        int previousPosition = -1;
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            int position = random.nextInt (3);
            // A peak at a segment's start right after one at the previous segment's end would
            // stack three points at one x.
            while (position == 1 && previousPosition == 2)
                position = random.nextInt (3);
            previousPosition = position;
            const int segments = 1 << random.nextInt (3);
            const double width = 0.25 / segments;
            for (int s = 0; s < segments; ++s)
            {
                const double start = 0.25 * quarter + s * width, end = start + width;
                double c1 = 0.0, c2 = 0.0;
                if (curved)
                {
                    c1 = curveValue();
                    c2 = curveValue();
                }
                // Position 0 puts the peak mid-segment, 1 at its start and 2 at its end. The last
                // two share an x with a neighbouring zero point, which makes a vertical edge.
                const double peakX = position == 0 ? start + 0.5 * width : (position == 1 ? start : end);
                points.push_back ({ peakX, (random.nextInt (16) + 1) / 16.0, c1 });
                // The widths are powers of two, so the last end is exactly 1.0 and the comparison
                // is exact; no closing zero is stored there.
                if (end < 1.0)
                    points.push_back ({ end, 0.0, c2 });
            }
        }
    }
    else // steps, no two neighbours at one level, ending where they start
    {
        const double base = level17();
        std::vector<std::pair<double, double>> segments;
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            const int count = 1 << random.nextInt (3);
            const double width = 0.25 / count;
            for (int s = 0; s < count; ++s)
                segments.push_back ({ 0.25 * quarter + s * width, 0.25 * quarter + (s + 1) * width });
        }
        double previous = base;
        for (size_t s = 0; s < segments.size(); ++s)
        {
            const auto [start, end] = segments[s];
            if (s + 1 == segments.size())
            {
                // The last step returns to base and needs only its start point.
                points.push_back ({ start, base, 0.0 });
                break;
            }
            double v = base;
            // The first step sits at base. Later ones avoid both the previous level and base, so
            // the step before the last also differs from it. At most two of the 17 levels are
            // excluded, so a free one always exists.
            if (s > 0)
                do
                    v = level17();
                while (v == previous || v == base);
            points.push_back ({ start, v, 0.0 });
            points.push_back ({ end, v, 0.0 });
            previous = v;
        }
    }

    int number = 1;
    for (const auto& p : points)
        curveTree.setProperty (pointId (number++), pointText (p.x, p.y, p.c), &undo);
    // The marker goes right after the last new point and cuts off leftovers of a longer old curve.
    // The largest result is 32 points plus the marker, well below the read limit.
    curveTree.setProperty (pointId (number), endMarker, &undo);
}
