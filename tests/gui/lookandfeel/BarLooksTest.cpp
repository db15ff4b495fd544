/*
 * Pins down the exact drawing of the looks for preset bar buttons and for several kinds of label.
 * A helper builds a component of known size and colours; the test then either records its draw
 * operations, compared by order, colour and bounds, or paints it into an image and reads pixels.
 * The recording shows which layer comes first, the image what remains visible after rounding and
 * blending. Each test creates its look before the component that refers to it, so the component is
 * destroyed first, as JUCE requires of a LookAndFeel in use.
 */
#include "ButtonLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_CornerLabel.h"
#include "gui/lookandfeel/QxCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/QxCLAF_MenuLabel.h"
#include "gui/lookandfeel/QxCLAF_PresetButton.h"
#include "gui/lookandfeel/QxCLAF_TooltipLabel.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "platform/QxFonts.h"

using qxtest::buttonColours;
using qxtest::coloursNear;
using qxtest::fittedBox;
using qxtest::rectsNear;

namespace
{
// What the painted images show wherever the component leaves a pixel uncovered, such as outside a
// rounded corner.
const juce::Colour black (0xff000000);
const juce::Colour outlineColour (0xff101010);
// Icon and caption colour of a toggled button whose svgoncolor property is absent or is no colour.
const juce::Colour defaultOnIconColour (0xff616263);

// A menu-bar button as the bar sets it up: light grey text, dark plates.
std::unique_ptr<juce::TextButton> barButton (QxCLAF_PresetButton& look, const juce::String& text, int w = 42, int h = 19)
{
    auto b = qxtest::makeButton (look, text, w, h);
    // Only the off colour is set here; a test about held buttons has to set textColourOnId itself.
    b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffc0c0c0));
    return b;
}

// Calls the two draw methods directly, background before text, so the plate's layers come first in
// the result and the icon or caption last; the tests index into the list on that basis. The hover
// flag is an argument, so no mouse state is needed. Red is none of the expected colours: a plate
// filled from that argument would fail the comparisons.
qxtest::DrawOps recordBar (QxCLAF_PresetButton& look, juce::TextButton& b, bool highlighted)
{
    return qxtest::record ([&] (juce::Graphics& g) {
        look.drawButtonBackground (g, b, juce::Colours::red, highlighted, false);
        look.drawButtonText (g, b, highlighted, false);
    });
}

// The background differs clearly from the text colour, so a look that should leave the background
// out gives itself away with an additional operation.
std::unique_ptr<juce::Label> makeLabel (juce::LookAndFeel& look, const juce::String& text, int w, int h)
{
    auto l = std::make_unique<juce::Label> ("label", text);
    // The label refers to the look without owning it; the caller's look has to outlive the label.
    l->setLookAndFeel (&look);
    l->setBounds (0, 0, w, h);
    l->setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
    l->setColour (juce::Label::backgroundColourId, juce::Colour (0xff2a3b4c));
    return l;
}
} // namespace

//==============================================================================
TEST (PresetButtonLook, ADisabledUndoIsDimmedOutlinedThinlyAndNeverHovered)
{
    QxCLAF_PresetButton look;
    auto b = barButton (look, "Undo");
    b->setEnabled (false);
    const auto ops = recordBar (look, *b, true); // whatever the flag, no hover
    // Plate, outline, icon. A hover would add a darkened second plate and shift the indices below.
    ASSERT_EQ (ops.size(), 3u);
    // Being disabled leaves the plate of an off button unchanged; only the plate of an on button
    // darkens, as PlatesDarkenForHoverAndForADisabledOnButton shows.
    EXPECT_EQ (ops[0].colour, buttonColours.off);
    EXPECT_EQ (ops[1].colour, outlineColour);
    // 0.5 wide about the plate (0.5, 0.5, 41, 18)
    EXPECT_TRUE (rectsNear (ops[1].bounds, { 0.25f, 0.25f, 41.5f, 18.5f }, 0.02f));
    EXPECT_EQ (ops[2].colour, juce::Colour (0xff6a6a6a)); // 0xc0 x 5 / 9 = 106.67 -> 106
    // Undo keeps int (19 x 0.17) = 3 pixels free at the top and bottom.
    EXPECT_TRUE (rectsNear (ops[2].bounds, fittedBox (qxtest::iconPath ("undoSvgData").getBounds(), { 0, 3, 42, 13 })));
}

