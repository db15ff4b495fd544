/*
 * Checks two looks: one that turns short text codes into direction icons, and one that draws
 * signal routing diagrams chosen by an index. Most tests record a button's drawing, pick
 * operations out by colour or by their place in the order, and compare their bounds with
 * rectangles worked out from the same icon or diagram. Where bounds cannot tell pictures apart,
 * such as mirrored arrows or rounded corners, real pixels or path points are compared. Picking by
 * colour relies on the plate and text colours of the test buttons being different.
 */
#include "ButtonLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_BndPathBtn.h"
#include "gui/lookandfeel/QxCLAF_DirButton.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "platform/QxFonts.h"

using qxtest::buttonColours;
using qxtest::coloursNear;
using qxtest::fittedBox;
using qxtest::rectsNear;

namespace
{
// The same value as the default backdrop, so a black pixel in an unscaled or scaled image is one
// the button left uncovered.
const juce::Colour black (0xff000000);

// Icons are filled in the text colour and plates in the button colour, so filtering by colour
// separates an icon from its plate.
qxtest::DrawOps iconFills (juce::Component& c, juce::Colour colour) { return qxtest::fillsOf (qxtest::recordWhole (c), colour); }

// Mirrors an image left to right.
juce::Image mirrored (const juce::Image& image)
{
    juce::Image out (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.setPixelAt (image.getWidth() - 1 - x, y, image.getPixelAt (x, y));
    return out;
}
} // namespace

//==============================================================================
TEST (DirButtonLook, TheMarginIsTheIntegerPartOfEightPercentOfTheHeight)
{
    // 24 gives 1.92 and so 1, while 25 gives exactly 2; a product that came out a hair below 2
    // would be cut to 1, which is why 25 is in the list.
    for (const auto& [h, m] : { std::pair<int, int> { 30, 2 }, { 12, 0 }, { 24, 1 }, { 25, 2 }, { 13, 1 }, { 100, 8 }, { 0, 0 } })
        EXPECT_EQ (QxCLAF_DirButton::marginFor (h), m) << h;

    // ">" on a 30-high button: inner (2, 2, w - 4, 26), chevron target 22 % in from each side.
    QxCLAF_DirButton look;
    auto b = qxtest::makeButton (look, ">", 50, 30);
    // The height of 30 gives a margin of 2. The insets of 10.12 and 5.72 leave a target of 25.76 x
    // 14.56 for the chevron.
    const juce::Rectangle<float> r (2, 2, 46, 26);
    const auto fills = iconFills (*b, buttonColours.textOff);
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_TRUE (rectsNear (fills[0].bounds, fittedBox (qxtest::iconPath ("arrowRightSvgData").getBounds(),
                                                        r.reduced (0.22f * 46, 0.22f * 26))));
}

TEST (DirButtonLook, SwapCodesPutTheirDigitRightOfTheArrows)
{
    QxCLAF_DirButton look;
    for (const char* text : { "><1", "><2" })
    {
        SCOPED_TRACE (text);
        auto b = qxtest::makeButton (look, text, 60, 24);
        // m = 1: r = (1, 1, 58, 22); the digit box is (41.6, 11, 17.4, 12).
        EXPECT_TRUE (rectsNear (QxCLAF_DirButton::digitBox ({ 1, 1, 58, 22 }), { 41.6f, 11, 17.4f, 12 }, 1e-4f));

        const auto ops = qxtest::recordWhole (*b);
        const auto glyphs = qxtest::glyphsOf (ops);
        ASSERT_EQ (glyphs.size(), 1u);
        // Compares the typeface object itself, so a different object for the same font would not
        // pass.
        EXPECT_EQ (glyphs[0].typeface, qx::typeface (qx::FontWeight::medium).get());
        EXPECT_NEAR (glyphs[0].points, 14.0f, 0.01f);
        EXPECT_EQ (glyphs[0].colour, buttonColours.textOff);
        EXPECT_GE (glyphs[0].bounds.getX(), 41.6f);
        EXPECT_LT (glyphs[0].bounds.getX(), 59.0f);
        EXPECT_GT (glyphs[0].bounds.getY(), 11.0f); // the baseline lies inside the box
        EXPECT_LE (glyphs[0].bounds.getY(), 23.0f);

        // The arrows: the left 40.6 x 20 of r, 5 % in from each side.
        const auto arrows = qxtest::fillsOf (ops, buttonColours.textOff);
        ASSERT_EQ (arrows.size(), 1u);
        // The arrows' area ends at 1 + 40.6 = 41.6, exactly where the digit box begins, so arrows
        // and digit never share a column.
        const juce::Rectangle<float> left (1, 1, 40.6f, 20);
        EXPECT_TRUE (rectsNear (arrows[0].bounds, fittedBox (qxtest::iconPath ("svgSwap").getBounds(),
                                                             left.reduced (0.05f * 40.6f, 0.05f * 20))));
    }
}

TEST (DirButtonLook, TheSkipCodesShowOneArrowFacingOppositeWays)
{
    QxCLAF_DirButton look;
    auto back = qxtest::makeButton (look, "<<", 40, 30);
    auto forward = qxtest::makeButton (look, ">>", 40, 30);

    // The same place and size, with a tenth off each side of the inner rectangle (2, 2, 36, 26).
    const auto backFills = iconFills (*back, buttonColours.textOff), forwardFills = iconFills (*forward, buttonColours.textOff);
    ASSERT_EQ (backFills.size(), 1u);
    ASSERT_EQ (forwardFills.size(), 1u);
    // Equal bounds show that the two arrows share size and place, but not which way they face; the
    // pixel comparison further down settles that.
    EXPECT_TRUE (rectsNear (backFills[0].bounds, forwardFills[0].bounds));
    EXPECT_TRUE (rectsNear (backFills[0].bounds,
                            fittedBox (look.skipBackPath().getBounds(), juce::Rectangle<float> (2, 2, 36, 26).reduced (3.6f, 2.6f))));

    // Upright: the quarter turn makes the 854 x 655 artwork taller than wide.
    EXPECT_GT (look.skipBackPath().getBounds().getHeight(), look.skipBackPath().getBounds().getWidth());

    // Mirror images of each other, and not the same picture.
    const auto backImage = qxtest::paintWhole (*back), forwardImage = qxtest::paintWhole (*forward);
    // Up to 4 pixels may differ by more than 4 in a channel, which leaves room for edge smoothing
    // that is not quite symmetrical.
    EXPECT_LE (qxtest::differingPixels (mirrored (backImage), forwardImage, 4), 4);
    // Without this, two identical pictures of a symmetrical icon would pass the mirror test.
    EXPECT_GT (qxtest::differingPixels (backImage, forwardImage, 4), 20);
}

TEST (DirButtonLook, TwoQuestionMarksOfEqualSizeOnePixelApart)
{
    QxCLAF_DirButton look;
    auto b = qxtest::makeButton (look, "??", 60, 30);
    const auto fills = iconFills (*b, buttonColours.textOff);
    ASSERT_EQ (fills.size(), 2u);
    // Moving both to the origin leaves just their sizes to compare.
    EXPECT_TRUE (rectsNear (fills[0].bounds.withPosition (0, 0), fills[1].bounds.withPosition (0, 0)));
    EXPECT_NEAR (fills[0].bounds.getY(), fills[1].bounds.getY(), 0.01f);
    // Each centred in its half of the target (2 + 0.22 * 56 = 14.32 to 47.68), the halves 1 apart.
    const juce::Rectangle<float> target = juce::Rectangle<float> (2, 2, 56, 26).reduced (0.22f * 56, 0.22f * 26);
    // The target is 56 - 2 x 12.32 = 31.36 wide, so each half is 15.18, and 15.18 + 1 + 15.18
    // fills it again. The second half therefore starts 16.18 from the target's left edge.
    const float half = 0.5f * target.getWidth() - 0.5f;
    const auto box = qxtest::iconPath ("svgQues").getBounds();
    EXPECT_TRUE (rectsNear (fills[0].bounds, fittedBox (box, target.withWidth (half))));
    EXPECT_TRUE (rectsNear (fills[1].bounds, fittedBox (box, target.withTrimmedLeft (half + 1.0f))));

    auto single = qxtest::makeButton (look, "?", 60, 30);
    const auto one = iconFills (*single, buttonColours.textOff);
    ASSERT_EQ (one.size(), 1u);
    // A single mark gets the whole target instead of a half.
    EXPECT_TRUE (rectsNear (one[0].bounds, fittedBox (box, target)));
}

TEST (DirButtonLook, OtherTextIsDrawnAsTextInFontfaceAtFnth)
{
    QxCLAF_DirButton look;
    // No font properties are set yet, so this shows the defaults: the medium weight at 12 points.
    auto b = qxtest::makeButton (look, "ABC", 60, 30);
    auto glyphs = qxtest::glyphsOf (qxtest::recordWhole (*b));
    ASSERT_EQ (glyphs.size(), 3u);
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::medium).get());
        EXPECT_NEAR (glyph.points, 12.0f, 0.01f);
        EXPECT_EQ (glyph.colour, buttonColours.textOff);
    }
    b->getProperties().set (qx::props::fontface, "Bold");
    b->getProperties().set (qx::props::fnth, 15);
    b->setToggleState (true, juce::dontSendNotification);
    // Recorded again because the earlier list is a snapshot that does not follow later changes to
    // the button.
    glyphs = qxtest::glyphsOf (qxtest::recordWhole (*b));
    ASSERT_EQ (glyphs.size(), 3u);
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::bold).get());
        EXPECT_NEAR (glyph.points, 15.0f, 0.01f);
        EXPECT_EQ (glyph.colour, buttonColours.textOn);
    }
    // "Overwrite" and "Menu"-like texts that are not codes stay text.
    b->setButtonText ("menu");
    // Codes are matched with their case: "menu" gives four glyphs, while "Menu" is a code and
    // gives none.
    EXPECT_EQ (qxtest::glyphsOf (qxtest::recordWhole (*b)).size(), 4u);
    b->setButtonText ("Menu");
    EXPECT_TRUE (qxtest::glyphsOf (qxtest::recordWhole (*b)).empty());
}

