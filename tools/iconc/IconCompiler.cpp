/*
 * Compiles a small line-based drawing language into a juce::Path, and can write an existing path
 * back out as source. compileIcon handles one line at a time: it splits the line into tokens,
 * evaluates numbers with one Evaluator whose names last from line to line, and gathers loops in
 * doubles into one list. That list becomes a float path under the non-zero rule, so the direction
 * of each loop decides what is filled and what is cut. Strokes of lines and circular arcs are
 * built from exact bands, which must happen before the transform is applied.
 */
#include "IconCompiler.h"

#include <cmath>
#include <functional>
#include <map>

namespace qxiconc
{
namespace
{
using P = juce::Point<double>;

constexpr double degToRad = juce::MathConstants<double>::pi / 180.0;
constexpr double quarterArcHandle = 0.5522847498307936; // cubic handle of a 90 degree arc

// Being noreturn, this may end a function that returns a value, as in call and capOption, without
// a dummy return after it.
[[noreturn]] void fail (const juce::String& message)
{
    throw CompileError (message.toStdString());
}

//==================================================================================================
// Geometry: closed (or, before stroking, open) loops of lines and Bezier curves, in doubles.

struct Seg
{
    // The type says which points count: a line uses end, a quad c1 and end, a cubic all three. The
    // start is not stored; it is the end of the segment before, or the start of the loop for the
    // first one.
    enum Type
    {
        line,
        quad,
        cubic
    } type = line;
    P c1, c2, end;

    // a cubic that is (part of) a circular arc remembers the circle, so that a stroke of it can
    // be built from exact offset arcs
    bool isArc = false;
    // These fields describe the circle in the coordinates the arc was made in. transformShape
    // moves the curve points but not these, so anything that reads them (isLinesAndArcs, piecesOf)
    // has to run on a loop that has not been transformed.
    P centre;
    double radius = 0, fromDeg = 0, toDeg = 0;
};

Seg lineSeg (P end)
{
    Seg s;
    s.end = end;
    return s;
}

Seg quadSeg (P c1, P end)
{
    Seg s;
    s.type = Seg::quad;
    s.c1 = c1;
    s.end = end;
    return s;
}

Seg cubicSeg (P c1, P c2, P end)
{
    Seg s;
    s.type = Seg::cubic;
    s.c1 = c1;
    s.c2 = c2;
    s.end = end;
    return s;
}

// A closed loop need not end where it starts: the last straight edge is then implied. Code that
// walks the outline has to add that edge itself, as signedArea, reversed and piecesOf do.
struct Loop
{
    P start;
    std::vector<Seg> segs;
    bool closed = true;

    P endPoint() const { return segs.empty() ? start : segs.back().end; }
};

using Shape = std::vector<Loop>;

struct Xform
{
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0; // x' = a x + b y + c, y' = d x + e y + f

    P apply (P p) const { return { a * p.x + b * p.y + c, d * p.x + e * p.y + f }; }

    /** this transform followed by t */
    Xform then (const Xform& t) const
    {
        // The product of the two matrices, with t applied second. Example: a translation by (10,
        // 0) followed by a scale of 2 gives c = 2 * 10 = 20, so x = 1 ends at 2 * 1 + 20 = 22.
        return { t.a * a + t.b * d, t.a * b + t.b * e, t.a * c + t.b * f + t.c,
                 t.d * a + t.e * d, t.d * b + t.e * e, t.d * c + t.e * f + t.f };
    }
};

// Maps the control points along with the end points, which is exact for Bezier curves under an
// affine transform. A mirroring transform flips the sign of each loop's area, so orient has to
// come after this.
void transformShape (Shape& shape, const Xform& xf)
{
    for (auto& loop : shape)
    {
        loop.start = xf.apply (loop.start);
        for (auto& s : loop.segs)
        {
            s.c1 = xf.apply (s.c1);
            s.c2 = xf.apply (s.c2);
            s.end = xf.apply (s.end);
        }
    }
}

/** Twice the signed area (positive: clockwise on a screen whose y grows downwards). */
double signedArea (const Loop& loop)
{
    // Sums the cross products of neighbouring points. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives 0 + 1 + 1 + 0 = 2, twice its area of 1.
    double sum = 0;
    P prev = loop.start;
    auto add = [&] (P p)
    {
        sum += prev.x * p.y - p.x * prev.y;
        prev = p;
    };

    for (const auto& s : loop.segs)
    {
        const P p0 = prev;
        // Curves are measured as 16 chords. That is an approximation, but orient uses the result
        // just for its sign and to compare sizes.
        constexpr int steps = 16;
        for (int i = 1; i <= steps; ++i)
        {
            const double t = i / (double) steps, u = 1 - t;
            if (s.type == Seg::line)
            {
                add (s.end);
                break;
            }
            if (s.type == Seg::quad)
                add (p0 * (u * u) + s.c1 * (2 * u * t) + s.end * (t * t));
            else
                add (p0 * (u * u * u) + s.c1 * (3 * u * u * t) + s.c2 * (3 * u * t * t) + s.end * (t * t * t));
        }
    }
    // Closes the polygon, also for a loop whose closing edge is implied; when the loop already
    // ends at its start this adds zero.
    add (loop.start);
    return sum;
}

// Walks the segments backwards, each one now ending where its predecessor ended. The implied
// closing edge is written out first, or the result would start at the wrong point: the triangle A,
// B, C becomes A, C, B, A. A cubic swaps its two control points. The arc data is dropped, so a
// reversed arc is an ordinary cubic to the stroke code.
Loop reversed (Loop loop)
{
    if (loop.closed && loop.endPoint() != loop.start)
        loop.segs.push_back (lineSeg (loop.start));

    Loop r;
    r.closed = loop.closed;
    r.start = loop.endPoint();
    for (int i = (int) loop.segs.size(); --i >= 0;)
    {
        const auto& s = loop.segs[(size_t) i];
        const P to = i > 0 ? loop.segs[(size_t) i - 1].end : loop.start;
        if (s.type == Seg::line)
            r.segs.push_back (lineSeg (to));
        else if (s.type == Seg::quad)
            r.segs.push_back (quadSeg (s.c1, to));
        else
            r.segs.push_back (cubicSeg (s.c2, s.c1, to));
    }
    return r;
}

/** Winds every loop one way: each on its own (separate outlines), or the loops as one group
    whose largest loop decides (an outline with holes of its own, such as a ring). */
void orient (Shape& shape, bool positive, bool eachLoopAlone)
{
    if (shape.empty())
        return;

    // With every loop wound alike, one loop inside another adds to it instead of cutting a hole in
    // it.
    if (eachLoopAlone)
    {
        for (auto& loop : shape)
            if ((signedArea (loop) > 0) != positive)
                loop = reversed (loop);
        return;
    }

    // All loops are turned together or not at all, so a hole keeps running against its outline.
    // Turning each by its own sign would fill the hole of a ring.
    const Loop* largest = &shape.front();
    for (const auto& loop : shape)
        if (std::abs (signedArea (loop)) > std::abs (signedArea (*largest)))
            largest = &loop;

    if ((signedArea (*largest) > 0) != positive)
        for (auto& loop : shape)
            loop = reversed (loop);
}

// The step from doubles to floats. The non-zero rule is set here because the shapes rely on it:
// overlapping parts that wind the same way merge, and opposite ones cancel.
juce::Path toJucePath (const Shape& shape)
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    for (const auto& loop : shape)
    {
        path.startNewSubPath ((float) loop.start.x, (float) loop.start.y);
        for (size_t i = 0; i < loop.segs.size(); ++i)
        {
            const auto& s = loop.segs[i];
            // Matches just the last line of a closed loop when it ends at the start. Without the
            // skip the path would hold that edge twice, once as a line and once as a closing edge
            // of no length.
            const bool isClosingLine = loop.closed && i + 1 == loop.segs.size() && s.type == Seg::line
                                       && s.end.getDistanceFrom (loop.start) < 1e-9;
            if (isClosingLine)
                continue; // closing the sub-path draws it
            if (s.type == Seg::line)
                path.lineTo ((float) s.end.x, (float) s.end.y);
            else if (s.type == Seg::quad)
                path.quadraticTo ((float) s.c1.x, (float) s.c1.y, (float) s.end.x, (float) s.end.y);
            else
                path.cubicTo ((float) s.c1.x, (float) s.c1.y, (float) s.c2.x, (float) s.c2.y, (float) s.end.x, (float) s.end.y);
        }
        if (loop.closed)
            path.closeSubPath();
    }
    return path;
}

// Rebuilds loops from JUCE path elements. A loop counts as open until its closePath element
// arrives, and arcs come back as plain curves, since a juce::Path keeps no record of their
// circles.
Shape fromJucePath (const juce::Path& path)
{
    Shape shape;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        using E = juce::Path::Iterator;
        const P p1 { it.x1, it.y1 }, p2 { it.x2, it.y2 }, p3 { it.x3, it.y3 };
        if (it.elementType == E::startNewSubPath)
        {
            shape.push_back ({});
            shape.back().start = p1;
            shape.back().closed = false;
            continue;
        }
        if (shape.empty())
            fail ("path element before its sub-path start");
        auto& loop = shape.back();
        switch (it.elementType)
        {
            case E::lineTo:      loop.segs.push_back (lineSeg (p1)); break;
            case E::quadraticTo: loop.segs.push_back (quadSeg (p1, p2)); break;
            case E::cubicTo:     loop.segs.push_back (cubicSeg (p1, p2, p3)); break;
            case E::closePath:   loop.closed = true; break;
            case E::startNewSubPath: break;
        }
    }
    return shape;
}