TEST (PresetButtonLook, IconTextsKeepAQuarterOrASixthOfTheHeightFree)
{
    QxCLAF_PresetButton look;
    struct Row
    {
        const char* text;
        const char* icon;
        float q; // pixels kept free at the top and the bottom of a 30-high button
    };
    // At height 30 the arrows and Menu keep a quarter, 7.5 cut to 7, which leaves 16 pixels for
    // the icon; Undo and Redo keep int (30 x 0.17) = int (5.1) = 5, which leaves 20.
    for (const auto& row : { Row { "<", "arrowLeftSvgData", 7 }, Row { ">", "arrowRightSvgData", 7 }, Row { "Menu", "menuSvgData", 7 },
                             Row { "Undo", "undoSvgData", 5 }, Row { "Redo", "redoSvgData", 5 } })
    {
        SCOPED_TRACE (row.text);
        auto b = barButton (look, row.text, 44, 30);
        // Filtering by the text colour drops the plate and outline, so exactly one fill must
        // remain: the icon.
        const auto icon = qxtest::fillsOf (qxtest::recordWhole (*b), juce::Colour (0xffc0c0c0));
        ASSERT_EQ (icon.size(), 1u);
        EXPECT_TRUE (rectsNear (icon[0].bounds, fittedBox (qxtest::iconPath (row.icon).getBounds(), { 0, row.q, 44, 30 - 2 * row.q })));
        // The text selects the icon and must not be drawn as a caption as well.
        EXPECT_TRUE (qxtest::glyphsOf (qxtest::recordWhole (*b)).empty());
    }
    // Any other text is a caption: Regular, 12 points.
    auto save = barButton (look, "Save");
    const auto glyphs = qxtest::glyphsOf (qxtest::recordWhole (*save));
    ASSERT_EQ (glyphs.size(), 4u);
    for (auto& glyph : glyphs)
    {
        // Compares addresses, which relies on qx::typeface returning the same object for a weight
        // on every call.
        EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::regular).get());
        EXPECT_NEAR (glyph.points, 12.0f, 0.01f);
        EXPECT_EQ (glyph.colour, juce::Colour (0xffc0c0c0));
    }
}

TEST (PresetButtonLook, ConnectedEdgesSquareTheirCorners)
{
    using E = juce::Button::ConnectedEdgeFlags;
    QxCLAF_PresetButton look;
    struct Row
    {
        int edges;
        bool leftSquare, rightSquare;
    };
    // The edges are bit flags; the last row joins both sides, as for a button in the middle of a
    // group.
    for (const auto& row : { Row { 0, false, false }, Row { E::ConnectedOnLeft, true, false }, Row { E::ConnectedOnRight, false, true },
                             Row { E::ConnectedOnLeft | E::ConnectedOnRight, true, true } })
    {
        SCOPED_TRACE (row.edges);
        auto b = barButton (look, {}, 40, 20);
        b->setConnectedEdges (row.edges);
        // At scale 4 the plate starts 2 pixels in with corners of radius 16; one pixel further in
        // than its outline, the plate shows only where the corner is square.
        const auto image = qxtest::paintWhole (*b, 4.0f);
        // The mirror images of pixel 4: the picture is 160 x 80, so 159 - 4 = 155 and 79 - 4 = 75.
        const int r = image.getWidth() - 5, bottom = image.getHeight() - 5;
        // With radius 16 the corner's arc is centred at (18, 18). The middle of pixel (4, 4) is
        // 13.5 away on both axes, about 19.1 in all, so a rounded plate misses it and a square one
        // covers it.
        EXPECT_EQ (image.getPixelAt (4, 4) == buttonColours.off, row.leftSquare);
        EXPECT_EQ (image.getPixelAt (4, bottom) == buttonColours.off, row.leftSquare);
        EXPECT_EQ (image.getPixelAt (r, 4) == buttonColours.off, row.rightSquare);
        EXPECT_EQ (image.getPixelAt (r, bottom) == buttonColours.off, row.rightSquare);
        // Not being the plate's colour is not enough: a rounded corner has to leave the pixel
        // untouched.
        EXPECT_EQ (image.getPixelAt (4, 4) == black, ! row.leftSquare);
    }
}

