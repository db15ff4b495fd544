/*
 * Checks three look-and-feel classes that turn a menu entry or a button's properties into a drawn
 * shape. Two techniques are used: a paint call is recorded as a list of operations whose count,
 * order, colours and bounds are checked, or it is painted into an image and compared pixel for
 * pixel with a reference image. The reference strokes a path from the shared wave, curve and
 * direction tables, or one built by hand for the step shapes. Most calls go straight to the look
 * with explicit sizes; one test attaches the look to a combo box and paints that as a whole.
 */
#include "ShapeLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_PlyFxButton.h"
#include "gui/lookandfeel/QxCLAF_PlyFxMenu.h"
#include "gui/lookandfeel/QxCLAF_StepShapeMenu.h"
#include "gui/lookandfeel/QxIcons.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/lookandfeel/QxShapeDrawing.h"
#include "gui/widgets/QxGateDirData.h"
#include "gui/widgets/QxTdWaveData.h"
#include "modulation/QxStepWaveData.h"

using qxtest::boundsNear;

namespace
{
const juce::Colour black (0xff000000);

// Holds the three shared tables for as long as a test keeps this object, so the path references it
// hands out stay usable while the reference images are drawn.
struct ShapeTables
{
    juce::SharedResourcePointer<QxStepWaveData> waves;
    juce::SharedResourcePointer<QxTdWaveData> curves;
    juce::SharedResourcePointer<QxGateDirData> dirs;

    // The index goes to the table as it stands, so the rows below name the shape expected after
    // clamping and not the number that was asked for.
    const juce::Path& path (qx::shapes::Family family, int index) const
    {
        switch (family)
        {
            case qx::shapes::Family::curve: return curves->getPath (index);
            case qx::shapes::Family::dir: return dirs->getPath (index);
            // Waves leave the switch and return below it, which also gives the function a return
            // value after the switch.
            case qx::shapes::Family::wave: break;
        }
        return waves->paths[(size_t) index];
    }
};
} // namespace

//==============================================================================
TEST (PlyFxMenuLook, TheItemNumberPicksFamilyShapeAndStroke)
{
    QxCLAF_PlyFxMenu look;
    ShapeTables tables;
    juce::Label label;
    const juce::Colour text (0xffc0c0c0);
    label.setColour (juce::Label::textColourId, text);
    label.setBounds (0, 0, 60, 24);
    // The label's 60 x 24 bounds with one pixel taken off at the top and the bottom; the width
    // stays whole.
    const juce::Rectangle<float> area (0.0f, 1.0f, 60.0f, 22.0f);

    using F = qx::shapes::Family;
    struct Row
    {
        const char* text;
        F family;
        int index;
        float stroke;
    };
    // Item numbers count from 1 and their range picks the family: up to 100 a wave, 101 to 200 a
    // curve, above that a direction. So "5" gives wave index 4, "103" curve index 2 and "205"
    // direction index 4. A number past the end of its family stays on the last shape, as "24" and
    // "100" both give wave 23. Zero, empty text and text without a number give wave 0.
    const Row rows[] = {
        { "5", F::wave, 4, 1.5f },    { "1", F::wave, 0, 1.5f },     { "24", F::wave, 23, 1.5f },  { "100", F::wave, 23, 1.5f },
        { "0", F::wave, 0, 1.5f },    { "", F::wave, 0, 1.5f },      { "saw", F::wave, 0, 1.5f },  { "101", F::curve, 0, 1.0f },
        { "103", F::curve, 2, 1.0f }, { "150", F::curve, 5, 1.0f },  { "200", F::curve, 5, 1.0f }, { "201", F::dir, 0, 0.4f },
        { "205", F::dir, 4, 0.4f },   { "210", F::dir, 9, 0.4f },    { "999", F::dir, 9, 0.4f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("item text \"") + row.text + "\"");
        label.setText (row.text, juce::dontSendNotification);
        const auto drawn = qxtest::paintImage (60, 24, black, [&] (juce::Graphics& g) { look.drawLabel (g, label); });
        const auto expected = qxtest::paintImage (60, 24, black, [&] (juce::Graphics& g) {
            qxtest::strokeReference (g, tables.path (row.family, row.index), area, row.stroke, text);
        });
        // Without this check, two blank images would count as a match.
        EXPECT_TRUE (qxtest::anyPixelOtherThan (drawn, black));
        EXPECT_TRUE (qxtest::sameImage (drawn, expected));
        // The text itself is never drawn.
        EXPECT_TRUE (qxtest::glyphsOf (qxtest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); })).empty());
    }

    // A disabled combo box shows no shape.
    juce::Component parent;
    parent.addAndMakeVisible (label);
    // A component counts as disabled when one of its parents is, so the label's own flag can stay
    // untouched.
    parent.setEnabled (false);
    EXPECT_TRUE (qxtest::record ([&] (juce::Graphics& g) { look.drawLabel (g, label); }).empty());
}

