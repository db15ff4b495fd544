/*
 * Checks the shaper modulation source from its stored text up to a whole processor. Point texts
 * are parsed and repaired into a point list, a curve object turns phases into levels, and the
 * running source plays that curve at a set rate, level, jitter and smoothing. The curve tests
 * compare against closed-form values, while the source tests render blocks through a harness and
 * read the output, the published value and the shown phase. Source tests render past the level's
 * short rise before they measure, since values during the rise sit below the curve. The last test
 * saves one processor's state and plays it in another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "ModRig.h"
#include "SourceHarness.h"
#include "dsp/QxShaperCurve.h"
#include "modulation/ModShaperHandler.h"
#include "modulation/QxShaperEngine.h"

using namespace qxtest;

namespace
{
// The source's tree type carries this number too: tests that fetch the child directly ask for
// "M19100".
constexpr int shaperId = 19100;
using Points = std::vector<ModShaperHandler::PointTuple>;

/** Shaper rate value x for f Hz on the free curve 0.01 + 9.99 (300^x - 1) / 299. */
float shaperRateValue (double hz) { return (float) (std::log (1.0 + (hz - 0.01) * 299.0 / 9.99) / std::log (300.0)); }

/** A curve child "edtrvt" holding the given point texts as "S1", "S2", ... */
juce::ValueTree curveTree (std::initializer_list<const char*> texts)
{
    // No end marker is added and "Z" is left unset: a caller that wants the curve ended passes
    // "-1.,-1.,-1." as its last text.
    juce::ValueTree tree (ModShaperHandler::curveTreeType);
    int n = 1;
    for (const auto* t : texts)
        tree.setProperty ("S" + juce::String (n++), juce::String (t), nullptr);
    return tree;
}

/** Replaces the shaper's curve child, as a preset or the panel would. */
void setCurve (SourceHarness& h, juce::ValueTree curve)
{
    // The old child goes first, because a lookup by type returns the first match and would still
    // find the old curve. Removing a child that does not exist does nothing, so this also works
    // for the first curve.
    auto source = h.root.getChildWithName (QxModEngineBase::childTypeFor (h.id));
    source.removeChild (source.getChildWithName (ModShaperHandler::curveTreeType), nullptr);
    // A tree is a shared handle, so the caller's variable and the new child are one node. It must
    // not already have another parent.
    source.appendChild (curve, nullptr);
}

// Points come without an end marker or a closing point: the tests expect the last segment to run
// to phase 1 and end at the first point's level.
QxShaperCurve makeCurve (std::initializer_list<QxShaperCurve::Point> points)
{
    std::vector<QxShaperCurve::Point> p (points);
    QxShaperCurve c;
    c.setPoints (p.data(), (int) p.size());
    return c;
}

/** The bend of a segment by its definition: slow start for f > 0, steep start for f < 0. */
double bent (double c, double y0, double y1, double t)
{
    // The curve value is first eased by 3a^2 - 2a^3 and keeps its sign: 0.5 stays 0.5, -0.3
    // becomes -0.216 and 1 stays 1. For 0.0005 the result is about 7.5e-7, below the 0.001 limit,
    // so the segment counts as straight.
    const double a = std::abs (c);
    const double f = (c < 0 ? -1.0 : 1.0) * (3 * a * a - 2 * a * a * a);
    if (std::abs (f) < 0.001)
        return y0 + (y1 - y0) * t;
    // For |f| up to 1, k stays below 1 and the division is sound. At f = 1, k is about 0.981 and s
    // about 50.6; at f = 0.5, s is only about 2.8, so the bend sharpens steeply near the end of
    // the range.
    const double k = 0.91 * std::pow (1.2 * std::abs (f), 0.41), s = k / (1 - k);
    if (f > 0)
        return y0 + (y1 - y0) * std::expm1 (s * t) / std::expm1 (s);
    // The same exponential run backwards from the end point, so curve -c is curve c turned by half
    // a turn about the segment's middle. Both forms give exactly y0 at t = 0 and y1 at t = 1.
    return y1 - (y1 - y0) * std::expm1 (s * (1 - t)) / std::expm1 (s);
}

// Continues from wherever the source stands, so successive calls join up. blockSize must be above
// 0 or the loop makes no progress; the last block is shorter when numSamples is no multiple of it.
std::vector<float> renderOutput (SourceHarness& h, int numSamples, int blockSize)
{
    std::vector<float> out;
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        h.block (n);
        out.insert (out.end(), h.output(), h.output() + n);
    }
    return out;
}
} // namespace

//==============================================================================
struct ParseCase
{
    const char* text;
    // What the parser alone must return, before any repair: values outside the curve's range are
    // kept here.
    float x, y, curve;
};