TEST (PresetButtonLook, AToggledButtonDrawsItsIconOrCaptionInSvgoncolor)
{
    QxCLAF_PresetButton look;
    struct Row
    {
        juce::var property;
        juce::Colour expected;
    };
    // An unset property and a text that is no colour both fall back to the default; a 0x prefix is
    // accepted, and the alpha of 0x80 is kept rather than made opaque.
    for (const auto& row : { Row { juce::var(), defaultOnIconColour }, Row { "ff00ff00", juce::Colour (0xff00ff00) },
                             Row { "0x8000ff00", juce::Colour (0x8000ff00) }, Row { "nothing", defaultOnIconColour } })
    {
        SCOPED_TRACE (row.property.toString());
        // One text that becomes an icon and one that stays a caption, since both have to take the
        // same colour.
        for (const char* text : { "Menu", "Save" })
        {
            auto b = barButton (look, text);
            // Toggled on, the button no longer uses the off text colour that barButton set.
            b->setToggleState (true, juce::dontSendNotification);
            if (! row.property.isVoid())
                b->getProperties().set (qx::props::svgoncolor, row.property);
            const auto ops = qxtest::recordWhole (*b);
            const auto glyphs = qxtest::glyphsOf (ops);
            if (juce::String (text) == "Menu")
                EXPECT_EQ (qxtest::fillsOf (ops, row.expected).size(), 1u);
            else
            {
                ASSERT_EQ (glyphs.size(), 4u);
                for (auto& glyph : glyphs)
                    EXPECT_EQ (glyph.colour, row.expected);
            }
        }
    }
}

// The flags come in through recordBar, so the order of layers is visible: under the mouse the
// normal plate is drawn first and the darkened one over it, while a disabled on button gets a
// single plate that is already dark.
TEST (PresetButtonLook, PlatesDarkenForHoverAndForADisabledOnButton)
{
    QxCLAF_PresetButton look;
    auto b = barButton (look, "Save");
    // Off under the mouse: 0x203a60 x 20 / 31 = 20, 37, 61, then a 1-wide outline in the on colour.
    auto ops = recordBar (look, *b, true);
    // The caption's glyphs follow the three layers, hence at least three and not exactly three.
    ASSERT_GE (ops.size(), 3u);
    EXPECT_EQ (ops[0].colour, buttonColours.off);
    EXPECT_EQ (ops[1].colour, juce::Colour (0xff14253d));
    EXPECT_EQ (ops[2].colour, buttonColours.on);
    EXPECT_TRUE (rectsNear (ops[2].bounds, { 0, 0, 42, 19 }, 0.02f));

    // On under the mouse: 0xc86432 x 5 / 6 = 166, 83, 41.
    b->setToggleState (true, juce::dontSendNotification);
    ops = recordBar (look, *b, true);
    EXPECT_EQ (ops[0].colour, buttonColours.on);
    EXPECT_EQ (ops[1].colour, juce::Colour (0xffa65329));

    // On and disabled: 0xc86432 x 50 / 69 = 144, 72, 36; thin dark outline.
    b->setEnabled (false);
    // The toggle state is still on from the step above; only the enabled state has changed.
    ops = recordBar (look, *b, false);
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff904824));
    EXPECT_EQ (ops[1].colour, outlineColour);

    // The same on screen, away from the caption.
    EXPECT_EQ (qxtest::paintWhole (*b).getPixelAt (3, 9), juce::Colour (0xff904824));
}

