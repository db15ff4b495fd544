/*
 * Checks the icon catalogue of qx::icons from its bytes up to its pixels. One table of names and
 * boxes drives both the comparison with the catalogue and the parameterised suite, in which a row
 * becomes a set of tests: the byte stream is walked by hand, loaded as a path, fitted into
 * rectangles and painted. Painting tests draw on small images filled with one dark colour, so that
 * ink is whatever differs from it, and close the Graphics context before they read pixels back.
 * The last tests feed simple two-point paths through the turning and mirroring functions, where
 * the expected points can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "gui/lookandfeel/QxIcons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>

namespace
{
namespace icons = qx::icons;

// A row serves twice: by position against the catalogue's order, and as the parameter of the
// EveryIcon suite.
struct CatalogueRow
{
    // Also becomes the test's name, so it must be unique and made of letters, digits and
    // underscores, as gtest demands of parameter names.
    const char* name;
    // In the icon's own design units. The absolute values must match the catalogue to a
    // thousandth, while the parsed path is held to their ratio alone.
    float boxWidth, boxHeight;
};

// Every name of the catalogue with the box its artwork was drawn in: the proportions the looks'
// placement depends on.
const CatalogueRow catalogueRows[] = {
    { "svgTick", 14.1f, 10.0f },           { "svgRight", 6.0f, 14.0f },           { "svgClose", 14.0f, 14.0f },
    { "svgArrow", 17.0f, 13.8f },          { "svgDirSkp", 854.1f, 654.6f },       { "arrowRightSvgData", 346.0f, 582.0f },
    { "arrowLeftSvgData", 347.3f, 582.0f }, { "svgSwap", 766.0f, 606.0f },         { "svgQues", 423.0f, 760.0f },
    { "svgMenu", 720.0f, 480.0f },          { "svgDice", 30.6f, 30.6f },           { "lArrowSvgData", 1000.0f, 1200.0f },
    { "rArrowSvgData", 1000.0f, 1200.0f },  { "menuSvgData", 700.0f, 500.0f },     { "infoSvgData", 924.0f, 922.7f },
    { "cornerSvgData", 16.0f, 16.0f },      { "onoffSvgData2", 800.0f, 800.0f },   { "onoffSvgData3", 758.4f, 798.4f },
    { "panelShowSvgData", 1024.0f, 576.0f }, { "panelHideSvgData", 576.0f, 1024.0f }, { "modSvgData", 69.9f, 82.2f },
    { "circleArrowSvgData", 20.0f, 20.0f }, { "svgMetronome", 36.1f, 64.0f },      { "svgBack", 11.0f, 19.0f },
    { "svgLock", 16.0f, 21.0f },            { "svgClose2", 507.5f, 507.5f },       { "svgPhi", 16.0f, 22.0f },
    { "svgExp", 17.1f, 16.0f },             { "svgSat", 240.9f, 300.3f },          { "svgSc2", 512.0f, 172.6f },
    { "svgSc", 512.0f, 158.0f },            { "svgLin", 840.0f, 440.0f },          { "svgExtIn", 18.0f, 16.0f },
    { "svgOpenNew", 18.0f, 18.0f },         { "svgConnect", 15.0f, 17.0f },        { "svgTrash", 14.0f, 18.0f },
    { "svgTrash2", 640.0f, 720.0f },        { "svgAdd", 8.0f, 8.0f },              { "svgCross", 16.0f, 16.0f },
    { "svgInv", 16.0f, 19.0f },             { "svgPingPong", 298.0f, 292.4f },     { "svgPPong", 298.0f, 292.4f },
    { "svgDuck", 123.6f, 83.7f },           { "svgPlsMin", 216.0f, 192.0f },       { "svgCross2", 577.0f, 577.0f },
    { "svgDiam", 99.9f, 146.2f },           { "svgPause", 20.0f, 20.0f },          { "svgRev", 512.0f, 541.1f },
    { "svgRpt", 512.0f, 382.7f },           { "svgTrig", 512.0f, 511.0f },         { "svgMenu2", 640.0f, 421.5f },
    { "undoSvgData", 8.0f, 6.0f },          { "redoSvgData", 8.0f, 6.0f },         { "svgPlus", 8.0f, 8.0f },
    { "ddSvg", 766.0f, 766.0f },            { "svgPtrn3", 40.0f, 12.0f },          { "svgModTarget", 572.0f, 573.0f },
    { "svgUpDown", 9.2f, 18.0f },           { "svgDrgDot", 80.0f, 523.1f },        { "plgNameSvg", 774.8f, 73.4f },
    { "cmpyNameSvg", 504.5f, 93.5f },
};

// Opaque, and different from the colours the tests draw in. Ink is found by exact inequality with
// it, so even a faint anti-aliased edge pixel counts as drawn.
const juce::Colour background (0xff202020);

// Gives the canvas that isUnchanged and the ink counts compare against: every pixel starts as
// exactly the background colour.
juce::Image blankImage (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    // The temporary context ends with this statement, so the fill is complete before the image is
    // handed on.
    juce::Graphics (image).fillAll (background);
    return image;
}

// Compares exactly, without tolerance, so one faintly touched pixel is enough for false. An image
// without pixels would count as unchanged.
bool isUnchanged (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                return false;
    return true;
}

/** The command letters of a path stream, walked command by command; empty unless it is 'n' or
    'z', then whole commands with finite numbers, and ends with 'e' as its last byte. */
