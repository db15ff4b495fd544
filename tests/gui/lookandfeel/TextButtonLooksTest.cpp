/*
 * Checks how three button looks paint a juce::TextButton: the plate colour, the text colour and
 * font, which corners are rounded, and what disabled or tiny buttons show. Tests make a button
 * with the look under test, set its state or properties, and examine the result in one of two
 * ways. Plates, edges and corners are read from single pixels of a painted image. Text is read
 * from recorded drawing operations, because antialiased glyph pixels would blend with the plate
 * and not give the exact text colour. The mode button tests share a fixture that repaints for each
 * pixel read, so a state change shows at once.
 */
#include "ButtonLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_ModeButton.h"
#include "gui/lookandfeel/QxCLAF_StgButton.h"
#include "gui/lookandfeel/QxCLAF_TxtButton.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "platform/QxFonts.h"

using qxtest::buttonColours;
using qxtest::coloursNear;

namespace
{
const juce::Colour black (0xff000000);

// The bare pointer serves only for comparing identity with a recorded glyph's typeface. That
// comparison needs qx::typeface to give the same object for the same weight on every call.
juce::Typeface* face (qx::FontWeight weight) { return qx::typeface (weight).get(); }

// Which of the four corner pixels show the plate (square) rather than the backdrop (rounded),
// read from an image of the whole button; the corner radius must be a few pixels.
struct CornerPixels
{
    bool topLeft, topRight, bottomLeft, bottomRight;
};

// Samples one pixel at each corner, moved inwards by inset when the plate does not start at the
// image edge. A 40 x 20 image with inset 0 gives (0, 0), (39, 0), (0, 19) and (39, 19). A rounded
// corner misses its pixel completely only when the radius is above about 3.4 pixels: with 6, the
// pixel's innermost point is 5 * sqrt (2) = 7.07 from the centre of the arc.
CornerPixels squareCorners (const juce::Image& image, juce::Colour plate, int inset)
{
    // The renderer leaves the last column of an edge at 255/256 coverage, so "shows the plate"
    // allows a step of one in each channel.
    const int r = image.getWidth() - 1 - inset, b = image.getHeight() - 1 - inset;
    const auto isPlate = [&] (int x, int y) { return (bool) coloursNear (image.getPixelAt (x, y), plate, 1); };
    return { isPlate (inset, inset), isPlate (r, inset), isPlate (inset, b), isPlate (r, b) };
}

// The flags say which corners should be rounded, while CornerPixels holds true for square ones,
// hence the negations. Each corner has its own non-fatal check, so one run reports every wrong
// corner by name.
void expectCorners (const CornerPixels& actual, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    EXPECT_EQ (actual.topLeft, ! topLeft) << "top-left";
    EXPECT_EQ (actual.topRight, ! topRight) << "top-right";
    EXPECT_EQ (actual.bottomLeft, ! bottomLeft) << "bottom-left";
    EXPECT_EQ (actual.bottomRight, ! bottomRight) << "bottom-right";
}

std::vector<juce::Colour> glyphColours (const qxtest::DrawOps& ops)
{
    std::vector<juce::Colour> colours;
    for (auto& glyph : qxtest::glyphsOf (ops))
        colours.push_back (glyph.colour);
    return colours;
}

bool allGlyphsIn (const qxtest::DrawOps& ops, juce::Colour colour)
{
    const auto colours = glyphColours (ops);
    // std::all_of is true for an empty range, so without the first test a button that drew no text
    // would pass for any colour.
    return ! colours.empty() && std::all_of (colours.begin(), colours.end(), [&] (juce::Colour c) { return c == colour; });
}
} // namespace

//==============================================================================
TEST (TxtButtonLook, ANoChoiceButtonKeepsItsOffPlateWhenToggledOnButLightsItsText)
{
    // Declared before the button that uses it, so it is destroyed after the button. Keep this
    // order in the other tests too.
    QxCLAF_TxtButton look;
    auto b = qxtest::makeButton (look, "----", 60, 20);
    b->setToggleState (true, juce::dontSendNotification);
    // (2, 2) lies on the plate, away from the text in the middle.
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (2, 2), buttonColours.off);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOn));

    // The same button, still toggled on, now gets its on plate: only the text has changed, so the
    // look must decide by the text at each paint and not when the button is made.
    b->setButtonText ("ENV");
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (2, 2), buttonColours.on);
    b->setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (2, 2), buttonColours.off);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOff));
}