TEST (DirButtonLook, HeldDownShowsTheOnPlateAndDisabledShowsTheOffPlateOnly)
{
    QxCLAF_DirButton look;
    auto b = qxtest::makeButton (look, "<", 40, 24);
    b->setState (juce::Button::buttonDown);
    // The chevron's target starts at 1 + 0.22 x 38 = 9.36, so the pixel at x = 3 shows the bare
    // plate. The button is not toggled, so the on colour comes from being held down.
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (3, 12), buttonColours.on);
    EXPECT_EQ (iconFills (*b, buttonColours.textOn).size(), 1u);

    b->setState (juce::Button::buttonNormal);
    // Toggled on before it is disabled, so the off plate shows that being disabled outranks the
    // toggle. The single operation also means that no icon is drawn.
    b->setToggleState (true, juce::dontSendNotification);
    b->setEnabled (false);
    const auto ops = qxtest::recordWhole (*b);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, buttonColours.off);
    EXPECT_TRUE (rectsNear (ops[0].bounds, { 0.5f, 0.5f, 39, 23 }));
}

TEST (DirButtonLook, PlateCornersFollowCnrAndTheConnectedEdges)
{
    QxCLAF_DirButton look;
    auto b = qxtest::makeButton (look, {}, 20, 12);
    b->getProperties().set (qx::props::cnr, 3);
    // At scale 4 the plate starts 2 pixels in and its corners round with a radius of 12.
    auto image = qxtest::paintWhole (*b, 4.0f);
    // The image is 80 x 48. The plate is inset by 0.5, or 2 pixels at this scale, so (2, 2) and
    // (77, 45) are the outermost pixels of two opposite corners; rounding leaves them black.
    EXPECT_EQ (image.getPixelAt (2, 2), black);
    EXPECT_EQ (image.getPixelAt (77, 45), black);
    // A connected left edge squares both corners on that side, while the right ones stay round.
    b->setConnectedEdges (juce::Button::ConnectedOnLeft);
    image = qxtest::paintWhole (*b, 4.0f);
    EXPECT_EQ (image.getPixelAt (2, 2), buttonColours.off);
    EXPECT_EQ (image.getPixelAt (2, 45), buttonColours.off);
    EXPECT_EQ (image.getPixelAt (77, 2), black);
}

