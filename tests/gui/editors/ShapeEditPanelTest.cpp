/*
 * Drives the shaper's curve editor through synthetic mouse events and checks three views of one
 * curve: the points and handles on the canvas, the text entries in the value tree, and the curve
 * the engine plays. An edit changes the canvas first; a short timer, or closing the window, then
 * writes it to the tree as one undo step, while undo and reloads go from the tree back to the
 * canvas. Each test builds its own rig, so no curve or undo history carries over. The constrainer
 * that snaps and limits drags is also tested alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ShaperEditorRig.h"
#include "dsp/QxShaperCurve.h"

using qxtest::PanelFixture;
using qxtest::PropertyLog;
using qxtest::ShaperEditorRig;

namespace
{
// The cells lie side by side, so across they give the boundaries 0, 13 and 26, while both share
// the same vertical span, 0 to 10. One list can therefore test snapping on either axis.
juce::RectangleList<int> twoCells()
{
    juce::RectangleList<int> cells;
    cells.addWithoutMerging ({ 0, 0, 13, 10 });
    cells.addWithoutMerging ({ 13, 0, 13, 10 });
    return cells;
}

/** The points the canvas holds, as (x, y, curve). */
std::vector<std::tuple<float, float, float>> held (ShaperEditorRig& rig) { return rig.canvas().getPointList(); }
} // namespace

//==============================================================================
TEST (ShapeEditPanel, GeometryAt850x213)
{
    ShaperEditorRig rig;
    auto& c = rig.canvas();
    ASSERT_EQ (c.getBounds(), juce::Rectangle<int> (10, 0, 850, 213));
    EXPECT_EQ (c.radius, 8.0f);
    // The numbers the later tests rely on: the area starts at x = radius + 1 = 9 and y = radius =
    // 8, and holds 64 columns of 13 and 16 rows of 12. A point (x, y) thus has its centre at (9 +
    // 832 x, 200 - 192 y); for example (0.25, 0.5) is at pixel (217, 104).
    EXPECT_EQ (c.area, juce::Rectangle<float> (9.0f, 8.0f, 832.0f, 192.0f));
    EXPECT_EQ (c.points[0]->getWidth(), 16);
    ASSERT_EQ (c.columnCells.getNumRectangles(), 64);
    ASSERT_EQ (c.rowCells.getNumRectangles(), 16);
    for (int j = 0; j < 64; ++j)
        ASSERT_EQ (c.columnCells.getRectangle (j), juce::Rectangle<int> (9 + 13 * j, 8, 13, 192)) << j;
    for (int j = 0; j < 16; ++j)
        ASSERT_EQ (c.rowCells.getRectangle (j), juce::Rectangle<int> (9, 8 + 12 * j, 832, 12)) << j;
    // The default triangle: point 0 at the bottom-left corner, point 1 at the top at mid-width.
    EXPECT_EQ (rig.pointCentre (0), juce::Point<int> (9, 200));
    EXPECT_EQ (rig.pointCentre (1), juce::Point<int> (425, 8));
}

TEST (ShapeEditPanel, SmallPanelsKeepAtLeastRadiusThree)
{
    ShaperEditorRig rig;
    auto& c = rig.canvas();
    // At a height of 8 the minimum radius leaves no room for the curve. The area must then stop at
    // height 0 and not turn negative, and the same holds for a canvas of no size at all.
    c.setSize (40, 8);
    EXPECT_EQ (c.radius, 3.0f);
    EXPECT_EQ (c.area.getHeight(), 0.0f);
    c.setSize (0, 0);
    EXPECT_EQ (c.area, juce::Rectangle<float> (4.0f, 3.0f, 0.0f, 0.0f));
}