//==================================================================================================
// Arcs as cubic curves, split at the quarter points so that every control point stays inside the
// bounding box of the full circle.

P ellipsePoint (P centre, double rx, double ry, double angle)
{
    // Angles start at the top and grow clockwise on screen: 0 gives (centre.x, centre.y - ry) and
    // a quarter turn gives (centre.x + rx, centre.y).
    return { centre.x + rx * std::sin (angle), centre.y - ry * std::cos (angle) };
}

// The derivative of ellipsePoint with respect to the angle. It is as long as the radii make it,
// which is why appendArc needs to scale it by k alone.
P ellipseTangent (double rx, double ry, double angle)
{
    return { rx * std::cos (angle), ry * std::sin (angle) };
}

// Adds the arc without its start point, so the caller must already stand at the point for fromDeg.
// Going from 30 to 200 gives the pieces 30-90, 90-180 and 180-200; going from 200 to 30 gives
// 200-180, 180-90 and 90-30. Equal angles add nothing.
void appendArc (std::vector<Seg>& segs, P centre, double rx, double ry, double fromDeg, double toDeg)
{
    const double dir = toDeg >= fromDeg ? 1.0 : -1.0;
    double a = fromDeg;
    while (dir * (toDeg - a) > 1e-9)
    {
        // next quarter boundary in the direction of travel
        double next = dir > 0 ? std::floor (a / 90.0 + 1e-9) * 90.0 + 90.0 : std::ceil (a / 90.0 - 1e-9) * 90.0 - 90.0;
        // The last piece stops at toDeg instead of the quarter boundary. The 1e-9 in the line
        // above makes an angle a hair short of a boundary count as being on it, so rounding does
        // not produce a sliver piece.
        if (dir * (next - toDeg) > 0)
            next = toDeg;
        const double t0 = a * degToRad, t1 = next * degToRad;
        // The usual handle length for a circular arc drawn as a cubic; a quarter turn gives about
        // 0.5523. Travelling backwards makes t1 - t0, and so k, negative, which turns both handles
        // round without a separate case.
        const double k = 4.0 / 3.0 * std::tan ((t1 - t0) / 4.0);
        const P p0 = ellipsePoint (centre, rx, ry, t0), p3 = ellipsePoint (centre, rx, ry, t1);
        auto seg = cubicSeg (p0 + ellipseTangent (rx, ry, t0) * k, p3 - ellipseTangent (rx, ry, t1) * k, p3);
        // A true ellipse has no constant radius, so its pieces stay unmarked, and a stroke of them
        // could not use arcBand.
        if (rx == ry)
        {
            seg.isArc = true;
            seg.centre = centre;
            seg.radius = rx;
            seg.fromDeg = a;
            seg.toDeg = next;
        }
        segs.push_back (seg);
        a = next;
    }
}

/** A half circle of radius rho round c, from c + rho u to c - rho u, bulging towards d (u and d
    unit vectors at right angles). Built from quarter-split arcs so that no control point strays
    outside the circle's box. */
void appendHalfCircle (std::vector<Seg>& segs, P c, double rho, P u, P d)
{
    // Turns a direction back into the angle convention of ellipsePoint: u = (0, -1), straight up,
    // gives 0, and (1, 0) gives 90.
    const double from = std::atan2 (u.x, -u.y) / degToRad;
    const double towards = std::atan2 (d.x, -d.y) / degToRad;
    // The remainder brings the difference into -180 to 180 before its sign is read. With from =
    // 180 and towards = -90 the plain difference is -270, but the remainder is 90, so the turn is
    // rightly +180.
    const double turn = std::remainder (towards - from, 360.0) > 0 ? 180.0 : -180.0;
    appendArc (segs, c, rho, rho, from, from + turn);
}

