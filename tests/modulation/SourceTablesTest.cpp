/*
 * Checks two lookup objects shared through juce::SharedResourcePointer: the names of modulation
 * source slots and the paths drawn as icons for wave shapes. The icon tests break a juce::Path
 * into point lists with subPaths and pick out its zero-size sub-paths with isMarker, so that
 * single points of a curve can be compared. Icon coordinates run from 0 to 100 with y pointing
 * down, so a wave value s is drawn at y = 100 (1 - s). The shared objects are only read; the test
 * that rebuilds the paths makes its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "modulation/ModSrcHandler.h"
#include "modulation/QxStepWaveData.h"

namespace
{
using SubPath = std::vector<juce::Point<float>>;

/** The sub-paths of a path as point lists (a close adds nothing). */
std::vector<SubPath> subPaths (const juce::Path& path)
{
    std::vector<SubPath> result;
    juce::Path::Iterator it (path);
    // Quadratic and cubic segments are skipped just like closes, so the lists are complete only
    // for paths made of straight lines.
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            result.push_back ({ { it.x1, it.y1 } });
        else if (it.elementType == juce::Path::Iterator::lineTo && ! result.empty())
            result.back().push_back ({ it.x1, it.y1 });
    }
    return result;
}

/** A zero-size rectangle: every point the same. */
bool isMarker (const SubPath& sub)
{
    // An empty list would count as a marker, because all_of is true for an empty range; subPaths
    // never makes one, as each list begins with its start point.
    return std::all_of (sub.begin(), sub.end(), [&sub] (auto p) { return p == sub.front(); });
}
} // namespace

TEST (SourceNames, SixtyFourSlotsWithTheUsedOnesNamed)
{
    juce::SharedResourcePointer<ModSrcHandler> names;
    // Sources with two outputs take two neighbouring slots: the X of pad n is 16 + 2 (n - 1) and
    // its Y one more, so Y4 is slot 23.
    const std::pair<int, const char*> display[] = { { 0, "LFO1" },      { 7, "LFO8" },      { 8, "RND1" },      { 12, "ENV1" },
                                                    { 16, "X1" },       { 17, "Y1" },       { 23, "Y4" },       { 24, "STPSQ1" },
                                                    { 28, "SHAPER1" },  { 32, "2DLFO1-X" }, { 39, "2DLFO4-Y" }, { 40, "MACRO1" },
                                                    { 47, "MACRO8" },   { 48, "GATESQ1" },  { 51, "GATESQ4" },  { 52, "NOTEPAD" } };
    for (auto [slot, name] : display)
        EXPECT_EQ (names->getDisplayName (slot), name) << slot;
    for (int slot = 53; slot < 64; ++slot)
        EXPECT_TRUE (names->getDisplayName (slot).isEmpty()) << slot;
    EXPECT_TRUE (names->getDisplayName (64).isEmpty());
    EXPECT_TRUE (names->getDisplayName (-1).isEmpty());
}

TEST (SourceNames, InternalNamesCountOutputsWithinEachKind)
{
    juce::SharedResourcePointer<ModSrcHandler> names;
    ASSERT_EQ (names->internalNames.size(), 53);
    // Here the outputs of a pad are numbered on instead of being called X and Y: slot 17 is XY2,
    // where the display name is Y1, and slot 39 is TDLFO8 because 39 - 32 + 1 = 8.
    const std::pair<int, const char*> internal[] = { { 0, "LFO1" },     { 11, "RND4" },   { 12, "ENV1" },   { 16, "XY1" },
                                                     { 17, "XY2" },     { 23, "XY8" },    { 27, "STPSQ4" }, { 31, "SHAPER4" },
                                                     { 32, "TDLFO1" },  { 39, "TDLFO8" }, { 40, "MACRO1" }, { 48, "GATESQ1" },
                                                     { 52, "NOTEPAD1" } };
    for (auto [slot, name] : internal)
        EXPECT_EQ (names->getInternalName (slot), name) << slot;
    EXPECT_TRUE (names->getInternalName (53).isEmpty());
}

//==============================================================================
TEST (ShapeIcons, FortyPathsInAHundredSquareFrame)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    EXPECT_EQ (icons->paths.size(), 40u);
    EXPECT_EQ (icons->w, 100.0f);
    EXPECT_EQ (icons->h, 100.0f);
    for (const auto& p : icons->paths)
    {
        const auto b = p.getBounds();
        EXPECT_GE (b.getX(), -1.0e-3f);
        EXPECT_GE (b.getY(), -1.0e-3f);
        EXPECT_LE (b.getRight(), 100.0f + 1.0e-3f);
        EXPECT_LE (b.getBottom(), 100.0f + 1.0e-3f);
    }
}

TEST (ShapeIcons, CurvesStartOnTheBottomEdgeAndFallingLinesAtTheTopLeft)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    for (int i : { 0, 1, 5, 10, 26, 27, 31, 34, 36, 39 })
        for (const auto& sub : subPaths (icons->paths[(size_t) i]))
            if (! isMarker (sub))
                EXPECT_EQ (sub.front().y, 100.0f) << "path " << i;
    for (int i : { 13, 15, 17, 19, 21, 23 })
        EXPECT_EQ (subPaths (icons->paths[(size_t) i]).front().front(), juce::Point<float> (0.0f, 0.0f)) << "path " << i;
    // The right half of a two-part curve starts at the middle of the bottom edge.
    EXPECT_EQ (subPaths (icons->paths[1])[1].front(), juce::Point<float> (50.0f, 100.0f));
}