TEST (PresetButtonLook, AHeldButtonShowsItsBackgroundButNoCaptionWhenTheOnTextIsTransparent)
{
    QxCLAF_PresetButton look;
    auto b = barButton (look, "Save as");
    // A held button takes its caption colour from textColourOnId even though it is not toggled on,
    // so making that colour transparent hides the text.
    b->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00ffffff));
    b->setState (juce::Button::buttonDown);
    // Goes through the button's own paint, which derives both flags from the button state;
    // recordBar would pass down as false.
    const auto ops = qxtest::recordWhole (*b);
    for (auto& glyph : qxtest::glyphsOf (ops))
        EXPECT_EQ (glyph.colour.getAlpha(), 0);
    const auto image = qxtest::paintWhole (*b);
    // Down is hover too: the darkened plate, and not a single lighter pixel of text.
    EXPECT_EQ (image.getPixelAt (3, 9), juce::Colour (0xff14253d));
    // Scans the middle row across the caption; the columns of the outline at both ends are left
    // out.
    for (int x = 2; x < 40; ++x)
        EXPECT_EQ (image.getPixelAt (x, 9), juce::Colour (0xff14253d)) << x;
}

TEST (PresetButtonLook, AOnePixelButtonDrawsNoBackgroundButStillItsIcon)
{
    QxCLAF_PresetButton look;
    // The plate is inset by half a pixel on each side, so a side of 1 leaves it 1 - 1 = 0 wide or
    // high. The single operation left is the icon in the text colour.
    for (const auto& [w, h] : { std::pair<int, int> { 1, 19 }, { 30, 1 } })
    {
        auto b = barButton (look, "Menu", w, h);
        const auto ops = qxtest::recordWhole (*b);
        ASSERT_EQ (ops.size(), 1u) << w << " x " << h;
        EXPECT_EQ (ops[0].colour, juce::Colour (0xffc0c0c0));
    }
}

//==============================================================================
TEST (MenuLabelLook, RoundedBackgroundInsetByOnePixelAndMediumTextAtNineTenthsOfTheInnerHeight)
{
    QxCLAF_MenuLabel look;
    auto l = makeLabel (look, "Init", 233, 19);
    l->setJustificationType (juce::Justification::centredLeft);
    const auto ops = qxtest::recordWhole (*l);
    ASSERT_FALSE (ops.empty());
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff2a3b4c));
    // 233 x 19 less one pixel on each side.
    EXPECT_TRUE (rectsNear (ops[0].bounds, { 1, 1, 231, 17 }));
    const auto glyphs = qxtest::glyphsOf (ops);
    ASSERT_EQ (glyphs.size(), 4u);
    auto medium = qx::typeface (qx::FontWeight::medium);
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.typeface, medium.get());
        // The text height is 0.9 x 17 = 15.3, with 17 the inner height; the factor converts a JUCE
        // font height to points.
        EXPECT_NEAR (glyph.points, 0.9f * 17.0f * medium->getHeightToPointsFactor(), 0.01f);
        EXPECT_EQ (glyph.colour, juce::Colour (0xffc0c0c0));
    }
    EXPECT_NEAR (glyphs[0].bounds.getX(), 1.0f, 0.5f); // left-justified in the inner area

    // On screen: the corners are rounded, the inner area filled.
    const auto image = qxtest::paintWhole (*l);
    // Column 0 lies outside the inset background; (1, 1) is inside its bounds but cut by the
    // rounding; (200, 2) is far to the right of the short text.
    EXPECT_EQ (image.getPixelAt (0, 9), black);
    EXPECT_EQ (image.getPixelAt (1, 1) == juce::Colour (0xff2a3b4c), false);
    EXPECT_EQ (image.getPixelAt (200, 2), juce::Colour (0xff2a3b4c));
}