std::string commandsOf (const unsigned char* data, std::size_t size)
{
    // The shortest stream that passes is two bytes, a winding letter and 'e'. Anything else that
    // is wrong also ends in the empty string, which callers read as malformed.
    if (size < 2 || (data[0] != 'n' && data[0] != 'z'))
        return {};
    // The winding letter stays at the front of the result, so a caller can check the fill rule
    // with front().
    std::string commands (1, (char) data[0]);
    std::size_t i = 1;
    while (i < size)
    {
        // The number of 4-byte floats that follow the letter: one x, y pair for a move or line,
        // two for a quadratic (control and end), three for a cubic, none for a close.
        int floats = 0;
        switch (data[i])
        {
            case 'm':
            case 'l': floats = 2; break;
            case 'q': floats = 4; break;
            case 'b': floats = 6; break;
            case 'c': floats = 0; break;
            // The end marker counts only as the very last byte. With bytes left over after it the
            // stream is malformed, even though the commands before it were whole.
            case 'e': return i + 1 == size ? commands + 'e' : std::string();
            default: return {};
        }
        // Steps past the letter, so i stands on the first float when the length is tested.
        commands += (char) data[i++];
        // Must come before the reads below, or a cut-off stream would be read past its end. An 'm'
        // followed by 7 bytes fails here, since its two floats need 8.
        if (i + 4 * (std::size_t) floats > size)
            return {};
        for (int f = 0; f < floats; ++f, i += 4)
        {
            // The floats follow one-byte letters and so need not be aligned; copying the bytes
            // avoids reading through a misaligned float pointer.
            float v;
            std::memcpy (&v, data + i, 4); // the stream is little-endian, as this machine
            if (! std::isfinite (v))
                return {};
        }
    }
    // Reached when the bytes run out exactly after a whole command but no 'e' was met.
    return {};
}
} // namespace

//==================================================================================================

TEST (QxIcons, CatalogueHoldsExactlyTheNamedIconsInOrder)
{
    // Has to stop the test on failure, because the loop indexes this table with the catalogue's
    // size.
    ASSERT_EQ (icons::catalogueSize, std::size (catalogueRows));
    std::set<std::string> names;
    for (std::size_t i = 0; i < icons::catalogueSize; ++i)
    {
        // Compares the characters, not the pointers, and position by position, so two swapped
        // entries fail although the set of names is the same.
        EXPECT_STREQ (icons::catalogueEntries[i].name, catalogueRows[i].name);
        names.insert (icons::catalogueEntries[i].name);
    }
    EXPECT_EQ (names.size(), 61u) << "a name is listed twice";
}