// One closed loop that starts at the top and runs clockwise through four quarter curves, marked as
// arcs when both radii are equal.
Shape ellipseShape (P centre, double rx, double ry)
{
    Loop loop;
    loop.start = ellipsePoint (centre, rx, ry, 0);
    appendArc (loop.segs, centre, rx, ry, 0, 360);
    return { loop };
}

Shape roundedRect (double x, double y, double w, double h, double r)
{
    // Keeps opposite corners from overlapping: w = 10, h = 4, r = 5 becomes r = 2, which makes the
    // short sides pure half circles.
    r = juce::jmin (r, w * 0.5, h * 0.5);
    Loop loop;
    if (r <= 0)
    {
        // Three lines suffice, since the loop is closed by default and the fourth side is implied.
        // Sharp corners need this branch of their own, because arcs of radius 0 would add curves
        // without extent.
        loop.start = { x, y };
        for (P p : { P { x + w, y }, P { x + w, y + h }, P { x, y + h } })
            loop.segs.push_back (lineSeg (p));
        return { loop };
    }
    loop.start = { x + r, y };
    loop.segs.push_back (lineSeg ({ x + w - r, y }));
    appendArc (loop.segs, { x + w - r, y + r }, r, r, 0, 90);
    loop.segs.push_back (lineSeg ({ x + w, y + h - r }));
    appendArc (loop.segs, { x + w - r, y + h - r }, r, r, 90, 180);
    loop.segs.push_back (lineSeg ({ x + r, y + h }));
    appendArc (loop.segs, { x + r, y + h - r }, r, r, 180, 270);
    loop.segs.push_back (lineSeg ({ x, y + r }));
    appendArc (loop.segs, { x + r, y + r }, r, r, 270, 360);
    return { loop };
}

enum class Cap
{
    butt,
    round,
    square
};

// The outline runs along the outer edge from a0 to a1, across the end, back along the inner edge,
// and closes at a0. With r = 10 and thickness = 4 the edges lie at radii 12 and 8. The direction
// of a0 to a1 sets the winding, so callers orient the result.
Shape arcBand (P centre, double r, double thickness, double a0, double a1, Cap cap)
{
    const double half = thickness * 0.5, ro = r + half, ri = r - half;
    // At zero or below, the inner edge would collapse or turn inside out, and the band would no
    // longer be a simple outline.
    if (ri <= 0)
        fail ("arc thickness reaches the centre");
    const double dir = a1 >= a0 ? 1.0 : -1.0;

    // radial points from the centre to the given angle; forward is the direction of travel there,
    // which dir flips when a1 is less than a0.
    auto radial = [] (double deg) { return P { std::sin (deg * degToRad), -std::cos (deg * degToRad) }; };
    auto forward = [&] (double deg) { return P { std::cos (deg * degToRad), std::sin (deg * degToRad) } * dir; };

    Loop loop;
    loop.start = centre + radial (a0) * ro;
    appendArc (loop.segs, centre, ro, ro, a0, a1);
    if (cap == Cap::round)
        appendHalfCircle (loop.segs, centre + radial (a1) * r, half, radial (a1), forward (a1));
    else
        loop.segs.push_back (lineSeg (centre + radial (a1) * ri));
    // Going back from a1 to a0 leaves the pen on the inner edge at a0. A round cap then leads to
    // the outer start point, bulging backwards; otherwise the implied closing edge does that.
    appendArc (loop.segs, centre, ri, ri, a1, a0);
    if (cap == Cap::round)
        appendHalfCircle (loop.segs, centre + radial (a0) * r, half, -radial (a0), -forward (a0));
    return { loop };
}

// A rectangle round the line, u along it and n across it. From (0,0) to (10,0) with thickness 2
// the corners are (0,1), (10,1), (10,-1), (0,-1). That runs anticlockwise on screen, so the result
// must go through orient before it can count as a fill.
Shape lineBand (P p1, P p2, double thickness, Cap cap)
{
    const double len = p1.getDistanceFrom (p2), half = thickness * 0.5;
    // Checked before the division below, which needs a length above zero.
    if (len <= 0)
        fail ("line of zero length");
    const P u = (p2 - p1) / len, n { -u.y, u.x };
    Loop loop;
    // A square cap is half a thickness of extra line at each end. The points were passed by value,
    // so the caller's line keeps its length.
    if (cap == Cap::square)
    {
        p1 -= u * half;
        p2 += u * half;
    }
    loop.start = p1 + n * half;
    loop.segs.push_back (lineSeg (p2 + n * half));
    if (cap == Cap::round)
        appendHalfCircle (loop.segs, p2, half, n, u);
    else
        loop.segs.push_back (lineSeg (p2 - n * half));
    loop.segs.push_back (lineSeg (p1 - n * half));
    if (cap == Cap::round)
        appendHalfCircle (loop.segs, p1, half, -n, -u);
    return { loop };
}

//==================================================================================================
// Strokes of lines and circular arcs, built exactly: one band per piece, joined by a disc (round)
// or a wedge (miter, bevel) where the direction turns, with discs or squares as caps. All parts
// wind the same way, so the non-zero rule shows their union. Far fewer and truer segments than a
// flattened stroke.

enum class Join
{
    miter,
    round,
    bevel
};

// Decides whether exactStroke can handle the loop. A single quad, free cubic or arc of a true
// ellipse rules out the whole loop.
bool isLinesAndArcs (const Loop& loop)
{
    for (const auto& s : loop.segs)
        if (s.type != Seg::line && ! s.isArc)
            return false;
    return true;
}

// One straight line or one whole arc of the path being stroked, with its start stored, unlike a
// Seg. Both tangents are unit vectors in the direction of travel.
struct Piece
{
    bool isArc = false;
    P from, to;               // end points
    P centre;                 // arcs
    double radius = 0, fromDeg = 0, toDeg = 0;

    // Divides by the length of the line, which is why piecesOf leaves out lines of no length.
    P startTangent() const { return isArc ? arcTangent (fromDeg) : (to - from) / from.getDistanceFrom (to); }
    P endTangent() const { return isArc ? arcTangent (toDeg) : startTangent(); }

    P arcTangent (double deg) const
    {
        const double sign = toDeg >= fromDeg ? 1.0 : -1.0;
        return P { std::cos (deg * degToRad), std::sin (deg * degToRad) } * sign;
    }
};