//==============================================================================
namespace
{
std::unique_ptr<juce::TextButton> pathButton (QxCLAF_BndPathBtn& look, const juce::var& idx, int w, int h)
{
    auto b = qxtest::makeButton (look, "1bnd1", w, h);
    // A void index leaves the property unset, which is how the tests reach the look's default.
    if (! idx.isVoid())
        b->getProperties().set (qx::props::idx, idx);
    return b;
}

const juce::Colour selected (0xffdddddd), unselected (0xff606060), lettering (0xff151515);

// Every point of a path, in order.
std::vector<juce::Point<float>> pointsOf (const juce::Path& p)
{
    // Control points are collected along with end points: two for a quadratic and three for a
    // cubic. A half turn moves control points just as it moves the curve, so comparing them
    // compares the whole shape.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (p); it.next();)
    {
        points.push_back ({ it.x1, it.y1 });
        if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
            points.push_back ({ it.x2, it.y2 });
        if (it.elementType == juce::Path::Iterator::cubicTo)
            points.push_back ({ it.x3, it.y3 });
    }
    return points;
}

// Whether b is a turned by half a turn within its frame.
::testing::AssertionResult halfTurned (const juce::Path& a, const juce::Path& b, float frameW, float frameH)
{
    // The turn sends (x, y) to (frameW - x, frameH - y), about the centre of the frame and not of
    // the path. Empty paths fail, as they would otherwise match without a single comparison.
    const auto pa = pointsOf (a), pb = pointsOf (b);
    if (pa.size() != pb.size() || pa.empty())
        return ::testing::AssertionFailure() << pa.size() << " points against " << pb.size();
    for (size_t i = 0; i < pa.size(); ++i)
        if (std::abs (pb[i].x - (frameW - pa[i].x)) > 1e-3f || std::abs (pb[i].y - (frameH - pa[i].y)) > 1e-3f)
            return ::testing::AssertionFailure() << "point " << i << ": " << pb[i].toString() << " for " << pa[i].toString();
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (BndPathBtnLook, DiagramsHaveTheirBoundsAndTheTurnedOnesMirrorTheirPairs)
{
    QxCLAF_BndPathBtn look;
    EXPECT_TRUE (rectsNear (look.diagram (0).getBounds(), { 0, 4, 208, 55 }, 1e-3f));
    EXPECT_TRUE (rectsNear (look.diagram (1).getBounds(), { 0, 4, 208, 55 }, 1e-3f));
    // Diagrams 0 and 1 have the same bounds, since 4 to 59 in a height of 63 turns onto itself.
    // Only the points can show that one is the other turned.
    EXPECT_TRUE (halfTurned (look.diagram (0), look.diagram (1), 208, 63));
    EXPECT_TRUE (halfTurned (look.diagram (4), look.diagram (5), 101, 79));
    // The one-band diagrams lie centred in their 101 x 79 frame.
    for (int i = 2; i < 6; ++i)
    {
        const auto box = look.diagram (i).getBounds();
        EXPECT_NEAR (box.getX(), 0.0f, 1e-3f) << i;
        EXPECT_NEAR (box.getRight(), 101.0f, 1e-3f) << i;
        // Top plus bottom equals the frame's height just when the space above equals the space
        // below.
        EXPECT_NEAR (box.getY() + box.getBottom(), 79.0f, 1e-3f) << i;
    }
    // The turned captions sit on the turned boxes: "POST FX" on the turned "PRE FX" box.
    EXPECT_TRUE (rectsNear (look.captions (1)[2].box, { 119.4752f, 19.75f, 49.0048f, 23.5f }, 1e-3f));
    EXPECT_TRUE (rectsNear (look.captions (1)[0].box, { 39.52f, 4, 49.0048f, 23.5f }, 1e-3f));
    EXPECT_TRUE (rectsNear (look.captions (5)[2].box, { 58.4992f, 29.75f, 25.3308f, 19.5f }, 1e-3f));
    EXPECT_TRUE (rectsNear (look.captions (5)[0].box, { 17.17f, 10, 25.3308f, 19.5f }, 1e-3f));
    EXPECT_EQ (juce::String (look.captions (5)[2].text), "POST");
    EXPECT_FLOAT_EQ (look.captions (5)[2].points, 9.0f);
}

TEST (BndPathBtnLook, TheHoverHighlightFollowsFade)
{
    QxCLAF_BndPathBtn look;
    struct Row
    {
        juce::var fade;
        juce::uint32 argb;
    };
    // The fade becomes the highlight's alpha after being limited to 0 to 1: 4.5 counts as 1 and -2
    // as 0. A text is read as a number, and one that holds none counts as 0.
    for (const auto& row : { Row { juce::var(), 0x00505050 }, Row { 0, 0x00505050 }, Row { -2.0, 0x00505050 }, Row { 0.5, 0x80505050 },
                             Row { 0.25, 0x40505050 }, Row { 1, 0xff505050 }, Row { 4.5, 0xff505050 }, Row { "abc", 0x00505050 },
                             Row { "0.5", 0x80505050 } })
    {
        SCOPED_TRACE (row.fade.toString());
        auto b = pathButton (look, 3, 101, 79);
        if (! row.fade.isVoid())
            b->getProperties().set (qx::props::fade, row.fade);
        const auto ops = qxtest::recordWhole (*b);
        ASSERT_FALSE (ops.empty());
        // The highlight comes first, beneath the diagram, and covers the whole button. It is
        // recorded even when its alpha is 0, so ops[0] is the highlight in each row.
        EXPECT_EQ (ops[0].colour.getARGB(), row.argb); // 0.25 x 255 = 63.75 -> 64
        EXPECT_TRUE (rectsNear (ops[0].bounds, { 0, 0, 101, 79 }));
    }
}

TEST (BndPathBtnLook, SelectedDiagramsAreLightUnselectedOnesDarkCaptionsAlwaysNearBlack)
{
    QxCLAF_BndPathBtn look;
    auto b = pathButton (look, 3, 101, 79);
    b->getProperties().set (qx::props::fade, 0.7);
    for (bool on : { false, true })
    {
        b->setToggleState (on, juce::dontSendNotification);
        const auto fills = qxtest::fillsOnly (qxtest::recordWhole (*b));
        // The order is highlight, diagram, captions, with the captions joined in one fill. Later
        // tests use the same positions 1 and 2.
        ASSERT_EQ (fills.size(), 3u);
        EXPECT_EQ (fills[1].colour, on ? selected : unselected);
        EXPECT_EQ (fills[2].colour, lettering);
    }
    // On screen, at 101 x 79 (one to one): three boxes on one through line, "A", "B", "C" from left
    // to right (a caption's ink lies inside its box).
    b->setToggleState (true, juce::dontSendNotification);
    // Without a fade the highlight is transparent, so the gaps between the boxes show the black
    // backdrop.
    b->getProperties().remove (qx::props::fade);
    const auto image = qxtest::paintWhole (*b);
    EXPECT_EQ (image.getPixelAt (2, 39), selected);                   // the through line
    EXPECT_EQ (image.getPixelAt (9, 31), selected);                   // inside the first box, off its caption
    EXPECT_EQ (image.getPixelAt (35, 35), black);                     // between the boxes
    EXPECT_EQ (image.getPixelAt (50, 20), black);                     // above them
    const auto ink = qxtest::fillsOf (qxtest::recordWhole (*b), lettering);
    ASSERT_EQ (ink.size(), 1u);
    EXPECT_TRUE (juce::Rectangle<float> (8, 30, 85, 19).contains (ink[0].bounds));
    EXPECT_GT (ink[0].bounds.getWidth(), 50.0f); // from the "A" in the first box to the "C" in the last
}

TEST (BndPathBtnLook, AtItsFrameSizeDiagramZeroIsDrawnOneToOneWithItsCaptionsOnItsBoxes)
{
    QxCLAF_BndPathBtn look;
    auto b = pathButton (look, 0, 208, 63);
    const auto fills = qxtest::fillsOnly (qxtest::recordWhole (*b));
    ASSERT_EQ (fills.size(), 3u);
    EXPECT_TRUE (rectsNear (fills[1].bounds, { 0, 4, 208, 55 }, 1e-3f));
    // "PRE FX", "HIGH" and "LOW" in their boxes: the ink spans from the left box to the right ones.
    EXPECT_TRUE (juce::Rectangle<float> (39.52f, 4, 168.48f - 39.52f, 55).contains (fills[2].bounds));
    EXPECT_LT (fills[2].bounds.getX(), 88.0f);
    EXPECT_GT (fills[2].bounds.getRight(), 120.0f);
}

TEST (BndPathBtnLook, LargerButtonsScaleAndCentreTheDiagramWithItsCaptions)
{
    QxCLAF_BndPathBtn look;
    struct Row
    {
        int idx, w, h;         // the button
        int frameW, frameH;    // its diagram's frame
        juce::AffineTransform place;
    };
    // Diagram 0 (55 high) at twice its frame: twice as large, in place. Diagram 2 (71 high) in
    // 262 x 142: twice as large, 30 in from the left and moved up by its doubled top margin.
    for (const auto& row : { Row { 0, 416, 126, 208, 63, juce::AffineTransform::scale (2.0f) },
                             Row { 2, 262, 142, 101, 79, juce::AffineTransform::scale (2.0f).translated (30.0f, -8.0f) } })
    {
        SCOPED_TRACE (row.idx);
        // The frame size serves as the one-to-one reference, so the row's transform alone must
        // explain the difference between the two recordings.
        const auto oneToOne = qxtest::fillsOnly (qxtest::recordWhole (*pathButton (look, row.idx, row.frameW, row.frameH)));
        const auto larger = qxtest::fillsOnly (qxtest::recordWhole (*pathButton (look, row.idx, row.w, row.h)));
        ASSERT_EQ (oneToOne.size(), 3u);
        ASSERT_EQ (larger.size(), 3u);
        EXPECT_TRUE (rectsNear (larger[1].bounds, oneToOne[1].bounds.transformedBy (row.place), 1e-2f));
        // The captions stay on their boxes.
        EXPECT_TRUE (rectsNear (larger[2].bounds, oneToOne[2].bounds.transformedBy (row.place), 1e-2f));
    }
}

TEST (BndPathBtnLook, IdxTextOrNumberSelectsTheSameDiagramAndOutOfRangeDrawsTheHighlightOnly)
{
    QxCLAF_BndPathBtn look;
    // Gives the bounds of the diagram fill, or an empty rectangle when the drawing is not the
    // usual three fills.
    const auto diagramBounds = [&] (const juce::var& idx) {
        const auto fills = qxtest::fillsOnly (qxtest::recordWhole (*pathButton (look, idx, 101, 79)));
        return fills.size() == 3 ? fills[1].bounds : juce::Rectangle<float>();
    };
    EXPECT_TRUE (rectsNear (diagramBounds (4), diagramBounds ("4")));
    // Two different indices must give different bounds, or the equal results around this line
    // would prove nothing.
    EXPECT_FALSE (rectsNear (diagramBounds (4), diagramBounds (3)));
    // Absent or not a number: diagram 0.
    EXPECT_TRUE (rectsNear (diagramBounds (juce::var()), diagramBounds (0)));
    EXPECT_TRUE (rectsNear (diagramBounds ("abc"), diagramBounds (0)));

    // 6 and -1 lie just outside the valid range of 0 to 5, and the last text is far beyond what a
    // 32-bit integer holds.
    for (const juce::var& idx : { juce::var (6), juce::var (-1), juce::var ("99"), juce::var ("1000000000000") })
    {
        const auto ops = qxtest::recordWhole (*pathButton (look, idx, 101, 79));
        ASSERT_EQ (ops.size(), 1u) << idx.toString();
        // The mask drops the alpha, which is 0 here because no fade is set, and compares the
        // highlight's colour alone.
        EXPECT_EQ (ops[0].colour.getARGB() & 0xffffff, 0x505050u);
    }
}