TEST (QxIcons, SecondNamesShareTheBytesOfTheirArtwork)
{
    // Compares addresses: a second array with equal bytes would fail, as the two names must refer
    // to one piece of artwork.
    EXPECT_EQ (&icons::svgPPong[0], &icons::svgPingPong[0]);
    EXPECT_EQ (&icons::svgPlus[0], &icons::svgAdd[0]);
    EXPECT_EQ (icons::findIcon ("svgPPong")->data, icons::svgPingPong);
    EXPECT_EQ (icons::findIcon ("svgPlus")->size, sizeof (icons::svgAdd));

    // every other name has artwork of its own
    std::set<const unsigned char*> arrays;
    for (const auto& e : icons::catalogueEntries)
        arrays.insert (e.data);
    // 61 names less the two second names, svgPPong and svgPlus, leaves 59 distinct arrays.
    EXPECT_EQ (arrays.size(), 59u);
}

TEST (QxIcons, SubMenuArrowIsAWedgeLeftOpenForStroking)
{
    const auto commands = commandsOf (icons::svgRight, sizeof (icons::svgRight));
    // A close command would draw a third side down the left edge when the wedge is stroked.
    EXPECT_EQ (commands.find ('c'), std::string::npos) << commands;
    EXPECT_EQ (std::count (commands.begin(), commands.end(), 'm'), 1);
    // Cubic and quadratic segments count alike, so the artwork may use either kind for its two
    // sides.
    const auto curves = std::count (commands.begin(), commands.end(), 'b') + std::count (commands.begin(), commands.end(), 'q');
    EXPECT_EQ (curves, 2) << "two curves";

    // its ends lie on the left edge, its point on the right edge half way down
    const auto path = icons::loadIcon (icons::svgRight);
    juce::Path::Iterator it (path);
    // Collects the start point and where each curve ends. JUCE keeps a segment's end in its last
    // coordinate pair, so that is x1, y1 for a start, x2, y2 for a quadratic and x3, y3 for a
    // cubic; control points are left out.
    std::vector<juce::Point<float>> ends;
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ends.push_back ({ it.x1, it.y1 });
        else if (it.elementType == juce::Path::Iterator::cubicTo)
            ends.push_back ({ it.x3, it.y3 });
        else if (it.elementType == juce::Path::Iterator::quadraticTo)
            ends.push_back ({ it.x2, it.y2 });
    }
    // One start and two curve ends, in drawing order: upper or lower end, the point, the other
    // end. The indexing below relies on there being three.
    ASSERT_EQ (ends.size(), 3u);
    const auto box = path.getBounds();
    EXPECT_NEAR (ends[0].x, box.getX(), 0.01f);
    EXPECT_NEAR (ends[2].x, box.getX(), 0.01f);
    EXPECT_NEAR (ends[1].x, box.getRight(), 0.01f);
    EXPECT_NEAR (ends[1].y, box.getCentreY(), 0.01f);
}

TEST (QxIcons, NamesAreFoundExactlyAndCaseSensitively)
{
    EXPECT_EQ (icons::findIcon ("svgTick")->data, icons::svgTick);
    EXPECT_EQ (icons::findIcon ("cmpyNameSvg")->size, sizeof (icons::cmpyNameSvg));
    // Near misses of a real name: none at all, another case, a trailing space, a part of it, and
    // one character too many. The last is simply unknown.
    for (const char* miss : { "", "svgtick", "svgTick ", "Tick", "svgTick2", "power" })
    {
        EXPECT_EQ (icons::findIcon (miss), nullptr) << '"' << miss << '"';
        // Loading by an unknown name gives an empty path rather than an error, which lets drawing
        // by name quietly do nothing.
        EXPECT_TRUE (icons::loadIcon (juce::StringRef (miss)).isEmpty()) << '"' << miss << '"';
    }
}

//==================================================================================================

class EveryIcon : public ::testing::TestWithParam<CatalogueRow>
{
protected:
    // Looks up the row's icon afresh for the running test. It throws because it returns a
    // reference, which cannot be null, and gtest's ASSERT macros work only in functions returning
    // void; gtest reports the exception as a failure of this one icon.
    const icons::IconEntry& entry() const
    {
        const auto* e = icons::findIcon (GetParam().name);
        if (e == nullptr)
            throw std::runtime_error ("missing icon");
        return *e;
    }
};

TEST_P (EveryIcon, IsAWellFormedNonZeroStreamWithTheListedBox)
{
    const auto& e = entry();
    const auto commands = commandsOf (e.data, e.size);
    // Stops here on a malformed stream, since front() on an empty string is undefined.
    ASSERT_FALSE (commands.empty()) << "malformed stream";
    EXPECT_EQ (commands.front(), 'n') << "every icon fills with the non-zero rule";
    EXPECT_NE (commands.find ('m'), std::string::npos);
    EXPECT_NEAR (e.boxWidth, GetParam().boxWidth, 1e-3f);
    EXPECT_NEAR (e.boxHeight, GetParam().boxHeight, 1e-3f);
}