//==============================================================================
TEST (MyConstrainer, SnapsToTheNearestCellBoundaryTheLowerOneOnATie)
{
    const struct
    {
        // Values outside the cells go to the nearest end: -5 to 0 and 99 to 26. Between them the
        // switch lies half way: 6 is 6 from 0 and 7 from 13, so it goes down, and 7 goes up.
        int v, expected;
    } cases[] = { { -5, 0 }, { 0, 0 }, { 6, 0 }, { 7, 13 }, { 19, 13 }, { 20, 26 }, { 99, 26 } };
    for (const auto& c : cases)
        EXPECT_EQ (MyConstrainer::snapToCells (c.v, twoCells(), true), c.expected) << c.v;
    // This is the real tie: 5 is as far from 0 as from 10, and the lower boundary wins. Cells 13
    // wide cannot show it, as no whole number lies midway between their edges.
    EXPECT_EQ (MyConstrainer::snapToCells (5, twoCells(), false), 0) << "rows use y and height";
    EXPECT_EQ (MyConstrainer::snapToCells (6, twoCells(), false), 10);
    EXPECT_EQ (MyConstrainer::snapToCells (1234, {}, true), 1234) << "an empty list leaves v";
}

TEST (MyConstrainer, CheckBounds)
{
    struct Case
    {
        const char* what;
        bool handle, xLock;
        juce::Rectangle<int> proposed, previous, expected;
    };
    // Limit (0, 0) .. (100, 60) with snap cells of 13 across and 10 down (only two of each: past
    // them the far end of the last cell).
    const Case cases[] = {
        { "handle keeps x, y clamped", true, false, { 50, 90, 10, 10 }, { 20, 20, 10, 10 }, { 20, 55, 10, 10 } },
        { "handle not snapped", true, false, { 30, 2, 10, 10 }, { 20, 20, 10, 10 }, { 20, 2, 10, 10 } },
        { "point 0 keeps x, y snapped", false, true, { 60, 2, 10, 10 }, { -5, 30, 10, 10 }, { -5, 5, 10, 10 } },
        { "point snapped both ways", false, false, { 9, 9, 10, 10 }, { 0, 0, 10, 10 }, { 8, 5, 10, 10 } },
        { "zero width untouched", false, false, { 7, 7, 0, 10 }, { 0, 0, 10, 10 }, { 7, 7, 0, 10 } },
        { "zero height untouched", true, false, { 7, 7, 10, 0 }, { 0, 0, 10, 10 }, { 7, 7, 10, 0 } },
    };
    for (const auto& c : cases)
    {
        MyConstrainer k;
        k.isHandle = c.handle;
        k.xLock = c.xLock;
        k.limit = { 0, 0, 100, 60 };
        juce::RectangleList<int> rows;
        rows.addWithoutMerging ({ 0, 0, 100, 10 });
        rows.addWithoutMerging ({ 0, 10, 100, 10 });
        k.columnCells = twoCells();
        k.rowCells = rows;
        auto bounds = c.proposed;
        // The limits argument is left empty and no edge is marked as being stretched, as in a
        // plain move, so the result has to come from the constrainer's own limit and cells.
        k.checkBounds (bounds, c.previous, {}, false, false, false, false);
        EXPECT_EQ (bounds, c.expected) << c.what;
    }
}

TEST (MyConstrainer, ClampsAgainAfterTheSnapSoANeighbourIsNeverPassed)
{
    // Neighbours off the column lines: the limit's centre range is 20..24; the snap would carry
    // the centre to 26 (past the right neighbour) or 13 (past the left one).
    MyConstrainer k;
    // The width is the 4 pixels the centre may travel plus the point's own width of 10, which
    // gives the centre range 20 to 24.
    k.limit = { 20, 0, 4 + 10, 60 };
    k.columnCells = twoCells();
    // All three centres are nearer to 26 than to 13, so each snaps to 26, two pixels past the
    // range. Clamping only before the snap would let the point pass its neighbour, and the x
    // values would no longer ascend.
    for (int proposedCentre : { 21, 23, 24 })
    {
        juce::Rectangle<int> bounds (proposedCentre - 5, 0, 10, 10);
        k.checkBounds (bounds, bounds, {}, false, false, false, false);
        EXPECT_GE (bounds.getCentreX(), 20) << proposedCentre;
        EXPECT_LE (bounds.getCentreX(), 24) << proposedCentre;
    }
}