TEST (TxtButtonLook, CornerFlagsRoundOnlyTheCornersTheyName)
{
    struct Row
    {
        juce::var flags; // void: no property
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    // The characters stand for top-left, top-right, bottom-left and bottom-right in that order.
    // Missing characters and letters leave a corner square, and any digit from the rows other than
    // 0 rounds it: "a9b5" rounds the two right corners. In "-1" the minus sign takes the first
    // place, so the 1 rounds top-right. The integer 1010 must act like the text "1010".
    const Row rows[] = {
        { "1010", true, false, true, false }, { "0000", false, false, false, false }, { "0101", false, true, false, true },
        { "1", true, false, false, false },   { "abcd", false, false, false, false }, { juce::var(), false, false, false, false },
        { "1111", true, true, true, true },   { "1100", true, true, false, false },   { "11", true, true, false, false },
        { "a9b5", false, true, false, true }, { "-1", false, true, false, false },    { 1010, true, false, true, false },
    };
    QxCLAF_TxtButton look;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.flags.toString());
        auto b = qxtest::makeButton (look, {}, 40, 20);
        b->getProperties().set (qx::props::cnr, 6.0);
        // Skipping the call leaves the property absent, which is a different case from a property
        // that holds a void value.
        if (! row.flags.isVoid())
            b->getProperties().set (qx::props::cnrflg, row.flags);
        // With corners of 6 a rounded corner pixel lies wholly outside the plate.
        const auto corners = squareCorners (qxtest::paintWhole (*b), buttonColours.off, 0);
        expectCorners (corners, row.topLeft, row.topRight, row.bottomLeft, row.bottomRight);
    }
}

TEST (TxtButtonLook, ACornerSizeOfZeroGivesSquareCornersWhateverTheFlags)
{
    QxCLAF_TxtButton look;
    // Zero as an integer, a double and text, and a negative size, must all mean no rounding. The
    // flags name all four corners, so rounding by mistake would show at each of them.
    for (const juce::var& cnr : { juce::var (0), juce::var (0.0), juce::var ("0"), juce::var (-4.0) })
    {
        SCOPED_TRACE (cnr.toString());
        auto b = qxtest::makeButton (look, {}, 40, 20);
        b->getProperties().set (qx::props::cnrflg, "1111");
        b->getProperties().set (qx::props::cnr, cnr);
        expectCorners (squareCorners (qxtest::paintWhole (*b), buttonColours.off, 0), false, false, false, false);
    }
    // At scale 2 as well: the plate reaches every corner pixel.
    auto b = qxtest::makeButton (look, {}, 40, 20);
    b->getProperties().set (qx::props::cnrflg, "1111");
    b->getProperties().set (qx::props::cnr, 0);
    // The image is 80 x 40 here, so the far corner read is pixel (79, 39).
    expectCorners (squareCorners (qxtest::paintWhole (*b, 2.0f), buttonColours.off, 0), false, false, false, false);
}

TEST (TxtButtonLook, TextIsLitWhileToggledOnOrHeldDownInMediumAtItsTextSize)
{
    QxCLAF_TxtButton look;
    struct Row
    {
        bool toggled;
        juce::Button::ButtonState state;
        juce::Colour text;
    };
    // Hovering alone must leave the text unlit. The held and toggled cases are kept in separate
    // rows so that each is shown to light the text without the other.
    for (const auto& row : { Row { false, juce::Button::buttonNormal, buttonColours.textOff },
                             Row { false, juce::Button::buttonOver, buttonColours.textOff },
                             Row { false, juce::Button::buttonDown, buttonColours.textOn },
                             Row { true, juce::Button::buttonNormal, buttonColours.textOn } })
    {
        auto b = qxtest::makeButton (look, "SOLO", 60, 20);
        b->setToggleState (row.toggled, juce::dontSendNotification);
        b->setState (row.state);
        const auto ops = qxtest::recordWhole (*b);
        EXPECT_TRUE (allGlyphsIn (ops, row.text));
        // This loop would pass with no glyphs at all; the allGlyphsIn check above has already
        // required at least one.
        for (auto& glyph : qxtest::glyphsOf (ops))
        {
            EXPECT_EQ (glyph.typeface, face (qx::FontWeight::medium));
            EXPECT_NEAR (glyph.points, 14.0f, 0.01f);
        }
        // Holding it down does not light the plate.
        EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (2, 2), row.toggled ? buttonColours.on : buttonColours.off);
    }

    // "fnth" sets the size; "fontface" is not read: always Medium.
    auto b = qxtest::makeButton (look, "SOLO", 60, 20);
    b->getProperties().set (qx::props::fnth, 11);
    // Deliberately a weight other than Medium, so a look that did read the property would fail the
    // typeface check below.
    b->getProperties().set (qx::props::fontface, "Bold");
    for (auto& glyph : qxtest::glyphsOf (qxtest::recordWhole (*b)))
    {
        EXPECT_EQ (glyph.typeface, face (qx::FontWeight::medium));
        EXPECT_NEAR (glyph.points, 11.0f, 0.01f);
    }
}

