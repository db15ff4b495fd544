#include <set>

#include <gtest/gtest.h>

#include "gui/widgets/QxGateDirData.h"
#include "gui/widgets/QxTdWaveData.h"
#include "modulation/GateSeqDirShapeHelper.h"

namespace
{
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

/** Whether the direction line a, transformed by t, is the direction line b: the same polyline
    and the same arrowhead (whose two arms a mirror swaps). */
::testing::AssertionResult sameLine (const juce::Path& a, const juce::Path& b, juce::AffineTransform t = {})
{
    auto pa = pointsOf (a);
    const auto pb = pointsOf (b);
    if (pa.size() != pb.size() || pa.size() < 4)
        return ::testing::AssertionFailure() << pa.size() << " points against " << pb.size();
    for (auto& p : pa)
        p = p.transformedBy (t);
    const size_t n = pa.size();
    if (pa[n - 3].getDistanceFrom (pb[n - 3]) > 1.0e-3f)
        std::swap (pa[n - 3], pa[n - 1]);
    for (size_t i = 0; i < n; ++i)
        if (pa[i].getDistanceFrom (pb[i]) > 1.0e-3f)
            return ::testing::AssertionFailure() << "point " << i << ": " << pa[i].toString() << " against " << pb[i].toString();
    return ::testing::AssertionSuccess();
}

const juce::Rectangle<float> box (0.0f, 0.0f, 100.0f, 100.0f);
} // namespace

TEST (QxTdWaveData, TheCircleFillsItsBoxAndEveryCurveStaysInIt)
{
    juce::SharedResourcePointer<QxTdWaveData> curves;
    // Radius 50 about the centre, outlined 1 wide: half a unit beyond the box on every side.
    const auto circle = curves->getPath (4).getBounds();
    EXPECT_NEAR (circle.getX(), -0.5f, 0.01f);
    EXPECT_NEAR (circle.getY(), -0.5f, 0.01f);
    EXPECT_NEAR (circle.getWidth(), 101.0f, 0.02f);
    EXPECT_NEAR (circle.getHeight(), 101.0f, 0.02f);

    for (int i = 0; i < QxTdWaveData::numPaths; ++i)
    {
        const auto bounds = curves->getPath (i).getBounds();
        EXPECT_FALSE (bounds.isEmpty()) << i;
        EXPECT_TRUE (box.expanded (1.0f).contains (bounds)) << i;
        // Each curve is closed: it ends where it starts.
        const auto curve = pointsOf (QxTdWaveData::createCurve (i));
        ASSERT_EQ (curve.size(), 101u) << i;
        EXPECT_LT (curve.front().getDistanceFrom (curve.back()), 1.0e-3f) << i;
    }
    // Indices outside the six are held to them.
    EXPECT_EQ (&curves->getPath (-3), &curves->getPath (0));
    EXPECT_EQ (&curves->getPath (17), &curves->getPath (5));
}

TEST (QxTdWaveData, CurvesHaveTheirOwnExtents)
{
    // The three-cusped hypocycloid reaches from X = -1/2 to 1 and Y = +-sqrt(3)/2; the figure eight
    // and the astroid fill the box; the limacon's inner loop reaches just left of the centre.
    struct Row
    {
        int index;
        juce::Rectangle<float> extent; // of the sampled centre line
    };
    const Row rows[] = {
        { 0, { 0.0f, 0.0f, 100.0f, 100.0f } },
        { 1, { 0.0f, 0.0f, 100.0f, 100.0f } },
        { 2, { 25.0f, 6.70f, 75.0f, 86.60f } },
    };
    for (const auto& row : rows)
    {
        const auto bounds = QxTdWaveData::createCurve (row.index).getBounds();
        EXPECT_NEAR (bounds.getX(), row.extent.getX(), 0.2f) << row.index;
        EXPECT_NEAR (bounds.getY(), row.extent.getY(), 0.2f) << row.index;
        EXPECT_NEAR (bounds.getRight(), row.extent.getRight(), 0.2f) << row.index;
        EXPECT_NEAR (bounds.getBottom(), row.extent.getBottom(), 0.2f) << row.index;
    }
    const auto limacon = QxTdWaveData::createCurve (3).getBounds();
    EXPECT_LT (limacon.getX(), 50.0f);
    EXPECT_GT (limacon.getX(), 45.0f);
    EXPECT_NEAR (limacon.getRight(), 100.0f, 0.01f);
}