// The arrow zone is a share of the box width taken from the right edge. The arrow is drawn in the
// box's own arrow colour, and disabling lowers only its alpha.
TEST (PlyFxMenuLook, TheArrowSitsInItsZoneAndDimsWhenDisabled)
{
    QxCLAF_PlyFxMenu look;
    juce::Component parent;
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 100, 20);
    const juce::Colour arrowColour (0xff909090);
    box.setColour (juce::ComboBox::arrowColourId, arrowColour);
    // The box is captured by reference, so each call shows the properties and the enabled state of
    // that moment.
    const auto draw = [&] { return qxtest::record ([&] (juce::Graphics& g) { look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box); }); };

    // "arrowsize" 0.15 by default: zone 15 wide, the arrow fitted into (85, 8, 13, 4) pointing down.
    const auto arrowArea = [] (float m) { return juce::Rectangle<float> (100.0f - m, 8.0f, m - 2.0f, 4.0f); };
    auto arrowPath = qx::icons::loadIcon (qx::icons::svgArrow);
    // Mirroring turns the icon to point down and leaves it at negated y coordinates; fitting it
    // into the zone then gives it its place.
    arrowPath.applyTransform (juce::AffineTransform::scale (1.0f, -1.0f));
    // The void entry must come first: it leaves the property unset to show the default, and
    // nothing removes the 0.2 set by the second entry. That entry gives a zone of 0.2 x 100 = 20,
    // so the arrow is fitted into (80, 8, 18, 4).
    for (auto [size, zone] : { std::pair<juce::var, float> { juce::var(), 15.0f }, std::pair<juce::var, float> { 0.2, 20.0f } })
    {
        if (! size.isVoid())
            box.getProperties().set (qx::props::arrowsize, size);
        const auto ops = draw();
        ASSERT_EQ (ops.size(), 1u); // no background, only the arrow
        EXPECT_EQ (ops[0].colour, arrowColour);
        EXPECT_TRUE (boundsNear (ops[0].bounds, qxtest::fittedInto (arrowPath, arrowArea (zone)).getBounds()));
    }

    // The arrow points down: its widest row is at the top.
    const auto image = qxtest::paintImage (100, 20, black, [&] (juce::Graphics& g) { look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box); });
    // Counts the arrow pixels in one row. The threshold 0x40 lies between the black ground and the
    // arrow's 0x90, so faint edge pixels are left out.
    const auto litIn = [&] (int y) {
        int n = 0;
        // The property is still 0.2 after the loop, so the zone covers x 80 to 99.
        for (int x = 80; x < 100; ++x)
            n += image.getPixelAt (x, y).getRed() > 0x40 ? 1 : 0;
        return n;
    };
    // The arrow area is 4 high from y 8, which makes these its first and last rows.
    EXPECT_GT (litIn (8), litIn (11));

    parent.setEnabled (false);
    // The arrow is still drawn when disabled, unlike the label's shape in the test above, which
    // goes away altogether.
    const auto dimmed = draw();
    ASSERT_EQ (dimmed.size(), 1u);
    EXPECT_EQ (dimmed[0].colour, arrowColour.withAlpha ((juce::uint8) 102)); // 255 x 0.4
}

// The label starts at the left edge, loses 2 pixels at the top and the bottom, and gives up 0.7 x
// "arrowsize" of the width on the right. Its fallback for the property is 0.1, while drawing the
// arrow falls back on 0.15, so a change to one default does not carry over to the other.
TEST (PlyFxMenuLook, TheTextLabelLeavesRoomForTheArrow)
{
    QxCLAF_PlyFxMenu look;
    juce::ComboBox box;
    box.setBounds (0, 0, 100, 20);
    juce::Label label;

    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 2, 93, 16)); // "arrowsize" 0.1: 7 px kept
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    // A low minimum scale lets JUCE squeeze long text a great deal before it shortens it with an
    // ellipsis.
    EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 0.1f);
    EXPECT_EQ (qx::weightOf (label.getFont()), qx::FontWeight::regular);
    EXPECT_NEAR (label.getFont().getHeightInPoints(), 11.0f, 0.01f);

    box.getProperties().set (qx::props::arrowsize, 0.2);
    box.getProperties().set (qx::props::fontface, "SemiBold");
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 2, 86, 16)); // 0.2 x 0.7 x 100 = 14
    EXPECT_EQ (qx::weightOf (label.getFont()), qx::FontWeight::semiBold);
}