class ShaperPointText : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P (ShaperPointText, ParsesToThreeNumbers)
{
    const auto c = GetParam();
    ModShaperHandler handler;
    // Starts at 9 so that a number the parser leaves unwritten shows up as a failure instead of
    // passing as 0.
    ModShaperHandler::PointTuple p { 9.0f, 9.0f, 9.0f };
    handler.getPointVals (p, c.text);
    EXPECT_FLOAT_EQ (std::get<0> (p), c.x) << c.text;
    EXPECT_FLOAT_EQ (std::get<1> (p), c.y) << c.text;
    EXPECT_FLOAT_EQ (std::get<2> (p), c.curve) << c.text;
}

// A missing or unreadable number gives 0, and so does one that is not finite as a float: "1e999"
// and "-1e60" both do. Letters after a number are dropped ("0.5abc" is 0.5) and a fourth number is
// ignored. Nothing is clamped, since -1 has to survive as the end marker's x.
INSTANTIATE_TEST_SUITE_P (ShaperPointFormat, ShaperPointText,
                          ::testing::Values (ParseCase { "0.,0.,0.", 0.0f, 0.0f, 0.0f }, ParseCase { "0.5,1.,0.", 0.5f, 1.0f, 0.0f },
                                             ParseCase { "-1.,-1.,-1.", -1.0f, -1.0f, -1.0f }, ParseCase { "0.25,0.5", 0.25f, 0.5f, 0.0f },
                                             ParseCase { "word,1,0", 0.0f, 1.0f, 0.0f }, ParseCase { "", 0.0f, 0.0f, 0.0f },
                                             ParseCase { "  0.3,   0.7,\t-0.2", 0.3f, 0.7f, -0.2f },
                                             ParseCase { "0.1,0.2,0.3,0.4", 0.1f, 0.2f, 0.3f }, ParseCase { "nan,0.5,inf", 0.0f, 0.5f, 0.0f },
                                             ParseCase { "1e999,2,-1e60", 0.0f, 2.0f, 0.0f }, ParseCase { "0.5abc,0.25x,9", 0.5f, 0.25f, 9.0f },
                                             ParseCase { ".5,-.25,+1", 0.5f, -0.25f, 1.0f }, ParseCase { "2.5e-1,1E0,-0", 0.25f, 1.0f, 0.0f },
                                             ParseCase { ",,", 0.0f, 0.0f, 0.0f }, ParseCase { "-,.,e5", 0.0f, 0.0f, 0.0f }));

struct ReadCase
{
    const char* what;
    // Texts for "S1", "S2", ... in order. A null entry leaves its property out but still uses up
    // its number, which makes a gap.
    std::vector<const char*> texts;
    Points expected; // after repair; empty: the default triangle replaces the curve
};

class ShaperCurveRead : public ::testing::TestWithParam<ReadCase>
{
};

// Reads through the handler with an undo manager, because a curve that cannot be used is replaced
// in the tree itself as well as in the returned points.
TEST_P (ShaperCurveRead, ReadsPointsUpToTheEndMarker)
{
    const auto c = GetParam();
    juce::ValueTree tree (ModShaperHandler::curveTreeType);
    int n = 1;
    for (const auto* t : c.texts)
    {
        if (t != nullptr)
            tree.setProperty ("S" + juce::String (n), juce::String (t), nullptr);
        // Counted for null entries too; otherwise the next text would close the gap under test.
        ++n;
    }
    // A property that is no point, present even in the "no properties" case: it must not be taken
    // for curve data.
    tree.setProperty ("Z", 1, nullptr);
    ModShaperHandler handler;
    juce::UndoManager undo;
    Points points;
    handler.recallStateFromVt (tree, points, undo);
    const auto expected = c.expected.empty() ? ModShaperHandler::defaultPoints() : c.expected;
    ASSERT_EQ (points.size(), expected.size()) << c.what;
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_FLOAT_EQ (std::get<0> (points[i]), std::get<0> (expected[i])) << c.what << " point " << i;
        EXPECT_FLOAT_EQ (std::get<1> (points[i]), std::get<1> (expected[i])) << c.what << " point " << i;
        EXPECT_FLOAT_EQ (std::get<2> (points[i]), std::get<2> (expected[i])) << c.what << " point " << i;
    }
    if (c.expected.empty())
    {
        // The default is two points and the end marker. In the "one point before the marker" case
        // this overwrites the old marker in "S2" and the stale point in "S3".
        EXPECT_EQ (tree["S1"].toString(), "0.,0.,0.") << "the default texts are written";
        EXPECT_EQ (tree["S2"].toString(), "0.5,1.,0.");
        EXPECT_EQ (tree["S3"].toString(), "-1.,-1.,-1.");
        // The undo manager was new, so whatever it can undo was recorded by the recall.
        EXPECT_TRUE (undo.canUndo()) << "undoably";
    }
}