TEST (TxtButtonLook, ADisabledButtonShowsItsOffPlateAndNoText)
{
    QxCLAF_TxtButton look;
    // Does not own the button. Being declared first, it outlives the button, which removes itself
    // from its parent when destroyed.
    juce::Component parent;
    auto b = qxtest::makeButton (look, "MUTE", 60, 20);
    b->setToggleState (true, juce::dontSendNotification);
    parent.addAndMakeVisible (*b);
    // The button's own enabled flag stays set; isEnabled() also takes the parents into account. A
    // look that relied on the button's own flag would miss this case.
    parent.setEnabled (false); // disabled through its parent
    const auto ops = qxtest::recordWhole (*b);
    EXPECT_TRUE (qxtest::glyphsOf (ops).empty());
    // (30, 10) is the middle of the button, where the text would be, so this pixel also confirms
    // that the plate there is bare.
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (30, 10), buttonColours.off);
}

//==============================================================================
TEST (StgButtonLook, AButtonHeldDownShowsTheOnPlateAndTextWhileHeld)
{
    QxCLAF_StgButton look;
    auto b = qxtest::makeButton (look, "8", 40, 20);
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (4, 10), buttonColours.off);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOff));

    b->setState (juce::Button::buttonDown);
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (4, 10), buttonColours.on);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOn));

    // Released before toggling, so that the on plate and lit text below can come only from the
    // toggle.
    b->setState (juce::Button::buttonNormal);
    b->setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (4, 10), buttonColours.on);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOn));
}

TEST (StgButtonLook, ADisabledButtonShowsItsOffPlateAndNoText)
{
    QxCLAF_StgButton look;
    auto b = qxtest::makeButton (look, "12", 40, 20);
    b->setToggleState (true, juce::dontSendNotification);
    // Disabled directly and while toggled on, so being disabled must win over the toggle for the
    // plate as well as the text.
    b->setEnabled (false);
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (4, 10), buttonColours.off);
    EXPECT_TRUE (qxtest::glyphsOf (qxtest::recordWhole (*b)).empty());
}

TEST (StgButtonLook, CornersAreSquareWhereAnEdgeJoinsANeighbour)
{
    using E = juce::Button::ConnectedEdgeFlags;
    struct Row
    {
        int edges;
        bool topLeft, topRight, bottomLeft, bottomRight; // rounded
    };
    QxCLAF_StgButton look;
    // A corner is square when either of the two edges that meet there is connected. With right and
    // bottom connected, top-right, bottom-left and bottom-right each touch one of them, so only
    // top-left stays round.
    for (const auto& row : { Row { 0, true, true, true, true },
                             Row { E::ConnectedOnLeft | E::ConnectedOnRight, false, false, false, false },
                             Row { E::ConnectedOnLeft, false, true, false, true },
                             Row { E::ConnectedOnTop, false, false, true, true },
                             Row { E::ConnectedOnRight | E::ConnectedOnBottom, true, false, false, false } })
    {
        SCOPED_TRACE (row.edges);
        // At scale 4 the image is 80 x 48; with an inset of 2 the pixels read are (2, 2), (77, 2),
        // (2, 45) and (77, 45).
        auto b = qxtest::makeButton (look, {}, 20, 12);
        b->setConnectedEdges (row.edges);
        // At scale 4 the plate starts 2 pixels in and rounds with a radius of 8: the pixel just
        // inside its corner is plate only where the corner is square.
        expectCorners (squareCorners (qxtest::paintWhole (*b, 4.0f), buttonColours.off, 2), row.topLeft, row.topRight,
                       row.bottomLeft, row.bottomRight);
    }
}

TEST (StgButtonLook, TextFollowsFontfaceAndFnth)
{
    QxCLAF_StgButton look;
    auto b = qxtest::makeButton (look, "10", 40, 20);
    for (auto& glyph : qxtest::glyphsOf (qxtest::recordWhole (*b)))
    {
        EXPECT_EQ (glyph.typeface, face (qx::FontWeight::medium));
        EXPECT_NEAR (glyph.points, 12.0f, 0.01f);
    }
    b->getProperties().set (qx::props::fontface, "SemiBold");
    // Given as text with a fraction, so the size must be parsed from a string and not cut to whole
    // points.
    b->getProperties().set (qx::props::fnth, "9.5");
    const auto glyphs = qxtest::glyphsOf (qxtest::recordWhole (*b));
    // One glyph for each character of "10". Without this check the loop below would pass on an
    // empty list.
    ASSERT_EQ (glyphs.size(), 2u);
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.typeface, face (qx::FontWeight::semiBold));
        EXPECT_NEAR (glyph.points, 9.5f, 0.01f);
    }
}