TEST_P (EveryIcon, ParsesToAPathWithTheBoxProportions)
{
    const auto path = icons::loadIcon (entry().data, entry().size);
    ASSERT_FALSE (path.isEmpty());
    // The 'n' at the head of the stream has to survive loading, as the fill rule decides which
    // inner outlines become holes.
    EXPECT_TRUE (path.isUsingNonZeroWinding());

    const auto box = path.getBounds();
    // Both sides must be positive before they are used as divisors.
    ASSERT_GT (box.getWidth(), 0.0f);
    ASSERT_GT (box.getHeight(), 0.0f);
    const float aspect = box.getWidth() / box.getHeight();
    const float listed = GetParam().boxWidth / GetParam().boxHeight;
    // Dividing the two ratios makes the tolerance relative, so wide and tall icons are judged
    // alike. For svgTick the listed ratio is 14.1 / 10 = 1.41, and a path between about 1.38 and
    // 1.44 passes.
    EXPECT_NEAR (aspect / listed, 1.0f, 0.02f) << "box " << box.toString();
}

TEST_P (EveryIcon, FitsCentredIntoTargetsOfEveryShape)
{
    const auto source = icons::loadIcon (entry().data, entry().size);
    // A square, a wide and a tall target, none of them at the origin, so a fit that scales
    // correctly but forgets to move the path is caught.
    for (const auto target : { juce::Rectangle<float> (3.0f, 5.0f, 24.0f, 24.0f), juce::Rectangle<float> (10.5f, 2.0f, 200.0f, 30.0f),
                               juce::Rectangle<float> (0.0f, 40.0f, 16.0f, 120.0f) })
    {
        // fitInto changes the path in place, so each target starts from a fresh copy.
        auto path = source;
        icons::fitInto (path, target);
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getCentreX(), target.getCentreX(), 0.5f) << target.toString();
        EXPECT_NEAR (b.getCentreY(), target.getCentreY(), 0.5f) << target.toString();
        EXPECT_TRUE (target.expanded (0.5f).contains (b)) << b.toString() << " in " << target.toString();
        EXPECT_NEAR ((b.getWidth() / b.getHeight()) / (source.getBounds().getWidth() / source.getBounds().getHeight()), 1.0f, 0.01f)
            << "proportions kept";
        // An icon that stays inside with its proportions kept is as large as possible when it
        // touches two opposite sides. A 14.1 by 10 box in the 200 by 30 target is limited by
        // height: scaled by 3 it is 42.3 by 30, so fillsHeight holds and fillsWidth does not.
        const bool fillsWidth = std::abs (b.getWidth() - target.getWidth()) < 0.5f;
        const bool fillsHeight = std::abs (b.getHeight() - target.getHeight()) < 0.5f;
        EXPECT_TRUE (fillsWidth || fillsHeight) << b.toString() << " in " << target.toString();
    }
}

TEST_P (EveryIcon, PaintsVisiblyInsideItsTargetOnly)
{
    auto image = blankImage (48, 48);
    // Leaves a margin of 8 pixels on all sides, where stray ink would show.
    const juce::Rectangle<float> target (8.0f, 8.0f, 32.0f, 32.0f);
    {
        juce::Graphics g (image);
        if (std::strcmp (GetParam().name, "svgRight") == 0) // the popup menu strokes it
        {
            // The wedge is an open outline, so it is fitted and stroked by hand here instead of
            // going through drawIcon.
            auto p = icons::loadIcon (entry().data, entry().size);
            icons::fitInto (p, target);
            g.setColour (juce::Colours::white);
            g.strokePath (p, juce::PathStrokeType (1.0f));
        }
        else
        {
            icons::drawIcon (g, entry().data, entry().size, target, juce::Colours::white);
        }
    }
    int inked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (image.getPixelAt (x, y) != background)
            {
                ++inked;
                // Allows a fringe of one pixel for anti-aliasing and for the half of the stroke
                // that lies outside the outline: columns and rows 7 to 40 pass, where the target
                // itself covers 8 to 39.
                EXPECT_TRUE (target.expanded (1.0f).contains ((float) x, (float) y)) << x << ", " << y;
            }
    // A low bar on purpose, as flat icons cover little: plgNameSvg, 774.8 by 73.4, is only about 3
    // pixels high when fitted to a width of 32.
    EXPECT_GT (inked, 12);
}