// Fewer than two points before the marker bring in the default. Gaps and empty texts are skipped
// without ending the curve. Sorting moves whole points, so 0.3 keeps its bend of 0.2. In the last
// case x = nan becomes 0 and ties with the first point; the tie keeps text order, giving y = 1 and
// then 0.5, while x = 1.5 is held to 1.
INSTANTIATE_TEST_SUITE_P (
    ShaperPointFormat, ShaperCurveRead,
    ::testing::Values (
        ReadCase { "no properties", {}, {} },
        ReadCase { "one point before the marker", { "0.,0.2,0.", "-1.,-1.,-1.", "0.5,0.5,0." }, {} },
        ReadCase { "only the marker", { "-1.,-1.,-1." }, {} },
        ReadCase { "three points", { "0.,0.,0.", "0.3,1.,0.5", "0.6,0.25,-0.5", "-1.,-1.,-1." }, { { 0.0f, 0.0f, 0.0f }, { 0.3f, 1.0f, 0.5f }, { 0.6f, 0.25f, -0.5f } } },
        ReadCase { "missing end marker", { "0.,0.1,0.", "0.4,0.9,0.", "0.7,0.3,0." }, { { 0.0f, 0.1f, 0.0f }, { 0.4f, 0.9f, 0.0f }, { 0.7f, 0.3f, 0.0f } } },
        ReadCase { "stale points after the marker", { "0.,0.1,0.", "0.5,0.9,0.", "-1.,-1.,-1.", "0.7,0.3,0.", "0.8,0.3,0." }, { { 0.0f, 0.1f, 0.0f }, { 0.5f, 0.9f, 0.0f } } },
        ReadCase { "a gap and an empty text", { "0.,0.1,0.", nullptr, "", "0.6,0.6,0.", "-1.,-1.,-1." }, { { 0.0f, 0.1f, 0.0f }, { 0.6f, 0.6f, 0.0f } } },
        ReadCase { "descending x", { "0.,0.,0.", "0.8,1.,0.", "0.3,0.5,0.2", "-1.,-1.,-1." }, { { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.5f, 0.2f }, { 0.8f, 1.0f, 0.0f } } },
        ReadCase { "values out of range", { "0.,7.,3.", "1.5,-2.,-9.", "nan,0.5,0.", "-1.,-1.,-1." }, { { 0.0f, 1.0f, 1.0f }, { 0.0f, 0.5f, 0.0f }, { 1.0f, 0.0f, -1.0f } } }));

TEST (ShaperPointFormat, AtMost200PropertiesAreExamined)
{
    // 10 000 points and no end marker: the first 200 are read.
    juce::ValueTree tree (ModShaperHandler::curveTreeType);
    // x rises with n, so sorting leaves the last point read at the end and its x tells where
    // reading stopped: "S200" holds 199 / 10000 = 0.0199.
    for (int n = 1; n <= 10000; ++n)
        tree.setProperty ("S" + juce::String (n), juce::String ((n - 1) / 10000.0) + ",0.5,0.", nullptr);
    const auto points = ModShaperHandler::readPoints (tree);
    ASSERT_EQ (points.size(), 200u);
    EXPECT_FLOAT_EQ (std::get<0> (points.back()), 199.0f / 10000.0f);
}

// The second call must find the child that the first one added. A duplicate would leave two curves
// under one type, with lookups seeing the first.
TEST (ShaperPointFormat, CheckEditorTreeAddsTheCurveChildOnce)
{
    ModShaperHandler handler;
    juce::ValueTree unit ("M19100");
    handler.checkEditorTree ("edtrvt", unit);
    handler.checkEditorTree ("edtrvt", unit);
    EXPECT_EQ (unit.getNumChildren(), 1);
    EXPECT_TRUE (unit.getChildWithName ("edtrvt").isValid());
}