//==============================================================================
TEST (ShapeEditPanel, CurveFactorAndStraightSegments)
{
    // Small curve values are softened: 0.25 gives 0.15625, while 0.5 stays 0.5. The negative input
    // shows that the sign carries through and the amount stays the same.
    EXPECT_FLOAT_EQ (QxShaperCurve::curveFactor (0.25f), 5.0f / 32.0f);
    EXPECT_FLOAT_EQ (QxShaperCurve::curveFactor (-0.25f), -5.0f / 32.0f);
    EXPECT_FLOAT_EQ (QxShaperCurve::curveFactor (0.5f), 0.5f);

    // The rising segment of the default triangle drawn with a curve: the stroke passes through
    // the straight line's middle only when the segment is (visually) straight.
    for (const auto& [text, straight] : { std::pair<const char*, bool> { "0,0,0.0005", true }, { "0,0,0", true }, { "0,0,1", false },
                                          { "0,0,-1", false }, { "0,0,0.25", false } })
    {
        ShaperEditorRig rig (ShaperEditorRig::curveOf ({ text, "0.5,1,0", "-1.,-1.,-1." }));
        const auto a = rig.pointCentre (0).toFloat(), b = rig.pointCentre (1).toFloat();
        // With the ends at (9, 200) and (425, 8) the middle is (217, 104). A value as small as
        // 0.0005 must still count as straight, while 0.25 already has to bend the stroke away from
        // that pixel.
        const auto middle = (a + b) * 0.5f;
        EXPECT_EQ (rig.canvas().curveDrawable.getPath().contains (middle), straight) << text;
    }
}

TEST (ShapeEditPanel, HandlePlacement)
{
    // Rising segment (0, 0) -> (0.5, 1), then the closing segment falling to (1, 0). Centre y of
    // the handle for the rising segment: the start level at curve 1, the end level at -1, half
    // way at 0, a quarter of the height above the start at 0.5.
    struct Case
    {
        const char* first;
        int expectedCentreY;
    };
    // The handle sits at the segment's mid-width, x = 9 + 832 / 4 = 217, and (1 - curve) / 2 of
    // the way from the start level to the end level. Curve 0.5 gives a quarter of 192, which is
    // 48, so y = 200 - 48 = 152.
    const Case cases[] = { { "0,0,1", 200 }, { "0,0,-1", 8 }, { "0,0,0", 104 }, { "0,0,0.5", 152 } };
    for (const auto& c : cases)
    {
        ShaperEditorRig rig (ShaperEditorRig::curveOf ({ c.first, "0.5,1,0", "-1.,-1.,-1." }));
        EXPECT_EQ (rig.handleCentre (0), juce::Point<int> (217, c.expectedCentreY)) << c.first;
    }
    // The falling closing segment at curve 0.5: a quarter of the height below its start.
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0,0", "0.5,1,0.5", "-1.,-1.,-1." }));
    // The same rule on a falling segment counts down from its start at y = 8: 8 + 48 = 56.
    EXPECT_EQ (rig.handleCentre (1), juce::Point<int> (633, 56));
}