// Names the instances after their icons, as in
// QxIcons/EveryIcon.PaintsVisiblyInsideItsTargetOnly/svgTick, so a failure or a test filter points
// at the artwork and not at an index.
INSTANTIATE_TEST_SUITE_P (QxIcons, EveryIcon, ::testing::ValuesIn (catalogueRows),
                          [] (const ::testing::TestParamInfo<CatalogueRow>& info) { return std::string (info.param.name); });

//==================================================================================================
// Holes come from the winding of inner outlines: they must show as background.

struct PixelProbe
{
    const char* name;
    float x, y;      // in design units of the icon's box
    // Inked means exactly white, so a probe has to sit well inside a solid part; a partly covered
    // edge pixel would read as not inked.
    bool isInked;
};

TEST (QxIcons, HolesAndSolidPartsShowWhereTheArtworkPutsThem)
{
    const PixelProbe probes[] = {
        { "svgDice", 15.3f, 15.3f, false },            // the middle pip
        { "svgDice", 15.3f, 3.0f, true },              // the face between the top pips
        { "svgPause", 10.0f, 10.0f, false },           // between the bars
        { "svgPause", 10.0f, 1.0f, true },             // the ring
        { "svgPause", 10.0f, 3.5f, false },            // inside the ring, above the bars
        { "circleArrowSvgData", 10.5f, 10.0f, true },  // the play triangle
        { "infoSvgData", 462.0f, 262.0f, false },      // the dot of the i
        { "infoSvgData", 462.0f, 120.0f, true },       // the disc above it
        { "svgModTarget", 286.0f, 286.0f, true },      // the middle of the plus
        { "svgModTarget", 40.0f, 40.0f, false },       // outside its arms
    };
    for (const auto& probe : probes)
    {
        const auto* e = icons::findIcon (probe.name);
        ASSERT_NE (e, nullptr);
        // an image of the icon's own proportions, 80 pixels wide: design units map straight on
        const int w = 80, h = juce::roundToInt (e->boxHeight / e->boxWidth * 80.0f);
        auto image = blankImage (w, h);
        {
            juce::Graphics g (image);
            icons::drawIcon (g, e->data, e->size, image.getBounds().toFloat(), juce::Colours::white);
        }
        // Scales design units to pixels, and the cast below drops the fraction. The dot of
        // infoSvgData at y = 262 in a box 922.7 high gives 262 / 922.7 * 80 = 22.7, so row 22 is
        // read.
        const float px = probe.x / e->boxWidth * (float) w, py = probe.y / e->boxHeight * (float) h;
        const auto pixel = image.getPixelAt ((int) px, (int) py);
        EXPECT_EQ (pixel == juce::Colours::white, probe.isInked) << probe.name << " at " << probe.x << ", " << probe.y;
    }
}

TEST (QxIcons, DrawFillsInTheGivenColourAndScalesAboutTheTargetCentre)
{
    auto image = blankImage (60, 60);
    const juce::Rectangle<float> target (10.0f, 10.0f, 40.0f, 40.0f);
    {
        juce::Graphics g (image);
        // The plus first fits the 40-pixel target and is then halved about its centre (30, 30), so
        // it spans about 20 to 40. Row 17 is therefore clear and row 22 lies in the upper arm.
        icons::drawIcon (g, icons::svgModTarget, target, juce::Colour (0xff12ab34), 0.5f);
    }
    EXPECT_EQ (image.getPixelAt (30, 30), juce::Colour (0xff12ab34));
    // at half size the plus's arms end 10 px from the target's edges
    EXPECT_EQ (image.getPixelAt (30, 17), background);
    EXPECT_EQ (image.getPixelAt (30, 22), juce::Colour (0xff12ab34));

    auto path = icons::loadIcon (icons::svgModTarget);
    icons::fitInto (path, target, 0.5f);
    const auto b = path.getBounds();
    EXPECT_NEAR (b.getCentreX(), 30.0f, 0.01f);
    EXPECT_NEAR (b.getCentreY(), 30.0f, 0.01f);
    // The height is the side to check: the box is 572 by 573, so the height limits the fit and
    // comes to exactly half of 40, while the width stays slightly smaller.
    EXPECT_NEAR (b.getHeight(), 20.0f, 0.01f);
}