// Takes the loop by value because it may append the closing edge. Quarter pieces from appendArc
// are merged again, so a full circle of four segments becomes one piece from 0 to 360 and gets one
// band without joins.
std::vector<Piece> piecesOf (Loop loop)
{
    if (loop.closed && loop.endPoint().getDistanceFrom (loop.start) > 1e-9)
        loop.segs.push_back (lineSeg (loop.start));

    std::vector<Piece> pieces;
    P prev = loop.start;
    for (const auto& s : loop.segs)
    {
        if (s.isArc)
        {
            auto continuesArc = [&] (const Piece& last)
            {
                // The angles must meet and both arcs must turn the same way. An arc that doubles
                // back on itself keeps its own piece, since merging would shorten the first one
                // instead of drawing both.
                return last.isArc && last.centre.getDistanceFrom (s.centre) < 1e-9 && std::abs (last.radius - s.radius) < 1e-9
                       && std::abs (last.toDeg - s.fromDeg) < 1e-9 && (last.toDeg - last.fromDeg) * (s.toDeg - s.fromDeg) > 0;
            };
            if (! pieces.empty() && continuesArc (pieces.back()))
            {
                pieces.back().toDeg = s.toDeg;
                pieces.back().to = s.end;
            }
            else
            {
                Piece p;
                p.isArc = true;
                p.from = prev;
                p.to = s.end;
                p.centre = s.centre;
                p.radius = s.radius;
                p.fromDeg = s.fromDeg;
                p.toDeg = s.toDeg;
                pieces.push_back (p);
            }
        }
        else if (s.end.getDistanceFrom (prev) > 1e-9)
        {
            // Lines up to 1e-9 long never get here; they would have no direction for the tangents
            // and would make lineBand fail.
            Piece p;
            p.from = prev;
            p.to = s.end;
            pieces.push_back (p);
        }
        prev = s.end;
    }
    return pieces;
}

// Returns overlapping parts whose windings still differ: lineBand runs anticlockwise, while an
// arcBand with growing angles runs clockwise. The caller must give them all one direction, or
// overlaps at the joins would cancel to holes. The loop must still be in its own coordinates,
// because arcs are rebuilt from centre and radius.
Shape exactStroke (const Loop& loop, double thickness, Join join, Cap cap)
{
    const double half = thickness * 0.5;
    const auto pieces = piecesOf (loop);
    Shape shape;
    auto add = [&shape] (Shape part) { shape.insert (shape.end(), part.begin(), part.end()); };

    // Bands always get butt ends here; joins and caps are added as parts of their own, so that a
    // cap does not appear at inner corners.
    for (const auto& p : pieces)
        add (p.isArc ? arcBand (p.centre, p.radius, thickness, p.fromDeg, p.toDeg, Cap::butt)
                     : lineBand (p.from, p.to, thickness, Cap::butt));

    auto addJoin = [&] (const Piece& a, const Piece& b)
    {
        const P t1 = a.endTangent(), t2 = b.startTangent(), v = a.to;
        const double cross = t1.x * t2.y - t1.y * t2.x, dot = t1.x * t2.x + t1.y * t2.y;
        // The tangents are unit vectors, so a cross product near 0 means parallel, and dot > 0
        // rules out a path that turns straight back.
        if (std::abs (cross) < 1e-6 && dot > 0)
            return; // the pieces meet smoothly
        if (join == Join::round)
        {
            add (ellipseShape (v, half, half));
            return;
        }
        const P n1 { -t1.y, t1.x }, n2 { -t2.y, t2.x };
        // For a right turn on screen, t1 = (1,0) and t2 = (0,1), cross is 1. The normals (0,1) and
        // (-1,0) point to the inside, so side is -1 and the wedge fills the gap on the left.
        const double side = cross > 0 ? -1.0 : 1.0; // the outer side of the turn
        const P a1 = v + n1 * (side * half), b1 = v + n2 * (side * half);
        Loop wedge;
        wedge.start = v;
        wedge.segs.push_back (lineSeg (a1));
        const P mid = n1 + n2;
        // One plus the cosine of the turn. It nears 0 when the path doubles back, where the miter
        // tip runs off to infinity, hence the 1e-6 guard before the division.
        const double miterScale = 1.0 + (n1.x * n2.x + n1.y * n2.y);
        // The tip lies half * sqrt (2 / miterScale) from v. At a right angle miterScale is 1 and
        // the tip is sqrt (2) * half away; at the limit of 8 it is 4 * half, which makes 4 line
        // widths counted from the inner corner. Past that the wedge stays a bevel.
        if (join == Join::miter && miterScale > 1e-6 && 1.0 / miterScale < 8.0) // miter no longer than 4 line widths
            wedge.segs.push_back (lineSeg (v + mid * (side * half / miterScale)));
        wedge.segs.push_back (lineSeg (b1));
        add ({ wedge });
    };

    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        addJoin (pieces[i], pieces[i + 1]);
    // A closed loop also has a corner where its end meets its start. A lone piece, such as a
    // merged circle, has no second piece to join.
    if (loop.closed && pieces.size() > 1)
        addJoin (pieces.back(), pieces.front());

    if (! loop.closed && ! pieces.empty() && cap != Cap::butt)
    {
        const auto& first = pieces.front();
        const auto& last = pieces.back();
        if (cap == Cap::round)
        {
            add (ellipseShape (first.from, half, half));
            add (ellipseShape (last.to, half, half));
        }
        else
        {
            // A square cap is a short butt band that continues the line by half a thickness,
            // outwards along the tangent at that end.
            add (lineBand (first.from - first.startTangent() * half, first.from, thickness, Cap::butt));
            add (lineBand (last.to, last.to + last.endTangent() * half, thickness, Cap::butt));
        }
    }
    return shape;
}

//==================================================================================================
// Numbers and expressions.

class Evaluator
{
public:
    // Filled by let statements and kept for the whole source, so a later line sees the latest
    // value. A let can also replace pi.
    std::map<juce::String, double> vars { { "pi", juce::MathConstants<double>::pi } };

    // Recursive descent: parseSum calls parseProduct, then parseUnary, then parseAtom, which
    // returns to parseSum for brackets. So 2+3*-4 gives -10, and 8/2/2 gives 2 as operators of one
    // rank group from the left. Since src points into text, it is of use just during this call.
    double eval (const juce::String& text)
    {
        src = text.getCharPointer();
        const double v = parseSum();
        skipBlanks();
        // Whatever the grammar could not use is an error, so 2x or 3) does not quietly pass as 2
        // or 3.
        if (! src.isEmpty())
            fail ("cannot read \"" + text + "\" as a number");
        return v;
    }

private:
    juce::String::CharPointerType src { nullptr };