//==============================================================================
TEST (ShapeEditPanel, DraggingAPointRewritesOnlyItsEntryAndTheEnginePlaysIt)
{
    ShaperEditorRig rig;
    const auto* played = rig.playedCurve();
    ASSERT_NE (played, nullptr);
    ASSERT_EQ (played->getNumPoints(), 2);
    EXPECT_FLOAT_EQ (played->getPoint (1).x, 0.5f);

    // The log starts after the rig has opened, so it holds only the names of properties that the
    // drag itself changes.
    PropertyLog log (rig.curve());
    // Point 1 dragged in two steps, with a pause longer than the write-back delay in between.
    auto& point = *rig.canvas().points[1];
    point.mouseDown (PanelFixture::event (point, point.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::leftButtonModifier));
    // The press goes to the point but the moves and the release go to the canvas, which moves
    // whichever point it holds. A test that sent the moves to the point would skip that path.
    rig.canvas().mouseDrag (PanelFixture::event (rig.canvas(), { 300.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier));
    ShaperEditorRig::settle (150);
    rig.canvas().mouseDrag (PanelFixture::event (rig.canvas(), { 217.0f, 104.0f }, juce::ModifierKeys::leftButtonModifier));
    rig.canvas().mouseUp (PanelFixture::event (rig.canvas(), { 217.0f, 104.0f }));

    // Entries count from 1 and points from 0, so point 1 is stored in S2. Pixel (217, 104) reads
    // back as x = 208 / 832 = 0.25 and y = 96 / 192 = 0.5.
    EXPECT_EQ (rig.entry (2), "0.25,0.5,0");
    EXPECT_EQ (rig.entry (1), "0.,0.,0.") << "unchanged numbers are not rewritten";
    EXPECT_EQ (rig.entry (3), "-1.,-1.,-1.");
    EXPECT_TRUE (log.names.contains ("S2"));
    EXPECT_FALSE (log.names.contains ("S1"));
    EXPECT_FALSE (log.names.contains ("S3"));
    EXPECT_TRUE (log.names.contains ("Z"));
    EXPECT_EQ (rig.undoSteps(), 1) << "one drag, one step, whatever its pauses";

    // The played curve is fetched again after each change, so that the checks read what is playing
    // now and not through a pointer taken before the edit.
    played = rig.playedCurve();
    ASSERT_EQ (played->getNumPoints(), 2);
    EXPECT_FLOAT_EQ (played->getPoint (1).x, 0.25f);
    EXPECT_FLOAT_EQ (played->getPoint (1).y, 0.5f);

    rig.undo();
    EXPECT_EQ (rig.entry (2), "0.5,1.,0.");
    EXPECT_EQ (rig.pointCentre (1), juce::Point<int> (425, 8));
    ShaperEditorRig::settle();
    // The dots in the text are the proof: the editor would have written the same numbers as
    // "0.5,1,0". Such a write would also be a new undoable action, and that discards the redo
    // history.
    EXPECT_EQ (rig.entry (2), "0.5,1.,0.") << "the refresh writes nothing back";
    EXPECT_TRUE (rig.um().canRedo()) << "and keeps the redo";
    played = rig.playedCurve();
    EXPECT_FLOAT_EQ (played->getPoint (1).x, 0.5f);
    EXPECT_FLOAT_EQ (played->getPoint (1).y, 1.0f);
}

TEST (ShapeEditPanel, PointDragsStayBetweenTheirNeighboursAndPointZeroOnTheLeftEdge)
{
    // The points start at x = 0, 0.25 and 0.75 on one level, and the drags build on each other:
    // when point 2 is moved, point 1 already lies on point 0.
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0.5,0", "0.25,0.5,0", "0.75,0.5,0", "-1.,-1.,-1." }));
    auto& c = rig.canvas();
    rig.drag (*c.points[1], { 800, 104 }); // far past point 2
    EXPECT_EQ (rig.pointCentre (1).x, rig.pointCentre (2).x) << "stops on its neighbour's x";
    rig.drag (*c.points[1], { 0, 104 });
    EXPECT_EQ (rig.pointCentre (1).x, rig.pointCentre (0).x);
    rig.drag (*c.points[2], { 900, 400 }); // the last point: right edge minus a, bottom row
    // The right edge is 9 + 832 = 841 and 8 is the radius. The last point has to stay short of x =
    // 1, because the closing segment still needs room to run to the end.
    EXPECT_LE (rig.pointCentre (2).x, 841 - 8);
    EXPECT_LT (std::get<0> (held (rig)[2]), 1.0f);
    EXPECT_EQ (rig.pointCentre (2).y, 200);
    rig.drag (*c.points[0], { 400, 30 });
    // Row lines lie at 8, 20, 32 and so on; the target y of 30 is 2 away from 32 and 10 away from
    // 20.
    EXPECT_EQ (rig.pointCentre (0), juce::Point<int> (9, 32)) << "x stays 0, y snapped to a row";
    // Neighbours may share an x, which draws a vertical step, so the order is checked as not
    // descending and not as strictly rising.
    for (size_t i = 1; i < held (rig).size(); ++i)
        EXPECT_GE (std::get<0> (held (rig)[i]), std::get<0> (held (rig)[i - 1]));
}

TEST (ShapeEditPanel, HandleDragsBendTheSegmentInsideItsBand)
{
    ShaperEditorRig rig;
    auto& h = *rig.canvas().handles[0];
    const int x = rig.handleCentre (0).x;
    // The band spans the levels of the segment's two ends, y = 8 to 200. A target of 400 stops at
    // 200, the start level, which means curve 1; the target of -50 further down stops at 8, which
    // means -1.
    rig.drag (h, { 500, 400 }); // sideways and far below the band
    EXPECT_EQ (rig.handleCentre (0), juce::Point<int> (x, 200));
    EXPECT_FLOAT_EQ (std::get<2> (held (rig)[0]), 1.0f) << "at the start point's level";
    rig.drag (*rig.canvas().handles[0], { x, -50 });
    EXPECT_FLOAT_EQ (std::get<2> (held (rig)[0]), -1.0f);
    EXPECT_EQ (rig.entry (1), "0,0,-1");

    // Between two points at one level a handle cannot move and holds 0.
    ShaperEditorRig flat (ShaperEditorRig::curveOf ({ "0,0.5,0.7", "0.5,0.5,0", "-1.,-1.,-1." }));
    // With both ends at y = 0.5 the band has no height, so no position in it can stand for a
    // curve. The 0.7 given in the entry therefore ends up as 0.
    const auto before = flat.handleCentre (0);
    flat.drag (*flat.canvas().handles[0], { before.x, 10 });
    EXPECT_EQ (flat.handleCentre (0), before);
    EXPECT_EQ (std::get<2> (held (flat)[0]), 0.0f);
}

//==============================================================================
TEST (ShapeEditPanel, AddingPoints)
{
    struct Case
    {
        const char* what;
        int mode;
        bool doubleClick; // else a right click
        juce::Point<int> at;
        // A newIndex of -1 marks a gesture that must add nothing in that mode; x and y are then
        // unused.
        int expectedPoints, newIndex;
        float x, y;
    };
    // The clicks need not hit a grid line: (220, 100) snaps to (217, 104) and so gives (0.25,
    // 0.5), and (425, 150) snaps to (425, 152), which gives y = 48 / 192 = 0.25.
    const Case cases[] = {
        { "double-click, mode 0", 0, true, { 220, 100 }, 3, 1, 0.25f, 0.5f },
        { "on a point's x: after it", 0, true, { 425, 150 }, 3, 2, 0.5f, 0.25f },
        { "right of every point: at the end", 0, true, { 633, 200 }, 3, 2, 0.75f, 0.0f },
        { "right click, mode 1", 1, false, { 220, 100 }, 3, 1, 0.25f, 0.5f },
        { "right click in mode 0", 0, false, { 220, 100 }, 2, -1, 0, 0 },
        { "double-click in mode 1", 1, true, { 220, 100 }, 2, -1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0,0.5", "0.5,1,0", "-1.,-1.,-1." }));
        rig.canvas().setAddDelMode (c.mode);
        if (c.doubleClick)
            rig.doubleClickCanvas (c.at);
        else
            rig.rightClickCanvas (c.at);
        const auto list = held (rig);
        ASSERT_EQ ((int) list.size(), c.expectedPoints) << c.what;
        EXPECT_EQ (rig.canvas().getDraggedComponent(), nullptr) << c.what << ": released";
        if (c.newIndex < 0)
        {
            EXPECT_EQ (rig.undoSteps(), 0) << c.what;
            continue;
        }
        EXPECT_FLOAT_EQ (std::get<0> (list[(size_t) c.newIndex]), c.x) << c.what;
        EXPECT_FLOAT_EQ (std::get<1> (list[(size_t) c.newIndex]), c.y) << c.what;
        EXPECT_EQ (std::get<2> (list[(size_t) c.newIndex]), 0.0f) << c.what << ": straight after the new point";
        // A curve value belongs to the point where its segment starts. A new point 1 splits the
        // first segment, whose start keeps 0.5; a new point 2 follows the old point 1, whose curve
        // was 0 from the beginning.
        EXPECT_EQ (std::get<2> (list[(size_t) c.newIndex - 1]), c.newIndex == 1 ? 0.5f : 0.0f) << c.what << ": the split keeps its curve";
        // Three points fill S1 to S3, so the end marker has to move from S3 to S4. Otherwise a
        // reader would stop before the last point.
        EXPECT_EQ (rig.entry (4), "-1.,-1.,-1.") << c.what;
        EXPECT_EQ (rig.undoSteps(), 1) << c.what;
        // Each component carries its own index, so an insertion in the middle must renumber the
        // points that come after it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (rig.canvas().points[(size_t) i]->index, i);
    }
}

TEST (ShapeEditPanel, RefusesThe200thPointSoTheEndMarkerFitsInS200)
{
    juce::StringArray texts;
    // The x values run from 0 to 0.198, which leaves the right part of the canvas empty. The
    // double-click at x = 700 below would otherwise be an ordinary append.
    for (int i = 0; i < 199; ++i)
        texts.add (juce::String (i / 1000.0) + ",0.5,0");
    ShaperEditorRig rig ([&texts] (juce::ValueTree& unit) {
        juce::ValueTree curve (ModShaperHandler::curveTreeType);
        for (int i = 0; i < texts.size(); ++i)
            curve.setProperty ("S" + juce::String (i + 1), texts[i], nullptr);
        curve.setProperty ("S200", "-1.,-1.,-1.", nullptr);
        unit.appendChild (curve, nullptr);
    });
    ASSERT_EQ (rig.canvas().points.size(), 199u);
    rig.doubleClickCanvas ({ 700, 100 });
    EXPECT_EQ (rig.canvas().points.size(), 199u);
    EXPECT_EQ (rig.entry (200), "-1.,-1.,-1.");
    EXPECT_FALSE (rig.curve().hasProperty ("S201"));
}

TEST (ShapeEditPanel, DeletingPoints)
{
    struct Case
    {
        const char* what;
        int mode;
        bool doubleClick;
        int index, expectedPoints;
    };
    // The gestures follow the same mode rule as adding: double-click in mode 0, right click in
    // mode 1. Point 0 is exempt because the curve has to begin at x = 0.
    const Case cases[] = {
        { "double-click, mode 0", 0, true, 1, 2 },  { "right click, mode 1", 1, false, 1, 2 },  { "point 0 never", 0, true, 0, 3 },
        { "right click in mode 0", 0, false, 1, 3 }, { "double-click in mode 1", 1, true, 1, 3 },
    };
    for (const auto& c : cases)
    {
        ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0,0.5", "0.25,1,-0.5", "0.5,0.2,0", "-1.,-1.,-1." }));
        rig.canvas().setAddDelMode (c.mode);
        auto& p = *rig.canvas().points[(size_t) c.index];
        const auto at = p.getLocalBounds().getCentre().toFloat();
        // Either call may delete the component that receives it, so p is not used after this and
        // the checks go through the canvas and the tree.
        if (c.doubleClick)
            p.mouseDoubleClick (PanelFixture::event (p, at, juce::ModifierKeys::leftButtonModifier, 2));
        else
            p.mouseDown (PanelFixture::event (p, at, juce::ModifierKeys::rightButtonModifier));
        const auto list = held (rig);
        ASSERT_EQ ((int) list.size(), c.expectedPoints) << c.what;
        if (c.expectedPoints == 3)
            continue;
        // Removing point 1 joins two segments with the curves 0.5 and -0.5. The joined one still
        // starts at point 0 and so keeps 0.5, while the old S3 moves up to S2 and the marker to
        // S3.
        EXPECT_EQ (std::get<2> (list[0]), 0.5f) << c.what << ": the merged segment keeps the first curve";
        EXPECT_EQ (rig.entry (2), "0.5,0.2,0") << c.what;
        EXPECT_EQ (rig.entry (3), "-1.,-1.,-1.") << c.what;
        EXPECT_EQ (rig.undoSteps(), 1) << c.what;
        rig.undo();
        EXPECT_EQ (rig.canvas().points.size(), 3u) << c.what;
    }
    // With two points left nothing is deleted.
    ShaperEditorRig two;
    auto& p = *two.canvas().points[1];
    p.mouseDoubleClick (PanelFixture::event (p, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (two.canvas().points.size(), 2u);
}

TEST (ShapeEditPanel, TheDraggedReferenceNeverOutlivesItsPoint)
{
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0,0", "0.25,1,0", "0.5,0.2,0", "-1.,-1.,-1." }));
    auto& c = rig.canvas();
    const auto before = rig.curve().createCopy();
    // A double-click adds a point that stays held until the release; a rebuild meanwhile lets go
    // (and the tree wins: the unwritten point is dropped).
    c.mouseDown (PanelFixture::event (c, { 700.0f, 100.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    // Press and double-click come without a release, so the new point is still held when the
    // reload rebuilds the points from the tree.
    c.mouseDoubleClick (PanelFixture::event (c, { 700.0f, 100.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    ASSERT_NE (c.getDraggedComponent(), nullptr);
    c.loadStateFromVt();
    EXPECT_EQ (c.getDraggedComponent(), nullptr);
    // The rest of the gesture arrives after the held point has gone. If the canvas still referred
    // to it, these events would reach a deleted component.
    c.mouseDrag (PanelFixture::event (c, { 300.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (PanelFixture::event (c, { 300.0f, 50.0f }));
    ShaperEditorRig::settle();
    EXPECT_EQ (held (rig).size(), 3u);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ (rig.entry (n), before["S" + juce::String (n)].toString()) << "a drag without a held point is ignored";

    // Deleting the held point clears the reference too.
    auto& p = *c.points[1];
    p.mouseDown (PanelFixture::event (p, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier));
    // The address is compared while the point is still alive; the double-click that follows
    // deletes it, and from there on p must not be touched.
    ASSERT_EQ (c.getDraggedComponent(), &p);
    p.mouseDoubleClick (PanelFixture::event (p, { 8.0f, 8.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (c.getDraggedComponent(), nullptr);
    c.mouseDrag (PanelFixture::event (c, { 300.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (PanelFixture::event (c, { 300.0f, 50.0f }));
    EXPECT_EQ (held (rig).size(), 2u);
    EXPECT_EQ (rig.entry (2), "0.5,0.2,0");
}

TEST (ShapeEditPanel, APendingChangeIsWrittenWhenTheWindowGoes)
{
    ShaperEditorRig rig;
    // The entry still has its old text right after the drag, so the new value exists only on the
    // canvas. Destroying the window has to write it out, and as a normal undoable step, or the
    // last edit before closing would be lost.
    rig.drag (*rig.canvas().points[1], { 217, 104 }, false); // no release, no time for the timer
    EXPECT_EQ (rig.entry (2), "0.5,1.,0.");
    rig.window.reset();
    EXPECT_EQ (rig.entry (2), "0.25,0.5,0");
    EXPECT_EQ (rig.undoSteps(), 1);
}

//==============================================================================
TEST (ShapeEditPanel, OpeningOnHostileCurvesShowsARepairedCurveAndAddsNoStep)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&)> prepare;
        int expectedPoints; // -1: any, at most 200
    };
    // The entries break three rules at once: there are far more than the 200 allowed, their x
    // values descend from 0.9999 to 0, and no end marker follows them.
    auto many = [] (juce::ValueTree& unit) {
        juce::ValueTree curve (ModShaperHandler::curveTreeType);
        for (int n = 1; n <= 10000; ++n)
            curve.setProperty ("S" + juce::String (n), juce::String ((10000 - n) / 10000.0) + "," + juce::String ((n % 7) / 6.0) + ",0.9", nullptr);
        unit.appendChild (curve, nullptr);
    };
    // Repair keeps the number of points where it can: unreadable numbers still yield a point, and
    // descending x values are put right without dropping an entry. A tree with no S entries, or
    // with no curve at all, gives the two points of the default.
    const Case cases[] = {
        { "10 000 entries", many, 200 },
        { "NaN and text", ShaperEditorRig::curveOf ({ "nan,nan,nan", "abc", "0.5,inf,x", "-1.,-1.,-1." }), 3 },
        { "descending x", ShaperEditorRig::curveOf ({ "0.9,0.2,0", "0.6,0.8,0", "0.1,0.4,0", "-1.,-1.,-1." }), 3 },
        { "first x not 0", ShaperEditorRig::curveOf ({ "0.3,0.2,0", "0.6,0.8,0", "-1.,-1.,-1." }), 2 },
        { "only Z",
          [] (juce::ValueTree& unit) {
              juce::ValueTree curve (ModShaperHandler::curveTreeType);
              curve.setProperty ("Z", 1, nullptr);
              unit.appendChild (curve, nullptr);
          },
          2 },
        { "no curve child", [] (juce::ValueTree&) {}, 2 },
    };
    for (const auto& c : cases)
    {
        ShaperEditorRig rig (c.prepare);
        const auto list = held (rig);
        EXPECT_EQ ((int) list.size(), c.expectedPoints) << c.what;
        EXPECT_EQ (std::get<0> (list[0]), 0.0f) << c.what;
        for (size_t i = 1; i < list.size(); ++i)
        {
            ASSERT_GE (std::get<0> (list[i]), std::get<0> (list[i - 1])) << c.what;
            ASSERT_TRUE (std::isfinite (std::get<1> (list[i]))) << c.what;
        }
        // Repairing on load is not an edit by the user. If it were recorded, the first undo in a
        // freshly opened editor would appear to do nothing or bring the broken curve back.
        EXPECT_FALSE (rig.couldUndoAfterOpening) << c.what << ": opening added no undo step";
        // What the tree now holds reads back as what is shown.
        const auto reread = ModShaperHandler::readPoints (rig.curve());
        ASSERT_EQ (reread.size(), list.size()) << c.what;
        // This guards against a repair that exists only on screen: reading the tree must lead to
        // the same points the user sees, or the sound and the picture would differ.
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_FLOAT_EQ (std::get<0> (reread[i]), std::get<0> (list[i])) << c.what;
    }
}

TEST (ShapeEditPanel, AnInvalidUnitTreeShowsTheDefaultAndWritesNothing)
{
    ShaperEditorRig rig ({}, false);
    EXPECT_EQ (held (rig).size(), 2u);
    EXPECT_FALSE (rig.unit().isValid());
    // The click and the closing of the window both lead to a write-back when there is a tree. Here
    // neither may create one or leave an undo step.
    rig.doubleClickCanvas ({ 220, 100 });
    rig.window.reset();
    EXPECT_FALSE (rig.unit().isValid());
    EXPECT_EQ (rig.undoSteps(), 0);
}

TEST (ShapeEditPanel, PresetElementCarriesTheCurveTree)
{
    // The end marker is in S3, so S4 lies beyond the curve and is never shown as a point. It is
    // there to tell a copy of the whole tree from an export of the visible points.
    ShaperEditorRig rig (ShaperEditorRig::curveOf ({ "0,0,0", "0.5,1,0", "-1.,-1.,-1.", "0.9,0.9,0" }));
    // The first write-back (40 ms after opening) flips "Z"; a slow machine may not have run it yet.
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return rig.curve().hasProperty ("Z"); }, 2000));
    const auto xml = rig.canvas().getXmlStateForSaveingPreset ("Mine");
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("editorvt"));
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Mine");
    EXPECT_EQ (xml->getStringAttribute ("S4"), "0.9,0.9,0") << "stale entries above the marker travel too";
    EXPECT_TRUE (xml->hasAttribute ("Z"));
}

TEST (ShapeEditPanel, NumbersInTheDefaultStreamFormat)
{
    // Numbers get six significant digits without trailing zeros, so 0.1f, which is about
    // 0.1000000015 as a double, becomes "0.1". Negative zero and NaN are the exceptions: a plain
    // stream would print "-0" and "nan", but the entries have to hold "0".
    const struct
    {
        double v;
        const char* text;
    } cases[] = { { 0.5, "0.5" }, { 1.0, "1" }, { 0.0, "0" }, { -0.3, "-0.3" }, { (double) 0.1f, "0.1" }, { 1.0 / 3.0, "0.333333" },
                  { -0.0, "0" }, { std::nan (""), "0" } };
    for (const auto& c : cases)
        EXPECT_EQ (ShapeEditPanel::formatNumber (c.v), c.text) << c.v;
}