//==================================================================================================

TEST (QxIcons, UnknownOrEmptyKeysDrawNothing)
{
    // The calls share one image, so a single comparison at the end covers them together.
    auto image = blankImage (32, 32);
    {
        juce::Graphics g (image);
        icons::drawIcon (g, "noSuchIcon", image.getBounds().toFloat(), juce::Colours::white);
        icons::drawIcon (g, "", image.getBounds().toFloat(), juce::Colours::white);
        icons::drawIcon (g, juce::StringRef(), image.getBounds().toFloat(), juce::Colours::white);
        // Goes in by the bytes overload rather than by name: no data and a length of zero.
        icons::drawIcon (g, nullptr, 0, image.getBounds().toFloat(), juce::Colours::white);
    }
    EXPECT_TRUE (isUnchanged (image));
}

TEST (QxIcons, EmptyTargetsLeaveTheIconUnfittedAndPaintNothing)
{
    const auto path = icons::loadIcon (icons::svgSat);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero width, zero height, a negative width, a NaN width and a NaN position. NaN fails every
    // ordered comparison, so a plain test for "width <= 0" would let it through.
    for (const auto target : { juce::Rectangle<float> (10.0f, 10.0f, 0.0f, 20.0f), juce::Rectangle<float> (10.0f, 10.0f, 20.0f, 0.0f),
                               juce::Rectangle<float> (0.0f, 0.0f, -5.0f, 8.0f), juce::Rectangle<float> (0.0f, 0.0f, nan, 8.0f),
                               juce::Rectangle<float> (nan, 0.0f, 8.0f, 8.0f) })
    {
        EXPECT_TRUE (icons::fitTransform (path, target).isIdentity()) << target.toString();
        auto fitted = path;
        // The extra scale of 0.5 must be dropped along with the fit; otherwise the bounds would
        // come out halved instead of equal.
        icons::fitInto (fitted, target, 0.5f);
        EXPECT_EQ (fitted.getBounds(), path.getBounds()) << "the icon keeps its design size";

        auto image = blankImage (32, 32);
        {
            juce::Graphics g (image);
            // The identity above leaves the icon at its design size, which could still land on the
            // image, so drawing has to refuse such a target and not merely skip the fitting.
            icons::drawIcon (g, icons::svgSat, target, juce::Colours::white);
        }
        EXPECT_TRUE (isUnchanged (image)) << target.toString();
    }

    // a path with no height (a bare line) has an empty box: the identity as well
    juce::Path flat;
    // 10 wide and 0 high: a scale taken from the height would be 30 / 0.
    flat.startNewSubPath (0.0f, 5.0f);
    flat.lineTo (10.0f, 5.0f);
    EXPECT_TRUE (icons::fitTransform (flat, { 0.0f, 0.0f, 30.0f, 30.0f }).isIdentity());
    EXPECT_TRUE (icons::fitTransform (juce::Path(), { 0.0f, 0.0f, 30.0f, 30.0f }).isIdentity());
}

TEST (QxIcons, NonFiniteScaleDrawsNothing)
{
    auto image = blankImage (32, 32);
    {
        juce::Graphics g (image);
        // The target is valid here, so the infinite scale alone has to stop the drawing.
        icons::drawIcon (g, icons::svgModTarget, image.getBounds().toFloat(), juce::Colours::white,
                         std::numeric_limits<float>::infinity());
    }
    EXPECT_TRUE (isUnchanged (image));
}

//==================================================================================================
// The derived orientations move points as the looks expect.

namespace
{
// Lists the points in drawing order, from starts and straight lines only; curves and closes are
// passed over. That is enough for paths made by twoPointPath, whose lines stay lines when
// transformed.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

// Keeps the order of a and b, so index 0 and 1 of pointsOf can be traced back to them after a
// transform.
juce::Path twoPointPath (juce::Point<float> a, juce::Point<float> b)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    return p;
}
} // namespace