    void skipBlanks()
    {
        while (! src.isEmpty() && juce::CharacterFunctions::isWhitespace (*src))
            ++src;
    }

    // Skips blanks, then consumes c if it comes next. On a mismatch the blanks stay skipped but
    // the character is left for the next attempt.
    bool accept (juce::juce_wchar c)
    {
        skipBlanks();
        if (*src == c)
        {
            ++src;
            return true;
        }
        return false;
    }

    double parseSum()
    {
        double v = parseProduct();
        for (;;)
        {
            if (accept ('+'))
                v += parseProduct();
            else if (accept ('-'))
                v -= parseProduct();
            else
                return v;
        }
    }

    double parseProduct()
    {
        double v = parseUnary();
        for (;;)
        {
            if (accept ('*'))
                v *= parseUnary();
            else if (accept ('/'))
                v /= parseUnary();
            else
                return v;
        }
    }

    // Calls itself, so signs can pile up: --3 is 3. They bind tighter than * and /, which lets
    // 4*-2 work without brackets.
    double parseUnary()
    {
        if (accept ('-'))
            return -parseUnary();
        if (accept ('+'))
            return parseUnary();
        return parseAtom();
    }

    double parseAtom()
    {
        skipBlanks();
        if (accept ('('))
        {
            const double v = parseSum();
            if (! accept (')'))
                fail ("missing ')'");
            return v;
        }
        // An e belongs to the number when a digit follows it directly: 2e3 is 2000. In 1e-3 the
        // number ends after the 1, and the rest makes eval fail.
        if (juce::CharacterFunctions::isDigit (*src) || *src == '.')
        {
            juce::String digits;
            while (juce::CharacterFunctions::isDigit (*src) || *src == '.'
                   || ((*src == 'e' || *src == 'E') && juce::CharacterFunctions::isDigit (src[1])))
                digits << juce::String::charToString (*src++);
            return digits.getDoubleValue();
        }
        juce::String name;
        while (juce::CharacterFunctions::isLetterOrDigit (*src) || *src == '_')
            name << juce::String::charToString (*src++);
        if (name.isEmpty())
            fail ("a number is missing");

        // An opening bracket after a name makes it a function call, even if a variable has the
        // same name.
        if (accept ('('))
        {
            std::vector<double> args;
            if (! accept (')'))
            {
                do
                    args.push_back (parseSum());
                while (accept (','));
                if (! accept (')'))
                    fail ("missing ')' after the arguments of " + name);
            }
            return call (name, args);
        }
        const auto found = vars.find (name);
        if (found == vars.end())
            fail ("unknown name " + name);
        return found->second;
    }

    static double call (const juce::String& name, const std::vector<double>& a)
    {
        // Each function checks its argument count before it indexes the list. Angles are in
        // degrees both ways: sin (90) is 1, and atan2 takes y first, so atan2 (1, 0) is 90.
        auto need = [&] (size_t n)
        {
            if (a.size() != n)
                fail (name + " takes " + juce::String ((int) n) + " argument(s)");
        };
        if (name == "sin") { need (1); return std::sin (a[0] * degToRad); }
        if (name == "cos") { need (1); return std::cos (a[0] * degToRad); }
        if (name == "tan") { need (1); return std::tan (a[0] * degToRad); }
        if (name == "asin") { need (1); return std::asin (a[0]) / degToRad; }
        if (name == "acos") { need (1); return std::acos (a[0]) / degToRad; }
        if (name == "sqrt") { need (1); return std::sqrt (a[0]); }
        if (name == "abs") { need (1); return std::abs (a[0]); }
        if (name == "min") { need (2); return juce::jmin (a[0], a[1]); }
        if (name == "max") { need (2); return juce::jmax (a[0], a[1]); }
        if (name == "atan2") { need (2); return std::atan2 (a[0], a[1]) / degToRad; }
        fail ("unknown function " + name);
    }
};

/** Splits a line at blanks and commas, keeping parenthesised groups whole. */
juce::StringArray tokenise (const juce::String& line)
{
    // "circle (w / 2), 10 max(1, 2)" gives circle, (w / 2), 10 and max(1, 2). Outside brackets a
    // blank ends the token, so a shape argument written as w + 2 would arrive as three tokens.
    juce::StringArray tokens;
    juce::String current;
    int depth = 0;
    for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '(')
            ++depth;
        if (c == ')')
            --depth;
        if (depth == 0 && (juce::CharacterFunctions::isWhitespace (c) || c == ','))
        {
            if (current.isNotEmpty())
                tokens.add (current);
            current.clear();
        }
        else
        {
            current << juce::String::charToString (c);
        }
    }
    if (current.isNotEmpty())
        tokens.add (current);
    return tokens;
}

// Arcs have no relative form, so a lower-case a is missing from the list and remains usable as a
// name.
bool isPathCommand (const juce::String& token)
{
    return token.length() == 1 && juce::String ("MLHVQCAZmlhvqcz").containsChar (token[0]);
}

//==================================================================================================
// Path data.