TEST (MenuLabelLook, ALongNameStaysOnOneLine)
{
    QxCLAF_MenuLabel look;
    // The line break must not start a second line, so the glyphs are all expected at the same
    // height.
    auto l = makeLabel (look, "A very long preset name\nwith a line break that does not fit", 120, 19);
    const auto glyphs = qxtest::glyphsOf (qxtest::recordWhole (*l));
    ASSERT_FALSE (glyphs.empty());
    for (auto& glyph : glyphs)
    {
        EXPECT_FLOAT_EQ (glyph.bounds.getY(), glyphs[0].bounds.getY());
        EXPECT_LT (glyph.bounds.getX(), 120.0f);
    }
}

//==============================================================================
TEST (InfoSvgLabelLook, TheIconFillsTheLabelLessOnePixelAtNinetyPercentAlpha)
{
    QxCLAF_InfoSvgLabel look;
    auto l = makeLabel (look, "ignored", 17, 17);
    const auto box = qxtest::iconPath ("infoSvgData").getBounds();
    // The alpha is replaced, not multiplied: 0x40 also ends up as 0xe6, which is 0.9 x 255 = 229.5
    // rounded to 230.
    for (juce::uint32 argb : { 0xffc0c0c0u, 0x40c0c0c0u, 0xff20a0f0u })
    {
        l->setColour (juce::Label::textColourId, juce::Colour (argb));
        const auto ops = qxtest::recordWhole (*l);
        ASSERT_EQ (ops.size(), 1u); // no background, no text
        EXPECT_EQ (ops[0].colour, juce::Colour (argb).withAlpha ((juce::uint8) 0xe6));
        EXPECT_TRUE (rectsNear (ops[0].bounds, fittedBox (box, { 1, 1, 15, 15 })));
    }
    // On screen, its disc's centre column is lit at 0xe6 over the background.
    l->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    const auto image = qxtest::paintWhole (*l);
    // Antialiased edge pixels are dimmer, so the brightest pixel of the column is the one that
    // shows the full alpha: white at 230 of 255 over black gives 230.
    int brightest = 0;
    for (int y = 0; y < 17; ++y)
        brightest = std::max (brightest, (int) image.getPixelAt (3, y).getRed());
    EXPECT_NEAR (brightest, 0xe6, 1);
}

//==============================================================================
TEST (TooltipLabelLook, RegularThirteenPointsInTheTextColourEvenWhenDisabled)
{
    QxCLAF_TooltipLabel look;
    auto l = makeLabel (look, "Opens the FX lane menu", 400, 21);
    l->setJustificationType (juce::Justification::centredLeft);
    l->setEnabled (false);
    const auto ops = qxtest::recordWhole (*l);
    const auto glyphs = qxtest::glyphsOf (ops);
    // Equal counts mean that every operation is a glyph.
    EXPECT_EQ (glyphs.size(), ops.size()); // no background
    ASSERT_EQ (glyphs.size(), 18u);          // the letters, not the blanks
    for (auto& glyph : glyphs)
    {
        EXPECT_EQ (glyph.typeface, qx::typeface (qx::FontWeight::regular).get());
        EXPECT_NEAR (glyph.points, 13.0f, 0.01f);
        EXPECT_EQ (glyph.colour, juce::Colour (0xffc0c0c0));
    }
    // Without a font of its own the label drew at 13 points; a font set on it must come back with
    // its height of 17 unchanged.
    l->setFont (juce::Font (qx::typeface (qx::FontWeight::regular)).withHeight (17.0f));
    EXPECT_EQ (look.getLabelFont (*l).getHeight(), 17.0f);
}