//==============================================================================
TEST (PlyFxButtonLook, TypAndWavePickTheShapeInsetAndStroke)
{
    QxCLAF_PlyFxButton look;
    ShapeTables tables;
    juce::TextButton button;
    const juce::Colour off (0xff2a2b2c), on (0xffd0d0d0), textOff (0xff888888), textOn (0xff101010);
    qxtest::setButtonColours (button, off, on, textOff, textOn);
    button.setBounds (0, 0, 59, 32);

    using F = qx::shapes::Family;
    struct Row
    {
        // A void value stands for a property that is not set on the button at all.
        juce::var typ, wave;
        F family;
        int index;
        // The inset is taken off at the top and the bottom only; the shape keeps the full width of
        // the fill.
        float stroke, inset;
    };
    // "typ" picks the family (0 wave, 1 curve, 2 direction) and "wave" the index, which counts
    // from 0 here and not from 1 as in the menu. The index is held to the family's range: 50 gives
    // wave 23, 12 gives curve 5 or direction 9, and -7 gives 0. Text is read as a number, so "2"
    // with "7" gives direction 7.
    const Row rows[] = {
        { 0, 3, F::wave, 3, 2.0f, 4.0f },   { 0, 50, F::wave, 23, 2.0f, 4.0f },  { 0, 30, F::wave, 23, 2.0f, 4.0f },
        { 0, -7, F::wave, 0, 2.0f, 4.0f },  { 1, 2, F::curve, 2, 1.2f, 4.0f },   { 1, 12, F::curve, 5, 1.2f, 4.0f },
        { 2, 12, F::dir, 9, 1.0f, 6.0f },   { 2, 4, F::dir, 4, 1.0f, 6.0f },     { juce::var(), juce::var(), F::wave, 0, 2.0f, 4.0f },
        { "2", "7", F::dir, 7, 1.0f, 6.0f },
    };
    for (bool lit : { false, true })
        for (const auto& row : rows)
        {
            SCOPED_TRACE ("typ " + row.typ.toString() + ", wave " + row.wave.toString() + (lit ? ", lit" : ""));
            // Only these two: the framework keeps the button's colours among its properties too.
            button.getProperties().remove (qx::props::typ);
            button.getProperties().remove (qx::props::wave);
            if (! row.typ.isVoid())
                button.getProperties().set (qx::props::typ, row.typ);
            if (! row.wave.isVoid())
                button.getProperties().set (qx::props::wave, row.wave);
            button.setToggleState (lit, juce::dontSendNotification);

            const auto drawn = qxtest::paintButton (look, button, black);
            const auto expected = qxtest::paintImage (59, 32, black, [&] (juce::Graphics& g) {
                // The fill is the 59 x 32 button pulled in by half a pixel on each side. With an
                // inset of 4 the shape area starts at y 4.5 and is 31 - 8 = 23 high; with 6 it
                // starts at 6.5 and is 19 high.
                g.setColour (lit ? on : off);
                g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, 58.0f, 31.0f));
                qxtest::strokeReference (g, tables.path (row.family, row.index), { 0.5f, 0.5f + row.inset, 58.0f, 31.0f - 2.0f * row.inset },
                                         row.stroke, lit ? textOn : textOff);
            });
            EXPECT_TRUE (qxtest::sameImage (drawn, expected));
        }

    // Held down lights the button as toggled on does; a family other than 0, 1 or 2 draws no shape.
    button.getProperties().set (qx::props::typ, 0);
    // The loop ends with the button toggled on. Without this reset the "on" colour would come from
    // the toggle state, and the check would prove nothing about the button being held down.
    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (qxtest::onlyFillOf (qxtest::recordButton (look, button, false, true), on).has_value());
    for (int typ : { 3, -1 })
    {
        button.getProperties().set (qx::props::typ, typ);
        const auto ops = qxtest::recordButton (look, button);
        // The background is the one operation left; a shape would add a second.
        ASSERT_EQ (ops.size(), 1u);
        EXPECT_EQ (ops[0].colour, off);
    }
}