Shape parsePathData (const juce::StringArray& tokens, int first, Evaluator& ev)
{
    Shape shape;
    // subStart remembers where the current sub-path began, for Z to return to. haveCurrent tells a
    // real pen position from the initial one, so that a line cannot start from nowhere.
    P current, subStart;
    bool haveCurrent = false;
    juce::juce_wchar command = 0;
    int i = first;

    auto number = [&]
    {
        // Stops at a command letter as well as at the end, so a command with too few numbers is
        // reported instead of taking the next command for a value.
        if (i >= tokens.size() || isPathCommand (tokens[i]))
            fail ("path command " + juce::String::charToString (command) + " lacks a number");
        return ev.eval (tokens[i++]);
    };
    auto point = [&] (bool relative)
    {
        // Two separate statements fix the order in which the tokens are consumed: x, then y.
        const double x = number();
        const double y = number();
        return relative ? current + P { x, y } : P { x, y };
    };
    auto openLoop = [&]
    {
        // After Z, drawing may go on without a new M: a fresh loop then starts at the current
        // point. The returned pointer goes into shape, so it holds until the next loop is added.
        if (shape.empty() || shape.back().closed)
        {
            if (! haveCurrent)
                fail ("path data must start with M or A");
            shape.push_back ({});
            shape.back().start = current;
            shape.back().closed = false;
            subStart = current;
        }
        return &shape.back();
    };

    while (i < tokens.size())
    {
        if (isPathCommand (tokens[i]))
            command = tokens[i++][0];
        else if (command == 0)
            fail ("path data must start with a command");
        else if (command == 'Z' || command == 'z')
            fail ("numbers after Z");

        // A token that is not a command repeats the last one: L 1 2 3 4 draws two lines. Each pass
        // consumes at least one token or fails, so the loop ends.
        const bool rel = juce::CharacterFunctions::isLowerCase (command);
        switch (juce::CharacterFunctions::toUpperCase (command))
        {
            case 'M':
            {
                current = point (rel);
                haveCurrent = true;
                shape.push_back ({});
                shape.back().start = current;
                shape.back().closed = false;
                subStart = current;
                command = rel ? 'l' : 'L'; // further pairs are lines
                break;
            }
            case 'L':
            {
                // The loop is opened before the point is read, because a new loop starts at
                // current, which the next line overwrites.
                auto* loop = openLoop();
                current = point (rel);
                loop->segs.push_back (lineSeg (current));
                break;
            }
            case 'H':
            {
                auto* loop = openLoop();
                const double x = number();
                current.x = rel ? current.x + x : x;
                loop->segs.push_back (lineSeg (current));
                break;
            }
            case 'V':
            {
                auto* loop = openLoop();
                const double y = number();
                current.y = rel ? current.y + y : y;
                loop->segs.push_back (lineSeg (current));
                break;
            }
            case 'Q':
            {
                auto* loop = openLoop();
                // current stays put until both points are read, so relative control and end points
                // all count from the start of the curve.
                const P c1 = point (rel), end = point (rel);
                loop->segs.push_back (quadSeg (c1, end));
                current = end;
                break;
            }
            case 'C':
            {
                auto* loop = openLoop();
                const P c1 = point (rel), c2 = point (rel), end = point (rel);
                loop->segs.push_back (cubicSeg (c1, c2, end));
                current = end;
                break;
            }
            case 'A':
            {
                // The numbers are centre x, centre y, radius, start angle and end angle, in
                // degrees from the top. Braced initialisers are evaluated from left to right, so x
                // is read before y.
                const P centre { number(), number() };
                const double r = number(), a0 = number(), a1 = number();
                const P startPoint = ellipsePoint (centre, r, r, a0 * degToRad);
                // An arc knows its own start point, so unlike a line it can begin a loop without
                // an M before it.
                if (! haveCurrent || shape.empty() || shape.back().closed)
                {
                    current = startPoint;
                    haveCurrent = true;
                    shape.push_back ({});
                    shape.back().start = current;
                    shape.back().closed = false;
                    subStart = current;
                }
                auto* loop = &shape.back();
                // Joins the pen to the start of the arc by a straight line, as with the flat sides
                // between two rounded ends; when the two already meet, no line of zero length is
                // added.
                if (startPoint.getDistanceFrom (current) > 1e-9)
                    loop->segs.push_back (lineSeg (startPoint));
                appendArc (loop->segs, centre, r, r, a0, a1);
                current = loop->endPoint();
                break;
            }
            case 'Z':
            {
                if (! shape.empty() && ! shape.back().closed)
                    shape.back().closed = true;
                // A relative command after Z counts from the start of the closed sub-path, not
                // from the last point drawn.
                current = subStart;
                break;
            }
            default: fail ("unknown path command");
        }
    }
    return shape;
}

//==================================================================================================

struct Statement
{
    juce::String keyword;
    bool isCut = false;
    juce::StringPairArray options;
    juce::StringArray args;
};

// A leading minus marks a cut: -circle is the keyword circle with isCut set. A token such as
// cap=round becomes an option, since lower-case letters stand before its equals sign; the rest
// become args in their order.
Statement splitStatement (const juce::StringArray& tokens)
{
    Statement st;
    st.keyword = tokens[0];
    if (st.keyword.startsWithChar ('-') && st.keyword.length() > 1)
    {
        st.isCut = true;
        st.keyword = st.keyword.substring (1);
    }
    for (int i = 1; i < tokens.size(); ++i)
    {
        const auto& t = tokens[i];
        const auto eq = t.indexOfChar ('=');
        if (eq > 0 && t.substring (0, eq).containsOnly ("abcdefghijklmnopqrstuvwxyz"))
            st.options.set (t.substring (0, eq), t.substring (eq + 1));
        else
            st.args.add (t);
    }
    return st;
}

// A missing option reads as an empty string, which selects the fallback; an unknown word is an
// error rather than a silent default.
Cap capOption (const Statement& st, Cap fallback)
{
    const auto v = st.options["cap"];
    if (v.isEmpty())
        return fallback;
    if (v == "butt")
        return Cap::butt;
    if (v == "round")
        return Cap::round;
    if (v == "square")
        return Cap::square;
    fail ("unknown cap " + v);
}
} // namespace

//==================================================================================================