TEST (ShapeIcons, IndexedSamplingEndsShortOfTheEdge)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    for (int i : { 27, 30, 33 })
    {
        const auto subs = subPaths (icons->paths[(size_t) i]);
        ASSERT_GE (subs.size(), 2u);
        // Each half has 100 samples over a width of 50, so the last, at 99 / 100, lies at 49.5 and
        // at 50 + 49.5 = 99.5. The start point brings the count to 101.
        EXPECT_NEAR (subs[0].back().x, 49.5f, 1.0e-3f) << "path " << i;
        EXPECT_NEAR (subs[1].back().x, 99.5f, 1.0e-3f) << "path " << i;
        EXPECT_EQ (subs[0].size(), 101u);
    }
    // Cosine powers end at u = 0.99 with s = 0.81, 0.28, 0.026 and 0.0002 (k = 2, 4, 8, 16).
    const float endValues[] = { 0.81f, 0.28f, 0.026f, 0.0002f };
    for (int k = 0; k < 4; ++k)
    {
        const auto last = subPaths (icons->paths[(size_t) (36 + k)]).front().back();
        EXPECT_NEAR (last.x, 99.0f, 1.0e-3f);
        // Turns the drawn height back into a wave value: y = 19 gives 0.81, the end of the k = 2
        // curve.
        EXPECT_NEAR (1.0f - last.y / 100.0f, endValues[k], 0.006f) << "k index " << k;
    }
}

TEST (ShapeIcons, AccumulatedSamplingReachesTheRightEdge)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    const auto last = subPaths (icons->paths[0]).front().back();
    EXPECT_NEAR (last.x, 100.0f, 1.0e-3f);
    // Both limits are needed: the last x falls a hair short of 100, whereas the indexed shapes
    // stop a clear 0.5 or 1 before the edge.
    EXPECT_LT (last.x, 100.0f);
    EXPECT_NEAR (last.y, 100.0f, 0.01f);
}

TEST (ShapeIcons, HalfHeightShapesKeepFullHeightBoundsThroughTheirMarker)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    for (int i : { 27, 30, 33 })
    {
        EXPECT_EQ (icons->paths[(size_t) i].getBounds().getY(), 0.0f) << "path " << i;
        // The smallest y is the curve's highest point; markers are left out because one sits at y
        // = 0 and would hide it.
        float top = 100.0f;
        for (const auto& sub : subPaths (icons->paths[(size_t) i]))
            if (! isMarker (sub))
                for (auto p : sub)
                    top = std::min (top, p.y);
        EXPECT_GE (top, 49.9f) << "the curve itself stays in the lower half";
    }
}

TEST (ShapeIcons, RepeatedIconsDrawTheSameCurves)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    const auto two = subPaths (icons->paths[2]), twentyFour = subPaths (icons->paths[24]);
    ASSERT_EQ (twentyFour.size(), 3u); // two halves and the zero-size marker
    EXPECT_TRUE (isMarker (twentyFour[2]));
    EXPECT_EQ (twentyFour[2].front(), juce::Point<float> (50.0f, 0.0f));
    EXPECT_EQ (twentyFour[0], two[0]);
    EXPECT_EQ (twentyFour[1], two[1]);
    EXPECT_TRUE (icons->paths[25] == icons->paths[3]);
    EXPECT_TRUE (icons->paths[26] == icons->paths[1]);
}

TEST (ShapeIcons, SoftSquareTouchesTheBottomOnlyAtItsEnds)
{
    juce::SharedResourcePointer<QxStepWaveData> icons;
    const auto full = subPaths (icons->paths[29]).front();
    ASSERT_EQ (full.size(), 101u);
    for (size_t i = 1; i < full.size(); ++i) // full[0] is the start on the bottom edge
    {
        const int k = (int) i - 1;
        if (k == 0 || k == 99)
            EXPECT_EQ (full[i].y, 100.0f) << k;
        else
            EXPECT_LT (full[i].y, 100.0f) << k;
    }
    // Points 1 and 98 are drawn at half their value.
    const float s1 = std::pow (std::sin (juce::MathConstants<float>::pi * 0.01f), 0.34482756f);
    // full[2] is k = 1: sin (0.01 pi) = 0.0314 to the power 0.345 is about 0.303, halved 0.152,
    // which puts y near 84.8.
    EXPECT_NEAR (full[2].y, 100.0f * (1.0f - 0.5f * s1), 1.0e-3f);
}

TEST (ShapeIcons, RebuildingGivesTheSamePaths)
{
    QxStepWaveData icons;
    const auto before = icons.paths;
    // The constructor has already built the paths, so this second call must replace them;
    // appending would change the size checked next.
    icons.createWavePath();
    ASSERT_EQ (icons.paths.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE (icons.paths[i] == before[i]) << i;
}