//==============================================================================
namespace
{
// A combo box with the seven step shape names, placed in a parent so that a test can disable it
// from above. GoogleTest builds a new fixture for each test, so properties and items changed in
// one do not reach the next. The four colours differ, which lets a test tell the recorded
// operations apart.
struct StepShapeBox : public ::testing::Test
{
    QxCLAF_StepShapeMenu look;
    juce::Component parent;
    juce::ComboBox box;
    const juce::Colour background { 0xff393838 }, outline { 0xff707070 }, arrow { 0xffa0a0a0 }, text { 0xffd0d0d0 };

    StepShapeBox()
    {
        parent.addAndMakeVisible (box);
        box.setBounds (0, 0, 100, 20);
        // Ids start at 1 because a ComboBox uses 0 for "nothing selected". "down" therefore has id
        // 2 but index 1.
        int id = 1;
        for (const char* name : { "flat", "down", "downc", "downc2", "up", "upc", "upc2" })
            box.addItem (name, id++);
        box.setColour (juce::ComboBox::backgroundColourId, background);
        box.setColour (juce::ComboBox::outlineColourId, outline);
        box.setColour (juce::ComboBox::arrowColourId, arrow);
        box.setColour (juce::ComboBox::textColourId, text);
    }
    qxtest::DrawOps draw()
    {
        return qxtest::record ([&] (juce::Graphics& g) { look.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, 0, 0, box); });
    }
};

// Builds a step line in a 100 x 100 square and returns the outline of that line drawn 3 wide, not
// the bare line. The control point is read only when the line is curved, so straight lines pass an
// empty one.
juce::Path outlinedLine (juce::Point<float> from, juce::Point<float> control, juce::Point<float> to, bool curved)
{
    juce::Path p;
    p.startNewSubPath (from);
    if (curved)
        p.quadraticTo (control, to);
    else
        p.lineTo (to);
    return qxtest::outlineOf (p, 3.0f);
}
} // namespace

TEST_F (StepShapeBox, AHundredByTwentyBoxPlacesArrowAndShape)
{
    // Arrow and shape area both end at x 98.5 and are centred on y 10: 7.91 + 4.18 / 2 and 2.78 +
    // 14.44 / 2. The shape area begins further left and reaches across the arrow.
    const auto layout = QxCLAF_StepShapeMenu::layoutFor (100, 20);
    EXPECT_TRUE (boundsNear (layout.arrow, { 80.7f, 7.91f, 17.8f, 4.18f }));
    EXPECT_TRUE (boundsNear (layout.shapeArea, { 11.4f, 2.78f, 87.1f, 14.44f }));
    EXPECT_NEAR (layout.stroke, 1.01f, 1.0e-3f); // 0.07 x 14.44 = 1.0108

    box.setSelectedId (2, juce::dontSendNotification); // "down"
    const auto ops = draw();
    // The order is ground, frame fill, frame outline, arrow, shape. The index checks here and in
    // the tests below depend on it.
    ASSERT_EQ (ops.size(), 5u);
    EXPECT_EQ (ops[0].colour, black); // "bgcolor" defaults to opaque black over the whole box
    EXPECT_EQ (ops[0].bounds, juce::Rectangle<float> (0, 0, 100, 20));
    EXPECT_EQ (ops[1].colour, background);
    EXPECT_TRUE (boundsNear (ops[1].bounds, { 0.5f, 0.5f, 99.0f, 19.0f }));
    EXPECT_EQ (ops[2].colour, outline);
    EXPECT_EQ (ops[3].colour, arrow);
    EXPECT_TRUE (boundsNear (ops[3].bounds, { 80.7f, 7.91f, 17.8f, 4.18f }));
    EXPECT_EQ (ops[4].colour, text);
    const auto down = outlinedLine ({ 0, 0 }, {}, { 100, 100 }, false);
    EXPECT_TRUE (boundsNear (ops[4].bounds, qxtest::strokedBounds (down, { 11.4f, 2.78f, 87.1f, 14.44f }, 0.07f * 14.44f)));

    // The corners outside the rounded frame show the "bgcolor".
    const auto image = qxtest::paintImage (100, 20, juce::Colours::white, [&] (juce::Graphics& g) {
        look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box);
    });
    // The image starts out white, so a dark corner can only come from the look. The tolerance
    // leaves room for some of the frame's smoothed edge in that pixel.
    EXPECT_TRUE (qxtest::coloursNear (image.getPixelAt (0, 0), black, 0x30));
    box.getProperties().set (qx::props::bgcolor, "ff204060");
    EXPECT_EQ (draw()[0].colour, juce::Colour (0xff204060));
}