TEST (ShaperPointFormat, RandomCurvesAreWellFormedAndUndoneInOneStep)
{
    ModShaperHandler handler;
    juce::UndoManager undo;
    auto tree = curveTree ({ "0.,0.,0.", "0.5,1.,0.", "-1.,-1.,-1." });
    int stepCurves = 0;
    // The same tree is used throughout, so a short curve is also checked on top of points left
    // over from a longer one.
    for (int r = 0; r < 300; ++r)
    {
        handler.randomize (tree, undo);
        // The curve ends at its end marker; every point is a clean text in range, ascending.
        std::vector<ModShaperHandler::PointTuple> points;
        int n = 1;
        // A negative x is the only way out. An absent property parses to x = 0, so the loop relies
        // on randomize having written an end marker.
        for (;; ++n)
        {
            ModShaperHandler::PointTuple p;
            handler.getPointVals (p, tree["S" + juce::String (n)].toString().toStdString());
            if (std::get<0> (p) < 0.0f)
                break;
            points.push_back (p);
        }
        ASSERT_GE (points.size(), 4u);
        ASSERT_LE (points.size(), 33u);
        ASSERT_EQ (std::get<0> (points[0]), 0.0f);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto [x, y, c] = points[i];
            ASSERT_TRUE (x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f && c >= -0.9f && c <= 0.9f) << r;
            if (i > 0)
                ASSERT_GE (x, std::get<0> (points[i - 1]));
        }
        // A curve of flat steps: pairs at one level, the last point back at the first level, and
        // no two neighbouring steps at the same level.
        bool steps = points.size() % 2 == 1 && std::get<1> (points.back()) == std::get<1> (points[0]);
        // Takes points two at a time, each pair being one flat step of some width. The odd last
        // point has no partner and is left out: with 5 points, i is 0 and 2.
        for (size_t i = 0; steps && i + 1 < points.size(); i += 2)
            steps = std::get<2> (points[i]) == 0.0f && std::get<1> (points[i]) == std::get<1> (points[i + 1])
                    && std::get<0> (points[i]) < std::get<0> (points[i + 1]);
        if (steps && points.size() >= 5)
        {
            ++stepCurves;
            for (size_t i = 2; i + 1 < points.size(); i += 2)
                EXPECT_NE (std::get<1> (points[i]), std::get<1> (points[i - 2])) << "neighbouring steps";
            // The step before the wrap. The closing point repeats the first step's level, so this
            // compares the last step with the first one; with 5 points, point 2 against point 4.
            EXPECT_NE (std::get<1> (points[points.size() - 3]), std::get<1> (points.back()));
        }
    }
    // A third of 300 is 100 with a standard deviation of about 8, so a limit of 40 will not fail
    // by chance.
    EXPECT_GT (stepCurves, 40) << "about a third of the random curves are steps";

    // One undo step restores the previous curve's texts.
    const auto before = tree.createCopy();
    // The copy above is deep; a plain handle would change along with the tree. Nothing in this
    // test opens an undo transaction, so one undo returning just to the copy shows that randomize
    // starts its own.
    handler.randomize (tree, undo);
    undo.undo();
    EXPECT_TRUE (tree.isEquivalentTo (before));
}

// Writes the texts by hand instead of using randomize, so that both lengths are fixed: 16 points
// first, then 6.
TEST (ShaperPointFormat, ARandomCurveShorterThanTheLastLeavesItsTailUnread)
{
    juce::ValueTree tree (ModShaperHandler::curveTreeType);
    for (int n = 1; n <= 16; ++n)
        tree.setProperty ("S" + juce::String (n), juce::String ((n - 1) / 16.0) + ",0.5,0.", nullptr);
    tree.setProperty ("S17", "-1.,-1.,-1.", nullptr);
    // A six-point curve written over it: "S7" is the new end marker, "S8" and beyond stay.
    for (int n = 1; n <= 6; ++n)
        tree.setProperty ("S" + juce::String (n), juce::String ((n - 1) / 6.0) + ",0.25,0.", nullptr);
    tree.setProperty ("S7", "-1.,-1.,-1.", nullptr);
    // Still the eighth point of the long curve, 7 / 16 = 0.4375. It follows the new marker, so the
    // read below must stop before it.
    EXPECT_EQ (tree["S8"].toString(), "0.4375,0.5,0.");
    EXPECT_EQ (ModShaperHandler::readPoints (tree).size(), 6u);
}

//==============================================================================
TEST (ShaperCurve, DefaultTriangleRisesToOneAtHalfACycleAndFallsBack)
{
    // Two points are enough: the fall from 1 back to 0 is the closing segment. At phase 0.999 that
    // leaves 2 x 0.001 = 0.002.
    auto curve = makeCurve ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } });
    for (auto [p, v] : { std::pair { 0.0f, 0.0f }, { 0.1f, 0.2f }, { 0.25f, 0.5f }, { 0.5f, 1.0f }, { 0.75f, 0.5f }, { 0.999f, 0.002f } })
        EXPECT_NEAR (curve.valueAt (p), v, 1.0e-5f) << p;
}