TEST (QxIcons, QuarterTurnMovesPointsClockwiseOnTheScreen)
{
    // The turn maps (x, y) to (-y, x), which is clockwise because y grows downwards: (3, 5) goes
    // to (-5, 3). The comparisons are exact, so a rotation that left a tiny remainder from a
    // rounded quarter of pi would fail.
    const auto turned = pointsOf (icons::quarterTurned (twoPointPath ({ 3.0f, 5.0f }, { 10.0f, 0.0f })));
    ASSERT_EQ (turned.size(), 2u);
    EXPECT_EQ (turned[0], juce::Point<float> (-5.0f, 3.0f));
    EXPECT_EQ (turned[1], juce::Point<float> (0.0f, 10.0f)) << "a point to the right turns to below";
}

TEST (QxIcons, MirrorAfterTheQuarterTurnReversesLeftAndRight)
{
    // box from x = -7 to x = -3: x -> -x + 4
    const auto mirrored = pointsOf (icons::mirroredAfterQuarterTurn (twoPointPath ({ -7.0f, 1.0f }, { -3.0f, 6.0f })));
    ASSERT_EQ (mirrored.size(), 2u);
    EXPECT_EQ (mirrored[0], juce::Point<float> (11.0f, 1.0f));
    EXPECT_EQ (mirrored[1], juce::Point<float> (7.0f, 6.0f));
}

TEST (QxIcons, EighthTurnMovesPointsFortyFiveDegreesClockwise)
{
    // Turns about the origin: x becomes (x - y) * 0.7071 and y becomes (x + y) * 0.7071, so (2, 4)
    // goes to about (-1.41, 4.24).
    const auto turned = pointsOf (icons::eighthTurned (twoPointPath ({ 1.0f, 0.0f }, { 2.0f, 4.0f })));
    ASSERT_EQ (turned.size(), 2u);
    EXPECT_NEAR (turned[0].x, 0.70710677f, 1e-6f);
    EXPECT_NEAR (turned[0].y, 0.70710677f, 1e-6f);
    EXPECT_NEAR (turned[1].x, 0.70710677f * (2.0f - 4.0f), 1e-5f);
    EXPECT_NEAR (turned[1].y, 0.70710677f * (2.0f + 4.0f), 1e-5f);
}

TEST (QxIcons, TurnedUTurnArrowStandsUprightAndItsMirrorFacesTheOtherWay)
{
    const auto left = icons::quarterTurned (icons::loadIcon (icons::svgDirSkp));
    // Takes the already turned path, not the original artwork.
    const auto right = icons::mirroredAfterQuarterTurn (left);
    const auto lb = left.getBounds(), rb = right.getBounds();
    EXPECT_NEAR (lb.getWidth() / lb.getHeight(), 654.6f / 854.1f, 0.01f) << "upright after the turn";
    EXPECT_NEAR (rb.getWidth(), lb.getWidth(), 0.01f);
    EXPECT_NEAR (rb.getHeight(), lb.getHeight(), 0.01f);

    // the two paint as mirror images of each other
    auto paint = [] (const juce::Path& p)
    {
        // 40 / 52 = 0.769 is close to the turned arrow's 654.6 / 854.1 = 0.766, so the arrow
        // nearly fills the image and, being centred, has its mirror axis between columns 19 and
        // 20.
        auto image = blankImage (40, 52);
        juce::Graphics g (image);
        auto fitted = p;
        icons::fitInto (fitted, image.getBounds().toFloat());
        g.setColour (juce::Colours::white);
        g.fillPath (fitted);
        return image;
    };
    const auto a = paint (left), b = paint (right);
    int differing = 0, mirroredDiffering = 0;
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 40; ++x)
        {
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
            // Column x is held against 39 - x. The margin of 0.2 in brightness forgives edge
            // pixels that anti-alias differently, and a few of the 2080 pixels may still exceed
            // it.
            mirroredDiffering += std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (39 - x, y).getBrightness()) > 0.2f ? 1 : 0;
        }
    EXPECT_GT (differing, 40) << "the arrow is not symmetric, so the mirror must differ";
    EXPECT_LT (mirroredDiffering, 20);
}