TEST_F (StepShapeBox, EachNameDrawsItsShapeAndOtherTextsOnlyFrameAndArrow)
{
    // The flat line is a plain rectangle 3 high around y 50, as thick as the outlined lines.
    juce::Path flat;
    flat.addRectangle (0.0f, 48.5f, 100.0f, 3.0f);
    // The order must match the items added in the fixture, since one index serves both. y grows
    // downwards, so "down" runs from the top left to the bottom right. The control points tell the
    // curves apart: (0, 80) makes "downc" drop early, while (100, 20) keeps "downc2" high until
    // near the end.
    const juce::Path shapes[] = {
        flat,
        outlinedLine ({ 0, 0 }, {}, { 100, 100 }, false),
        outlinedLine ({ 0, 0 }, { 0, 80 }, { 100, 100 }, true),
        outlinedLine ({ 0, 0 }, { 100, 20 }, { 100, 100 }, true),
        outlinedLine ({ 0, 100 }, {}, { 100, 0 }, false),
        outlinedLine ({ 0, 100 }, { 100, 80 }, { 100, 0 }, true),
        outlinedLine ({ 0, 100 }, { 0, 20 }, { 100, 0 }, true),
    };
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (box.getItemText (i));
        box.setSelectedItemIndex (i, juce::dontSendNotification);
        const auto drawn = qxtest::paintImage (100, 20, black, [&] (juce::Graphics& g) { look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box); });
        const auto expected = qxtest::paintImage (100, 20, black, [&] (juce::Graphics& g) {
            // This changes the real box, so the image under test has to be painted first; the next
            // pass selects its own item again.
            box.setSelectedId (0, juce::dontSendNotification); // frame and arrow alone
            look.drawComboBox (g, 100, 20, false, 0, 0, 0, 0, box);
            const auto layout = QxCLAF_StepShapeMenu::layoutFor (100, 20); // its numbers are checked above
            qxtest::strokeReference (g, shapes[i], layout.shapeArea, layout.stroke, text);
        });
        EXPECT_TRUE (qxtest::sameImage (drawn, expected));
    }

    box.clear (juce::dontSendNotification);
    // Names are matched with their case, so "Flat" is as unknown as "sine". Id 0 covers a box with
    // nothing selected.
    box.addItem ("Flat", 1);
    box.addItem ("sine", 2);
    for (int id : { 0, 1, 2 })
    {
        box.setSelectedId (id, juce::dontSendNotification);
        EXPECT_EQ (draw().size(), 4u) << id; // background, frame fill and outline, arrow
    }

    // Disabled: the arrow at 40 % of its alpha.
    parent.setEnabled (false);
    // The arrow is the fourth operation with or without a shape after it.
    EXPECT_EQ (draw()[3].colour, arrow.withAlpha ((juce::uint8) 102));
}

TEST_F (StepShapeBox, TheLabelIsInvisibleAndTheFontFollowsTheHeight)
{
    juce::Label label;
    // Starting from white shows that the transparent colour below is set by the look.
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (2, 0, 90, 20));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0x00000000));

    // Painted as a whole, the box shows its shape and none of its item's text.
    box.setLookAndFeel (&look);
    box.setSelectedId (2, juce::dontSendNotification); // "down"
    const auto ops = qxtest::record ([&] (juce::Graphics& g) { box.paintEntireComponent (g, false); });
    box.setLookAndFeel (nullptr);
    EXPECT_TRUE (qxtest::glyphsOf (ops).empty());
    // One fill in the text colour is the shape itself.
    EXPECT_EQ (qxtest::fillsOf (ops, text).size(), 1u);

    auto font = look.getComboBoxFont (box);
    EXPECT_EQ (qx::weightOf (font), qx::FontWeight::semiBold);
    EXPECT_NEAR (font.getHeightInPoints(), 12.0f, 0.01f); // 0.6 x 20
    // "fontsize" is a share of the box height, here 0.33 x 20 = 6.6, and the result is a whole
    // number of points.
    box.getProperties().set (qx::props::fontsize, 0.33);
    box.getProperties().set (qx::props::fontface, "Regular");
    font = look.getComboBoxFont (box);
    EXPECT_NEAR (font.getHeightInPoints(), 7.0f, 0.01f); // 6.6 rounded
    EXPECT_EQ (qx::weightOf (font), qx::FontWeight::regular);
}