//==============================================================================
TEST (QxGateDirData, TheStepOrdersAreTheSequencersSpirals)
{
    for (int m = 0; m < QxGateDirData::numStepOrders; ++m)
    {
        SCOPED_TRACE (m);
        const auto& order = QxGateDirData::getStepOrder (m);
        EXPECT_EQ (&order, &GateSeqDirShapeHelper::spiral (m)); // one table
        // A spiral visits every step once, each step next to the one before.
        EXPECT_EQ (std::set<int> (order.begin(), order.end()).size(), 16u);
        for (size_t i = 1; i < order.size(); ++i)
        {
            const int a = order[i - 1], b = order[i];
            EXPECT_EQ (std::abs (a % 4 - b % 4) + std::abs (a / 4 - b / 4), 1) << "positions " << i - 1 << ", " << i;
        }
    }
    EXPECT_EQ (QxGateDirData::getStepOrder (0)[4], 7);
    EXPECT_EQ (&QxGateDirData::getStepOrder (9), &QxGateDirData::getStepOrder (3));
}

TEST (QxGateDirData, TheSpiralIconsAreOneSpiralMirroredAndTurned)
{
    const auto mirror = juce::AffineTransform (-1.0f, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f);
    const auto anticlockwise = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 50.0f, 50.0f);
    const auto clockwise = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, 50.0f, 50.0f);
    const auto icon = [] (int i) { return QxGateDirData::createDirectionLine (i); };

    EXPECT_TRUE (sameLine (icon (6), icon (7), mirror));
    EXPECT_TRUE (sameLine (icon (6), icon (8), mirror.followedBy (anticlockwise)));
    EXPECT_TRUE (sameLine (icon (6), icon (9), clockwise));
    // The rows, columns and snakes come in mirrored pairs too.
    EXPECT_TRUE (sameLine (icon (0), icon (1), mirror));
    EXPECT_TRUE (sameLine (icon (2), icon (3), mirror));
    EXPECT_TRUE (sameLine (icon (4), icon (5), mirror));

    // The spiral runs through the cell centres in the order of its table and ends in an arrow.
    const auto spiral = pointsOf (icon (6));
    const auto& order = QxGateDirData::getStepOrder (0);
    ASSERT_EQ (spiral.size(), 16u + 3u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (spiral[i], QxGateDirData::cellCentre (order[i]));
    EXPECT_EQ (spiral[17], spiral[15]); // the arrow's tip is the line's end
}

TEST (QxGateDirData, ArrowsPointTheWayTheLinesRun)
{
    struct Row
    {
        int icon;
        juce::Point<float> direction; // of the last stretch of the line
    };
    const Row rows[] = { { 0, { 1, 0 } }, { 1, { -1, 0 } }, { 2, { 0, 1 } }, { 3, { 0, 1 } }, { 4, { -1, 0 } }, { 5, { 1, 0 } } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.icon);
        const auto p = pointsOf (QxGateDirData::createDirectionLine (row.icon));
        ASSERT_GE (p.size(), 5u);
        const auto end = p[p.size() - 4], before = p[p.size() - 5];
        const auto d = (end - before) / end.getDistanceFrom (before);
        EXPECT_NEAR (d.x, row.direction.x, 1.0e-4f);
        EXPECT_NEAR (d.y, row.direction.y, 1.0e-4f);
        // Both arms of the arrowhead lie behind the tip.
        EXPECT_LT ((p[p.size() - 3] - end).getDotProduct (d), 0.0f);
        EXPECT_LT ((p[p.size() - 1] - end).getDotProduct (d), 0.0f);
    }
}

TEST (QxGateDirData, TheIconsAreHollowDoubleLinesInsideTheBox)
{
    juce::SharedResourcePointer<QxGateDirData> dirs;
    for (int i = 0; i < QxGateDirData::numPaths; ++i)
    {
        SCOPED_TRACE (i);
        const auto& path = dirs->getPath (i);
        EXPECT_TRUE (box.expanded (6.0f).contains (path.getBounds()));
        EXPECT_TRUE (box.getCentre().getDistanceFrom (path.getBounds().getCentre()) < 12.0f);
        // Hollow: a point on the centre line of a long straight stretch is not filled, points 2
        // and 1 units beside it (the 4-unit band's edge, widened 2) are.
        const auto line = pointsOf (QxGateDirData::createDirectionLine (i));
        const auto mid = (line[0] + line[1]) * 0.5f;
        const auto along = (line[1] - line[0]) / line[0].getDistanceFrom (line[1]);
        const juce::Point<float> across (-along.y, along.x);
        const float half = i >= 6 ? 1.5f : 2.0f;
        EXPECT_FALSE (path.contains (mid)) << mid.toString();
        EXPECT_TRUE (path.contains (mid + across * half));
        EXPECT_TRUE (path.contains (mid - across * half));
        EXPECT_FALSE (path.contains (mid + across * (half + 2.0f)));
    }
}