CompiledIcon compileIcon (const juce::String& sourceText)
{
    CompiledIcon result;
    Evaluator ev;
    Xform xf;
    std::vector<Xform> saved;
    Shape all;
    bool stretch = false;

    juce::StringArray lines;
    lines.addLines (sourceText);

    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex)
    {
        try
        {
            // Everything after # is a comment, also at the end of a statement.
            auto text = lines[lineIndex].upToFirstOccurrenceOf ("#", false, false).trim();
            if (text.isEmpty())
                continue;
            const auto tokens = tokenise (text);
            const auto st = splitStatement (tokens);
            auto arg = [&] (int n) -> double
            {
                if (n >= st.args.size())
                    fail (st.keyword + " needs more numbers");
                return ev.eval (st.args[n]);
            };
            auto argCount = [&] (int lo, int hi)
            {
                if (st.args.size() < lo || st.args.size() > hi)
                    fail (st.keyword + " takes " + juce::String (lo) + (hi > lo ? " to " + juce::String (hi) : juce::String())
                          + " numbers");
            };

            if (st.keyword == "let")
            {
                if (tokens.size() < 4 || tokens[2] != "=")
                    fail ("let NAME = EXPR");
                // Such a name could never be used in path data, where number would take it for a
                // command.
                if (isPathCommand (tokens[1]))
                    fail ("a path command letter cannot be a name");
                // The expression may contain blanks: its tokens from the fourth on are put
                // together again, so let a = 2 + 3 evaluates "2 + 3".
                ev.vars[tokens[1]] = ev.eval (tokens.joinIntoString (" ", 3));
                continue;
            }
            if (st.keyword == "box")
            {
                argCount (2, 2);
                result.boxWidth = arg (0);
                result.boxHeight = arg (1);
                continue;
            }
            if (st.keyword == "push") { saved.push_back (xf); continue; }
            if (st.keyword == "pop")
            {
                if (saved.empty())
                    fail ("pop without push");
                xf = saved.back();
                saved.pop_back();
                continue;
            }
            if (st.keyword == "translate")
            {
                argCount (2, 2);
                // A new transform acts on the coordinates first and the ones already in force come
                // after it, as with nested groups. So translate 10 0 and then scale 2 sends (1, 1)
                // to (2, 2) and on to (12, 2).
                xf = Xform { 1, 0, arg (0), 0, 1, arg (1) }.then (xf);
                continue;
            }
            if (st.keyword == "rotate")
            {
                argCount (1, 3);
                // The centre is optional but needs both numbers: with just two arguments, arg (2)
                // fails.
                const double a = arg (0) * degToRad, cx = st.args.size() > 1 ? arg (1) : 0, cy = st.args.size() > 1 ? arg (2) : 0;
                const double cs = std::cos (a), sn = std::sin (a);
                // Moves the centre to the origin, turns, and moves it back, in one matrix.
                // Positive angles turn clockwise on screen: 90 sends (1, 0) to (0, 1).
                const Xform r { cs, -sn, cx - cs * cx + sn * cy, sn, cs, cy - sn * cx - cs * cy };
                xf = r.then (xf);
                continue;
            }
            if (st.keyword == "scale")
            {
                argCount (1, 2);
                const double sx = arg (0), sy = st.args.size() > 1 ? arg (1) : sx;
                xf = Xform { sx, 0, 0, 0, sy, 0 }.then (xf);
                continue;
            }
            if (st.keyword == "mirror")
            {
                if (st.args.size() != 2 || (st.args[0] != "x" && st.args[0] != "y"))
                    fail ("mirror x|y C");
                const double c = ev.eval (st.args[1]);
                // Reflection at the line x = c or y = c: with c = 5, x = 3 goes to 2 * 5 - 3 = 7.
                const Xform m = st.args[0] == "x" ? Xform { -1, 0, 2 * c, 0, 1, 0 } : Xform { 1, 0, 0, 0, -1, 2 * c };
                xf = m.then (xf);
                continue;
            }
            // Just a flag; it takes effect on the whole outline at the end, wherever the line
            // stands.
            if (st.keyword == "stretch") { stretch = true; continue; }

            // Shapes
            Shape shape;
            bool eachLoopAlone = false, keepWinding = false;

            if (st.keyword == "open")
            {
                if (st.args.isEmpty())
                    fail ("open needs path data");
                // These loops skip both closing and orient: they go into the path as written,
                // apart from the transform.
                shape = parsePathData (st.args, 0, ev);
                transformShape (shape, xf);
                all.insert (all.end(), shape.begin(), shape.end());
                continue;
            }
            if (st.keyword == "fill" || st.keyword == "keep")
            {
                if (st.args.isEmpty())
                    fail (st.keyword + " needs path data");
                shape = parsePathData (st.args, 0, ev);
                // An area needs closed loops, and this comes before the rounding so that the
                // corner at the start point is rounded too.
                for (auto& loop : shape)
                    loop.closed = true;
                if (st.options.containsKey ("round"))
                {
                    const auto rounded = toJucePath (shape).createPathWithRoundedCorners ((float) ev.eval (st.options["round"]));
                    shape = fromJucePath (rounded);
                }
                // Loops of a fill are wound alike, so an inner one does not make a hole. With keep
                // the directions stay as written, and an inner loop drawn the other way does make
                // one.
                eachLoopAlone = true;
                keepWinding = st.keyword == "keep";
            }
            else if (st.keyword == "circle")
            {
                argCount (3, 3);
                shape = ellipseShape ({ arg (0), arg (1) }, arg (2), arg (2));
            }
            else if (st.keyword == "ellipse")
            {
                argCount (4, 4);
                shape = ellipseShape ({ arg (0), arg (1) }, arg (2), arg (3));
            }
            else if (st.keyword == "rect")
            {
                argCount (4, 5);
                shape = roundedRect (arg (0), arg (1), arg (2), arg (3), st.args.size() > 4 ? arg (4) : 0.0);
            }
            else if (st.keyword == "ring")
            {
                argCount (4, 4);
                const double r = arg (2), t = arg (3);
                if (r - t * 0.5 <= 0)
                    fail ("ring thickness reaches the centre");
                shape = ellipseShape ({ arg (0), arg (1) }, r + t * 0.5, r + t * 0.5);
                // The inner circle runs against the outer one, so the winding inside it sums to 1
                // - 1 = 0. eachLoopAlone stays false so that orient preserves this.
                shape.push_back (reversed (ellipseShape ({ arg (0), arg (1) }, r - t * 0.5, r - t * 0.5).front()));
            }
            else if (st.keyword == "arc")
            {
                argCount (6, 6);
                shape = arcBand ({ arg (0), arg (1) }, arg (2), arg (3), arg (4), arg (5), capOption (st, Cap::butt));
            }
            else if (st.keyword == "head")
            {
                argCount (5, 5);
                const P tip { arg (0), arg (1) };
                const double dirRad = arg (2) * degToRad, len = arg (3), half = arg (4);
                // Direction 0 points up, as with arcs: the base then lies len below the tip and
                // reaches half to either side, making it 2 * half wide.
                const P u { std::sin (dirRad), -std::cos (dirRad) }, n { -u.y, u.x };
                const P base = tip - u * len;
                Loop loop;
                loop.start = tip;
                loop.segs.push_back (lineSeg (base + n * half));
                loop.segs.push_back (lineSeg (base - n * half));
                shape = { loop };
                if (st.options.containsKey ("round"))
                    shape = fromJucePath (toJucePath (shape).createPathWithRoundedCorners ((float) ev.eval (st.options["round"])));
            }
            else if (st.keyword == "line")
            {
                argCount (5, 5);
                shape = lineBand ({ arg (0), arg (1) }, { arg (2), arg (3) }, arg (4), capOption (st, Cap::butt));
            }
            else if (st.keyword == "stroke")
            {
                if (st.args.size() < 2)
                    fail ("stroke T D");
                const double thickness = ev.eval (st.args[0]);
                const auto source = parsePathData (st.args, 1, ev);

                auto joint = juce::PathStrokeType::mitered;
                const auto j = st.options["join"];
                if (j == "round")
                    joint = juce::PathStrokeType::curved;
                else if (j == "bevel")
                    joint = juce::PathStrokeType::beveled;
                else if (j.isNotEmpty() && j != "miter")
                    fail ("unknown join " + j);
                const auto cap = capOption (st, Cap::butt);
                const auto endCap = cap == Cap::round ? juce::PathStrokeType::rounded
                                    : cap == Cap::square ? juce::PathStrokeType::square
                                                         : juce::PathStrokeType::butt;
                // The finer factor makes up for small boxes: a box of 24 gives 600 / 24 = 25,
                // while one of 600 or more stays at 1. It uses the box as known at this line, so
                // the box statement should come before the strokes.
                const double boxSize = juce::jmax (result.boxWidth, result.boxHeight, 1.0);
                const auto accuracy = (float) juce::jmax (1.0, 600.0 / boxSize);

                if (st.options.containsKey ("miter"))
                    fail ("a miter limit is not supported");
                const juce::PathStrokeType stroker ((float) thickness, joint, endCap);
                const auto exactJoin = joint == juce::PathStrokeType::curved ? Join::round
                                       : joint == juce::PathStrokeType::beveled ? Join::bevel
                                                                                : Join::miter;
                for (const auto& loop : source)
                {
                    // Exact parts overlap at joins, which is harmless when they add up. As a cut,
                    // an overlap would count 1 - 2 = -1 and be filled again, so cuts take the
                    // single outline below.
                    if (! st.isCut && isLinesAndArcs (loop))
                    {
                        // exact bands; each part wound as a filled area of its own
                        auto part = exactStroke (loop, thickness, exactJoin, cap);
                        transformShape (part, xf);
                        // Needed after the transform, since a mirror turns every part round, and
                        // one by one, since the parts come with different windings.
                        orient (part, true, true);
                        all.insert (all.end(), part.begin(), part.end());
                        continue;
                    }
                    // curves other than circular arcs: the framework's stroke, flattened finely
                    juce::Path outline;
                    stroker.createStrokedPath (outline, toJucePath ({ loop }), {}, accuracy);
                    auto part = fromJucePath (outline);
                    transformShape (part, xf);
                    // The stroke of a closed curve has an outer and an inner edge, so the loops
                    // are turned as a group to keep the inside empty.
                    orient (part, ! st.isCut, false);
                    all.insert (all.end(), part.begin(), part.end());
                }
                continue;
            }
            else
            {
                fail ("unknown statement " + st.keyword);
            }

            transformShape (shape, xf);
            // A cut is wound negatively and takes away one layer: over a single fill 1 - 1 = 0
            // leaves a hole, but over two overlapping fills 2 - 1 = 1 stays filled. Windings add
            // up, so the order of the statements does not matter.
            if (! keepWinding)
                orient (shape, ! st.isCut, eachLoopAlone);
            all.insert (all.end(), shape.begin(), shape.end());
        }
        catch (const CompileError& e)
        {
            // Adds the line number, counted from 1, to errors from any helper called for this
            // line. The checks after the loop concern the whole source and carry no number.
            fail ("line " + juce::String (lineIndex + 1) + ": " + e.what());
        }
    }

    if (result.boxWidth <= 0 || result.boxHeight <= 0)
        fail ("the source has no box");
    if (all.empty())
        fail ("the source draws nothing");

    auto path = toJucePath (all);
    if (stretch)
    {
        // Moves the outline to the origin and scales each axis on its own to fill the box, so the
        // proportions may change.
        const auto b = path.getBounds();
        path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                 .scaled ((float) result.boxWidth / b.getWidth(), (float) result.boxHeight / b.getHeight()));
    }

    const auto b = path.getBounds();
    // One per cent of the longer side: a 24 by 16 box allows 0.24 on each edge. The bounds take in
    // control points, so a curve whose handles stick out can fail although its visible edge fits.
    const double tolerance = 0.01 * juce::jmax (result.boxWidth, result.boxHeight);
    if (std::abs (b.getX()) > tolerance || std::abs (b.getY()) > tolerance
        || std::abs (b.getRight() - result.boxWidth) > tolerance || std::abs (b.getBottom() - result.boxHeight) > tolerance)
        fail ("the outline spans (" + juce::String (b.getX(), 3) + ", " + juce::String (b.getY(), 3) + ") to ("
              + juce::String (b.getRight(), 3) + ", " + juce::String (b.getBottom(), 3) + "), not the box 0 0 "
              + juce::String (result.boxWidth) + " " + juce::String (result.boxHeight));

    result.path = path;
    return result;
}