TEST (TooltipLabelLook, ALongTipEndsInAnEllipsisWithoutBeingSqueezed)
{
    QxCLAF_TooltipLabel look;
    const juce::String tip ("Drag this handle onto a parameter's assign slot to modulate it with this source");
    // Wide enough for the whole tip, so its glyph positions serve as the reference for the narrow
    // label.
    auto whole = makeLabel (look, tip, 2000, 21);
    auto narrow = makeLabel (look, tip, 200, 21);
    // Both lines have to start at the left edge, or their glyph positions could not be compared.
    whole->setJustificationType (juce::Justification::centredLeft);
    narrow->setJustificationType (juce::Justification::centredLeft);
    const auto full = qxtest::glyphsOf (qxtest::recordWhole (*whole));
    const auto cut = qxtest::glyphsOf (qxtest::recordWhole (*narrow));
    ASSERT_GT (cut.size(), 5u);
    ASSERT_LT (cut.size(), full.size());
    // One line, and the letters that remain stand where they stand in the full line: no squeeze.
    for (size_t i = 0; i + 3 < cut.size(); ++i)
    {
        EXPECT_FLOAT_EQ (cut[i].bounds.getY(), full[i].bounds.getY());
        EXPECT_NEAR (cut[i].bounds.getX(), full[i].bounds.getX(), 0.01f) << i;
    }
    EXPECT_LT (cut.back().bounds.getX(), 200.0f);

    // An empty tip draws nothing at all, neither an ellipsis nor the background colour set by
    // makeLabel.
    auto empty = makeLabel (look, {}, 200, 21);
    EXPECT_TRUE (qxtest::recordWhole (*empty).empty());
}

//==============================================================================
TEST (CornerLabelLook, TheGripSitsInTheLowerRightHalfOfTheLowerPartOfTheLabel)
{
    QxCLAF_CornerLabel look;
    auto l = makeLabel (look, {}, 19, 19);
    // The top 21 % stays free: the area starts at 3.99 and is 15.01 high, so the height limits the
    // size of the grip.
    const juce::Rectangle<float> area (0, 0.21f * 19, 19, 0.79f * 19);
    const auto box = qxtest::iconPath ("cornerSvgData").getBounds();
    const auto ops = qxtest::recordWhole (*l);
    // The label's text is empty and its background colour is ignored; the grip is all that is
    // drawn.
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, juce::Colour (0xffc0c0c0));
    EXPECT_TRUE (rectsNear (ops[0].bounds, fittedBox (box, area), 0.05f));

    // The dots lie along and below the diagonal from the lower-left to the upper-right corner of
    // the fitted square: their ink weighs towards the lower right, and the upper-left part of the
    // square stays dark.
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = qxtest::paintWhole (*l, scale);
        const auto square = fittedBox (box, area);
        const float side = square.getWidth();
        double weight = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const int ink = image.getPixelAt (x, y).getRed();
                // Converts the pixel's centre back to label units, relative to the square's
                // corner: at scale 2, x = 20 is 20.5 / 2 = 10.25 before the offset. Both scales
                // can then share the same limits.
                const float px = (x + 0.5f) / scale - square.getX(), py = (y + 0.5f) / scale - square.getY();
                if (ink > 0x20)
                {
                    // On the diagonal px + py equals side; 0.75 leaves room for dots that straddle
                    // it. Ink of 0x20 or less is taken as a faint edge and not checked.
                    EXPECT_GE (px + py, 0.75f * side) << x << ", " << y;
                }
                weight += ink;
                sumX += ink * px;
                sumY += ink * py;
            }
        // Guards the divisions below against an empty picture.
        ASSERT_GT (weight, 0.0);
        // Evenly spread ink would balance at 0.5 x side, so 0.55 asks for a real lean to the
        // right, and below for one downwards.
        EXPECT_GT (sumX / weight, 0.55 * side);
        EXPECT_GT (sumY / weight, 0.55 * side);
        EXPECT_GT (image.getPixelAt ((int) ((square.getRight() - 1.5f) * scale), (int) ((square.getBottom() - 1.5f) * scale)).getRed(), 0x80);
    }
}