TEST (ShaperCurve, TwoPointsAtOneLevelAreConstant)
{
    // Bends scale the height of a segment, which is 0 here for the closing segment too, so 0.8 and
    // -0.6 must have no effect.
    auto curve = makeCurve ({ { 0.0f, 0.3f, 0.8f }, { 0.4f, 0.3f, -0.6f } });
    std::vector<float> x { 0.0f, 0.2f, 0.5f, 0.9f };
    // Works in place: the array goes in as phases and comes back as levels.
    curve.render (x.data(), (int) x.size());
    for (float v : x)
        EXPECT_FLOAT_EQ (v, 0.3f);
}

TEST (ShaperCurve, CurveValuesBendASegment)
{
    // A rise from (0, 0) to (0.5, 1) with curve c, then a straight fall.
    for (float c : { 1.0f, -1.0f, 0.5f, -0.3f, 0.0005f })
    {
        auto curve = makeCurve ({ { 0.0f, 0.0f, c }, { 0.5f, 1.0f, 0.0f } });
        // t is the position within the segment. The rise covers half the cycle, so its phase is
        // 0.5 t.
        for (double t : { 0.05, 0.3, 0.5, 0.8, 0.95, 0.99 })
            EXPECT_NEAR (curve.valueAt ((float) (0.5 * t)), bent (c, 0.0, 1.0, t), 2.0e-4) << "curve " << c << " at " << t;
    }
    // Curve 1: a slow start and a steep end; -1: the reverse; 0.0005: straight.
    auto slow = makeCurve ({ { 0.0f, 0.0f, 1.0f }, { 0.5f, 1.0f, 0.0f } });
    // Phase 0.45 is t = 0.9. With s about 50.6 the level is near e^-5.06, or 0.006; the steep
    // curve mirrors this at t = 0.1 with about 0.994.
    EXPECT_LT (slow.valueAt (0.45f), 0.01f);
    auto steep = makeCurve ({ { 0.0f, 0.0f, -1.0f }, { 0.5f, 1.0f, 0.0f } });
    EXPECT_GT (steep.valueAt (0.05f), 0.99f);
    // The eased factor f from the definition above; the ends of the range map to themselves, 3 - 2
    // = 1.
    EXPECT_FLOAT_EQ (QxShaperCurve::curveFactor (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (QxShaperCurve::curveFactor (-1.0f), -1.0f);
}

// The sign of the bend acts along time, not level: a positive curve starts slowly whether it rises
// or falls. With 0.7, the fall from 0.9 to 0.1 is still at about 0.885 half way.
TEST (ShaperCurve, FallingSegmentsBendTheSameWay)
{
    for (float c : { 0.7f, -0.7f })
    {
        auto curve = makeCurve ({ { 0.0f, 0.9f, c }, { 0.5f, 0.1f, 0.0f } });
        for (double t : { 0.2, 0.5, 0.8 })
            EXPECT_NEAR (curve.valueAt ((float) (0.5 * t)), bent (c, 0.9, 0.1, t), 2.0e-4) << c << " " << t;
    }
}

TEST (ShaperCurve, PointsAtOneXMakeAJumpAndAPhaseBeforeTheFirstPointUsesTheFirstSegment)
{
    auto jump = makeCurve ({ { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f } });
    EXPECT_NEAR (jump.valueAt (0.4999f), 0.0f, 1.0e-6f);
    // At the shared x itself the later point applies, so the level is already 1 and the segment of
    // zero width is never divided by. From there the curve falls to the first level, 0, at phase
    // 1.
    EXPECT_NEAR (jump.valueAt (0.5f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (jump.valueAt (0.75f), 0.5f, 1.0e-5f);

    // First point at 0.2: the first segment (0.2, 0.5) -> (0.6, 1) extends back to phase 0.
    auto late = makeCurve ({ { 0.2f, 0.5f, 0.0f }, { 0.6f, 1.0f, 0.0f } });
    // The slope is 0.5 / 0.4 = 1.25 per cycle, so 0.1 before the point gives 0.5 - 0.125 = 0.375.
    EXPECT_NEAR (late.valueAt (0.1f), 0.375f, 1.0e-5f);
    EXPECT_NEAR (late.valueAt (0.8f), 0.75f, 1.0e-5f) << "the last segment ends at the first level";
}

TEST (ShaperCurve, RepairSortsStablyAndHoldsValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<QxShaperCurve::Point> p { { 0.9f, 0.1f, 0.0f }, { 0.5f, 0.2f, 0.0f }, { 0.5f, 0.3f, 0.0f }, { nan, 2.0f, nan }, { -3.0f, -1.0f, 5.0f } };
    // NaN and -3 both become x = 0, and the NaN point, listed first, stays first: its y of 2 is
    // held to 1, then comes 0. Order at equal x matters because it sets the direction of a jump;
    // swapping 0.2 and 0.3 would reverse it.
    QxShaperCurve::repair (p.data(), (int) p.size());
    const float xs[] = { 0.0f, 0.0f, 0.5f, 0.5f, 0.9f };
    const float ys[] = { 1.0f, 0.0f, 0.2f, 0.3f, 0.1f };
    for (size_t i = 0; i < p.size(); ++i)
    {
        EXPECT_EQ (p[i].x, xs[i]) << i;
        EXPECT_EQ (p[i].y, ys[i]) << i;
        // Also catches a NaN left in place, as both comparisons are false for it.
        EXPECT_TRUE (p[i].curve >= -1.0f && p[i].curve <= 1.0f);
    }
}

//==============================================================================
TEST (ShaperSource, WithoutACurveChildItPlaysTheDefaultTriangle)
{
    // 1 Hz, sampled in one-sample blocks: the published value is the triangle at the shown phase.
    SourceHarness h (shaperId, { { "d0", shaperRateValue (1.0) } }, 48000.0, 1);
    for (int i = 0; i < 600; ++i)
        h.block (1); // past the level's 512-sample rise
    float lo = 1.0f, hi = 0.0f;
    // 48000 samples at 1 Hz are one full cycle, so the lowest and highest levels are both reached.
    // Blocks of one sample keep the shown phase and the published value at the same instant.
    for (int i = 0; i < 48000; ++i)
    {
        h.block (1);
        const float p = h.display (50);
        const float triangle = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
        ASSERT_NEAR (h.value(), triangle * 0.9999999f, 1.0e-5f) << "phase " << p;
        lo = std::min (lo, h.value());
        hi = std::max (hi, h.value());
    }
    EXPECT_LT (lo, 0.001f);
    EXPECT_GT (hi, 0.999f);
}

TEST (ShaperSource, PlaysTheCurveInItsTreeAndFollowsEveryChange)
{
    SourceHarness h (shaperId, { { "d0", shaperRateValue (2.0) } }, 48000.0, 64);
    // A curve that holds 0.3: two points at one level (appending the child takes effect at once).
    setCurve (h, curveTree ({ "0.,0.3,0.", "0.5,0.3,0.", "-1.,-1.,-1." }));
    h.run (2048);
    EXPECT_NEAR (h.value(), 0.3f, 1.0e-5f);

    // The panel's way: new texts, then a toggle of "Z": the next block plays the new curve.
    auto curve = h.root.getChildWithName ("M19100").getChildWithName ("edtrvt");
    curve.setProperty ("S1", "0.,0.7,0.", nullptr);
    curve.setProperty ("S2", "0.5,0.7,0.", nullptr);
    // Set after the texts, so that the read it causes sees both of them. The tree did not have "Z"
    // yet; setting a property to the value it already holds would notify nobody.
    curve.setProperty ("Z", 1, nullptr);
    h.block();
    EXPECT_NEAR (h.value(), 0.7f, 1.0e-5f);

    // Point edits alone (an undo, say) are read once the message loop has run.
    curve.setProperty ("S1", "0.,0.45,0.", nullptr);
    curve.setProperty ("S2", "0.5,0.45,0.", nullptr);
    // No "Z" change this time, so the message loop has to run before the block that expects 0.45.
    ProcessorHarness::pumpMessages (20);
    h.block();
    EXPECT_NEAR (h.value(), 0.45f, 1.0e-5f);

    // A curve child removed: the default triangle.
    h.root.getChildWithName ("M19100").removeChild (curve, nullptr);
    // One second at 2 Hz is two cycles, enough to pass the triangle's peak.
    const auto out = renderOutput (h, 48000, 64);
    EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.99f);
}

TEST (ShaperSource, HostileCurvesPlayRepairedAndFinite)
{
    SourceHarness h (shaperId, { { "d0", 1.0f } }, 48000.0, 64);
    juce::ValueTree many (ModShaperHandler::curveTreeType);
    // Descending x, far more points than are read, and no end marker: repair has to reverse the
    // order of those it takes.
    for (int n = 1; n <= 10000; ++n)
        many.setProperty ("S" + juce::String (n), juce::String ((10000 - n) / 10000.0) + "," + juce::String ((n % 7) / 6.0) + ",0.9", nullptr);
    for (auto tree : { curveTree ({ "nan,nan,nan", "inf,-inf,1e300" }), curveTree ({ "0.5,0.5,0." }),
                       curveTree ({ "0.9,0.2,50", "0.1,0.8,-50", "0.5,1e30,0." }), many })
    {
        setCurve (h, tree);
        // 0.2 s at the top rate of 10 Hz crosses the whole curve twice.
        for (float v : renderOutput (h, 9600, 64))
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
        auto& curve = dynamic_cast<QxShaperEngine&> (*h.source).getCurve();
        for (int i = 1; i < curve.getNumPoints(); ++i)
            ASSERT_GE (curve.getPoint (i).x, curve.getPoint (i - 1).x) << "ascending x";
    }
}

TEST (ShaperSource, ACurveThatStartsLateStaysOnItsLevels)
{
    // The first point near the cycle's end, with a steep bend: phases before it extend its first
    // segment (flat at 0.5) far backwards; every value stays on the curve's levels 0.5..0.9, also
    // through smoothing.
    SourceHarness h (shaperId, { { "d0", 1.0f }, { "f0", 0.3f } }, 48000.0, 64);
    // By the formula in bent, phase 0 lies 0.999 / 0.0005 = 1998 segment widths before the first
    // point. With curve -1 the exponential would overflow, and infinity times a height of 0 is not
    // a number; the source must give 0.5 there.
    setCurve (h, curveTree ({ "0.999,0.5,-1.", "0.9995,0.5,0.", "1.,0.9,1." }));
    const auto out = renderOutput (h, 48000, 64);
    for (size_t i = 9600; i < out.size(); ++i) // once the smoothing has risen from 0
        ASSERT_TRUE (out[i] >= 0.49f && out[i] <= 0.91f) << i << ": " << out[i];
}

TEST (ShaperSource, FreeRateRunsFrom0_01To10Hz)
{
    for (auto [x, hz] : { std::pair { 0.0f, 0.01 }, { 1.0f, 10.0 }, { shaperRateValue (3.0), 3.0 } })
    {
        SourceHarness h (shaperId, { { "d0", x } }, 48000.0, 64);
        h.run (4800);
        double cycles = 0.0;
        float last = h.display (50);
        // 1500 blocks of 64 samples, two seconds in all, hence the division by 2 below.
        for (int b = 0; b < 48000 / 64 * 2; ++b)
        {
            h.block();
            const float p = h.display (50);
            // A phase that went down has wrapped: from 0.98 to 0.01 counts as 0.03. This holds
            // while a block is shorter than a cycle; at 10 Hz it covers about 0.013 of one.
            cycles += p >= last ? p - last : p + 1.0f - last;
            last = p;
        }
        EXPECT_NEAR (cycles / 2.0, hz, hz * 0.005 + 1.0e-5) << x;
    }
}

TEST (ShaperSource, SmoothingRunsFromNoneToAboutAThirdOfASecond)
{
    // A step from a curve at 0 to one at 1: Smooth 0 follows at once; Smooth at its top is a
    // one-pole of time T = 0.38 s: 1 - e^-1 after T / (2 pi).
    for (float smooth : { 0.0f, 1.0f })
    {
        SourceHarness h (shaperId, { { "f0", smooth } }, 48000.0, 48);
        setCurve (h, curveTree ({ "0.,0.,0.", "0.5,0.,0." }));
        // Lets the level finish its rise while the curve is at 0, so the later change comes from
        // the curve alone.
        h.run (48000);
        setCurve (h, curveTree ({ "0.,1.,0.", "0.5,1.,0." }));
        // 0.38 / (2 pi) is about 0.0605 s, or 2903 samples.
        const int tau = (int) std::lround (0.38 / juce::MathConstants<double>::twoPi * 48000.0);
        const auto out = renderOutput (h, 2 * tau, 48);
        if (smooth == 0.0f)
        {
            EXPECT_NEAR (out[0], 1.0f, 1.0e-5f);
        }
        else
        {
            // Index tau - 1 is the output after tau samples, where a one-pole has covered about
            // 0.632 of the step.
            EXPECT_NEAR (out[(size_t) tau - 1], 1.0f - std::exp (-1.0f), 0.01f);
            EXPECT_LT (out[0], 0.01f);
        }
    }
}

TEST (ShaperSource, BipolarLevelAndJitter)
{
    // Bipolar at level 1: -0.5..0.5; level 0.5 halves it; jitter moves each block by up to 0.5.
    SourceHarness h (shaperId, { { "c", 1 }, { "d0", shaperRateValue (5.0) } }, 48000.0, 64);
    const auto out = renderOutput (h, 48000, 64);
    EXPECT_EQ (h.flag(), 1);
    // Leaves out the first 1000 samples, in which the level is still moving; the same is done
    // after "g0" changes.
    const auto [lo, hi] = std::minmax_element (out.begin() + 1000, out.end());
    EXPECT_NEAR (*lo, -0.5f, 0.002f);
    EXPECT_NEAR (*hi, 0.5f, 0.002f);

    h.set ("g0", 0.5f);
    const auto half = renderOutput (h, 48000, 64);
    const auto [hlo, hhi] = std::minmax_element (half.begin() + 1000, half.end());
    EXPECT_NEAR (*hlo, -0.25f, 0.002f);
    EXPECT_NEAR (*hhi, 0.25f, 0.002f);

    SourceHarness flat (shaperId, { { "e0", 1.0f } }, 48000.0, 64);
    // Held at 0.5 so that the distinct values come from jitter, and offsets of up to 0.5 either
    // way just fit into 0..1.
    setCurve (flat, curveTree ({ "0.,0.5,0.", "0.5,0.5,0." }));
    std::set<float> values;
    for (int b = 0; b < 200; ++b)
    {
        flat.block();
        values.insert (flat.value());
        ASSERT_TRUE (flat.value() >= 0.0f && flat.value() <= 1.0f);
    }
    EXPECT_GT (values.size(), 150u) << "one draw per block";
}

// The bipolar flag describes the range of the source, not its current value, so it must stay right
// while the output is silent.
TEST (ShaperSource, PowerOffPublishesZeroButStillItsBipolarFlag)
{
    SourceHarness h (shaperId, { { "c", 1 }, { "a", 0 } });
    h.run (1024);
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_EQ (h.flag(), 1);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (h.output()[i], 0.0f);
}

TEST (ShaperSource, SyncedCycleIsANoteValueOfTheHostTempo)
{
    // One bar at 120 bpm: 0.5 Hz.
    SourceHarness h (shaperId, { { "b", 1 }, { "d0", noteValue (10) } }, 48000.0, 64);
    h.run (4800);
    double cycles = 0.0;
    float last = h.display (50);
    // Four seconds; a bar at 120 bpm is four beats of 0.5 s, so two cycles are expected.
    for (int b = 0; b < 4 * 48000 / 64; ++b)
    {
        h.block();
        const float p = h.display (50);
        cycles += p >= last ? p - last : p + 1.0f - last;
        last = p;
    }
    EXPECT_NEAR (cycles / 4.0, 0.5, 0.0025);
}

//==============================================================================
TEST (ShaperSource, AStateReloadsItsCurveWithoutAnEditor)
{
    // The curve is read from the saved tree by the processor itself: a reloaded shaper plays the
    // saved shape (a plateau at 0.3 for half a cycle, a jump to 0.9 and a fall back to 0.3), not
    // a ramp or the default triangle.
    ModRig first;
    first.addSource (shaperId, { { "d0", shaperRateValue (1.0) } });
    // Appended to the tree before the state is taken; the second rig gets the curve from the saved
    // bytes alone.
    first.source (shaperId).appendChild (curveTree ({ "0.,0.3,0.", "0.5,0.3,0.", "0.5,0.9,0.", "-1.,-1.,-1." }), nullptr);
    first.setRack ({ shaperId });
    juce::MemoryBlock state;
    first.proc->getStateInformation (state);

    ModRig second;
    second.proc->setStateInformation (state.getData(), (int) state.getSize());
    second.pumpUntilRebuilt (450);
    // At depth 100 the probe's offset equals the published value, so the loop also proves that the
    // curve reaches a parameter.
    auto probe = second.makeProbe (shaperId, 100.0f);
    std::vector<float> values;
    for (int b = 0; b < 2 * 48000 / 128; ++b)
    {
        second.block();
        values.push_back (second.value (shaperId));
        ASSERT_NEAR (probe->offset(), second.value (shaperId), 1.0e-6f);
    }
    // 10 blocks of 128 are 1280 samples, well past the 512 of the rise; those low values would
    // spoil the minimum.
    values.erase (values.begin(), values.begin() + 10); // the level's rise after prepare
    const auto [lo, hi] = std::minmax_element (values.begin(), values.end());
    EXPECT_NEAR (*lo, 0.3f, 1.0e-4f);
    // Looser than the plateau because there is one value per block: the fall loses up to about
    // 0.003 in 128 samples, so the exact peak may be missed.
    EXPECT_NEAR (*hi, 0.9f, 0.01f);
    // The share of time at 0.3 tells the shapes apart: half the cycle for the saved curve, whereas
    // a ramp or triangle passes through that level in a moment.
    const auto plateau = std::count_if (values.begin(), values.end(), [] (float v) { return std::abs (v - 0.3f) < 1.0e-4f; });
    EXPECT_NEAR ((double) plateau / (double) values.size(), 0.5, 0.03);
}