// The bytes are in JUCE's own binary path format, which juce::Path::loadPathFromData reads back.
juce::MemoryBlock toStream (const juce::Path& path)
{
    juce::MemoryOutputStream out;
    path.writePathToStream (out);
    return out.getMemoryBlock();
}

// A plain line gives a name; "a = b" gives the item a with aliasOf set to b. Comments and blank
// lines are dropped, the order is kept and duplicates are not checked.
std::vector<CatalogueItem> readCatalogue (const juce::File& file)
{
    std::vector<CatalogueItem> items;
    juce::StringArray lines;
    file.readLines (lines);
    for (auto line : lines)
    {
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;
        CatalogueItem item;
        item.name = line.upToFirstOccurrenceOf ("=", false, false).trim();
        if (line.containsChar ('='))
            item.aliasOf = line.fromFirstOccurrenceOf ("=", false, false).trim();
        items.push_back (item);
    }
    return items;
}

// Writes one keep statement per sub-path, because keep leaves the windings alone: holes still
// cancel their outlines when the lines are compiled again. There is no box line in the output, so
// the caller has to supply one before compileIcon accepts it.
juce::String pathToSource (const juce::Path& path, int decimals)
{
    juce::String out, line;
    // Drops trailing zeros and then a bare point: with three decimals, 2.5 is written as 2.5
    // rather than 2.500, and 3 as 3.
    auto num = [decimals] (float v) { return juce::String (v, decimals).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); };
    auto flush = [&]
    {
        if (line.isNotEmpty())
            out << "keep" << line << "\n";
        line.clear();
    };
    juce::Path::Iterator it (path);
    while (it.next())
    {
        using E = juce::Path::Iterator;
        switch (it.elementType)
        {
            case E::startNewSubPath:
                // A new sub-path ends the statement being collected; the first time, line is empty
                // and nothing is written.
                flush();
                line << " M " << num (it.x1) << " " << num (it.y1);
                break;
            case E::lineTo: line << " L " << num (it.x1) << " " << num (it.y1); break;
            case E::quadraticTo: line << " Q " << num (it.x1) << " " << num (it.y1) << " " << num (it.x2) << " " << num (it.y2); break;
            case E::cubicTo:
                line << " C " << num (it.x1) << " " << num (it.y1) << " " << num (it.x2) << " " << num (it.y2) << " " << num (it.x3)
                     << " " << num (it.y3);
                break;
            case E::closePath: line << " Z"; break;
        }
    }
    // No further sub-path start follows the last one, so its statement has to be written out here.
    flush();
    return out;
}
} // namespace qxiconc