//==============================================================================
// Pixels of a 60 x 20 mode button: the left edge column, half covered by the inset plate and
// wholly by its outline, and a pixel inside the plate away from the text.
struct ModeButtonFixture : public ::testing::Test
{
    // Must stay above the button: members are initialised in order of declaration, and the
    // button's initialiser uses the look.
    QxCLAF_ModeButton look;
    std::unique_ptr<juce::TextButton> b = qxtest::makeButton (look, "HARD", 60, 20);

    juce::Colour edge() { return qxtest::paintWhole (*b).getPixelAt (0, 10); }
    juce::Colour inside() { return qxtest::paintWhole (*b).getPixelAt (3, 10); }
    // Sets both the toggle and the mouse state each time, so nothing carries over from an earlier
    // step of a test.
    void set (bool toggled, juce::Button::ButtonState state)
    {
        b->setToggleState (toggled, juce::dontSendNotification);
        b->setState (state);
    }
};

TEST_F (ModeButtonFixture, OnShowsTheInsetPlateAndUnderTheMouseItsOutlineToo)
{
    // The colour of a pixel half covered by the on plate over the off background. It is compared
    // with a tolerance of 3 because the blend is subject to rounding.
    const auto halfOn = buttonColours.off.interpolatedWith (buttonColours.on, 0.5f);

    set (true, juce::Button::buttonNormal);
    EXPECT_EQ (inside(), buttonColours.on);
    EXPECT_TRUE (coloursNear (edge(), halfOn, 3)); // the plate alone: inset by half a pixel

    set (true, juce::Button::buttonOver);
    EXPECT_EQ (inside(), buttonColours.on);
    EXPECT_EQ (edge(), buttonColours.on); // the 1-pixel outline fills the edge column

    set (false, juce::Button::buttonOver);
    EXPECT_EQ (inside(), buttonColours.off); // outline only
    EXPECT_EQ (edge(), buttonColours.on);

    set (false, juce::Button::buttonNormal);
    EXPECT_EQ (inside(), buttonColours.off);
    EXPECT_EQ (edge(), buttonColours.off);

    // The same at scale 2: the outline covers the two edge columns, the plate one of them.
    set (false, juce::Button::buttonOver);
    // The image is 120 x 40, so y = 20 is the middle row, and x = 6 is the same place as x = 3 in
    // inside().
    const auto image = qxtest::paintWhole (*b, 2.0f);
    EXPECT_EQ (image.getPixelAt (0, 20), buttonColours.on);
    EXPECT_EQ (image.getPixelAt (1, 20), buttonColours.on);
    EXPECT_EQ (image.getPixelAt (6, 20), buttonColours.off);
}

TEST_F (ModeButtonFixture, TextIsLitOnlyByTheToggleNotByHoldingDown)
{
    set (false, juce::Button::buttonDown);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOff));
    EXPECT_EQ (inside(), buttonColours.off); // no on plate while held either
    set (true, juce::Button::buttonNormal);
    EXPECT_TRUE (allGlyphsIn (qxtest::recordWhole (*b), buttonColours.textOn));
}

TEST_F (ModeButtonFixture, ADisabledButtonShowsOnlyItsBackgroundColour)
{
    set (true, juce::Button::buttonNormal);
    b->setEnabled (false);
    // Whatever the flags the framework passes, nothing but the background.
    const auto ops = qxtest::record ([&] (juce::Graphics& g) {
        // Calls the look directly, to pass hover and press flags as true for a disabled button.
        // Red is a marker: the only operation recorded must have the off colour, so the colour
        // argument must not reach the drawing.
        look.drawButtonBackground (g, *b, juce::Colours::red, true, true);
        look.drawButtonText (g, *b, true, true);
    });
    // Fatal on failure, because ops[0] is read next. Exactly one operation also means that no
    // text, plate or outline was drawn.
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, buttonColours.off);
    EXPECT_TRUE (qxtest::rectsNear (ops[0].bounds, { 0, 0, 60, 20 }));
}

TEST_F (ModeButtonFixture, AButtonSmallerThanTwoPixelsShowsOnlyItsBackground)
{
    b->setSize (1, 20);
    // At normal size this state draws both the plate and the outline, so a single fill shows that
    // both were left out. At a width of 1, a plate inset by half a pixel on each side would have
    // no width left.
    set (true, juce::Button::buttonOver);
    const auto fills = qxtest::fillsOnly (qxtest::recordWhole (*b));
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].colour, buttonColours.off);
}
