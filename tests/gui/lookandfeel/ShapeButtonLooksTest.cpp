/*
 * Checks how five button looks draw a TextButton. A test places the button, sets its text and
 * state, and has the look's drawing recorded as a list of operations, whose number, order, colours
 * and bounds are compared with geometry rebuilt here from the same proportions. Where corners,
 * mirrored shapes or brightness matter, the button is painted and pixels are read instead. The
 * looks share one fixture, whose parent component is there so that a button can be disabled from
 * above; the final test uses a real window, because it depends on where the pointer is.
 */
#include "ShapeLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_FilterModeButton.h"
#include "gui/lookandfeel/QxCLAF_GridButton.h"
#include "gui/lookandfeel/QxCLAF_ShapeButton.h"
#include "gui/lookandfeel/QxCLAF_TpWavBtn.h"
#include "gui/lookandfeel/QxCLAF_WaveButton.h"
#include "modulation/QxStepWaveData.h"

using qxtest::boundsNear;
using qxtest::coloursNear;

namespace
{
// The backdrop for painted buttons: with nothing underneath, a pixel's brightness tells how much
// ink covers it.
const juce::Colour black (0xff000000);
// Four different colours, because fillsOf and onlyFillOf pick operations out by colour; two equal
// ones could not be told apart.
const juce::Colour offColour (0xff393838), onColour (0xffd0d0d0), textOff (0xff949494), textOn (0xff202020);

// An open line, which the shape tests outline before use, as it has no area of its own to fill.
juce::Path line (juce::Point<float> a, juce::Point<float> b)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    return p;
}

// The looks' suites are aliases of this one class, so they share the setup while gtest still
// groups the tests under each look's name.
struct ButtonFixture : public ::testing::Test
{
    // Declared before the button so that it is destroyed after it; the button can then still take
    // itself out of a living parent.
    juce::Component parent;
    juce::TextButton button;

    ButtonFixture()
    {
        parent.addAndMakeVisible (button);
        qxtest::setButtonColours (button, offColour, onColour, textOff, textOn);
    }
    // Gives parent and button the same size, so the button's bounds start at the origin in both.
    // Leaving out the text clears whatever an earlier call had set.
    void place (int w, int h, const juce::String& text = {})
    {
        parent.setSize (w, h);
        button.setBounds (0, 0, w, h);
        button.setButtonText (text);
    }
};

/** The largest of red, green and blue over a region of the image. */
int brightestIn (const juce::Image& image, juce::Rectangle<int> region)
{
    // Stays 0 for an empty region, the same as for plain black.
    int best = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            best = std::max ({ best, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
        }
    return best;
}
} // namespace

//==============================================================================
using WaveButtonLook = ButtonFixture;

TEST_F (WaveButtonLook, TheToggleSwapsWhichWaveIsBright)
{
    QxCLAF_WaveButton look;
    // The expected outlines come from the shared wave data itself, so the test checks which path
    // is chosen and where it goes, not the shape of the wave.
    juce::SharedResourcePointer<QxStepWaveData> waves;
    place (80, 30);
    const juce::Colour bright (0xffeeeeee), dim (0xff404040);
    // The 80 by 30 button is split into two halves of 40, each inset by 4: 40 - 8 = 32 wide and 30
    // - 8 = 22 high.
    const auto leftArea = juce::Rectangle<float> (4, 4, 32, 22), rightArea = juce::Rectangle<float> (44, 4, 32, 22);

    for (bool on : { false, true })
    {
        SCOPED_TRACE (on ? "toggled on" : "toggled off");
        // Sent without notification, as the tests need the state alone and no click callbacks.
        button.setToggleState (on, juce::dontSendNotification);
        const auto ops = qxtest::recordButton (look, button);
        ASSERT_EQ (ops.size(), 2u); // two strokes, nothing else
        // The sine on the left, the triangle on the right, each stroked 1 wide.
        EXPECT_TRUE (boundsNear (ops[0].bounds, qxtest::strokedBounds (waves->paths[0], leftArea, 1.0f)));
        EXPECT_TRUE (boundsNear (ops[1].bounds, qxtest::strokedBounds (waves->paths[4], rightArea, 1.0f)));
        // The places stay fixed and the colours trade: off lights the left wave, on lights the
        // right one.
        EXPECT_EQ (ops[0].colour, on ? dim : bright);
        EXPECT_EQ (ops[1].colour, on ? bright : dim);

        const auto image = qxtest::paintButton (look, button, black);
        // Reading the two halves apart shows that neither wave spills visibly into the other's
        // side.
        const int left = brightestIn (image, { 0, 0, 40, 30 }), right = brightestIn (image, { 40, 0, 40, 30 });
        EXPECT_GT (on ? right : left, 0xa0); // a 1-wide anti-aliased stroke of 0xee
        // The dim wave is 0x40 at full coverage, so nothing in its half may be brighter than that.
        EXPECT_LT (on ? left : right, 0x41);
    }
}

//==============================================================================
using TpWavBtnLook = ButtonFixture;

TEST_F (TpWavBtnLook, TheTextPicksTheWaveAndTheToggleLightsIt)
{
    QxCLAF_TpWavBtn look;
    juce::SharedResourcePointer<QxStepWaveData> waves;
    place (40, 20, "4");
    // Full width, with 0.13 of the height left free above and below: for 20 high the area starts
    // at 2.6 and is 14.8 high.
    const auto area = juce::Rectangle<float> (0.0f, 0.13f * 20.0f, 40.0f, 0.74f * 20.0f);

    auto ops = qxtest::recordButton (look, button);
    ASSERT_EQ (ops.size(), 1u); // off and not hovered: the shape alone
    EXPECT_EQ (ops[0].colour, textOff);
    EXPECT_TRUE (boundsNear (ops[0].bounds, qxtest::strokedBounds (waves->paths[4], area, 1.0f)));

    // Toggled on, or held down: the frame filled in the on colour, the wave in the text-on colour.
    for (bool toggled : { true, false })
    {
        button.setToggleState (toggled, juce::dontSendNotification);
        // The last two arguments are highlighted and down. Each pass has exactly one cause for the
        // lit state: toggled and not down, then down and not toggled.
        ops = qxtest::recordButton (look, button, false, ! toggled);
        ASSERT_EQ (ops.size(), 2u);
        EXPECT_EQ (ops[0].colour, onColour);
        // The 40 by 20 button drawn in by half a pixel on each side.
        EXPECT_TRUE (boundsNear (ops[0].bounds, { 0.5f, 0.5f, 39.0f, 19.0f }));
        EXPECT_EQ (ops[1].colour, textOn);
    }

    // An index outside the 40 shapes draws the frame only; text that is no number is shape 0.
    button.setToggleState (true, juce::dontSendNotification);
    // The first index past the end, a negative one and the largest 32-bit int. The button is
    // toggled, so the frame is still drawn; filtering by the text-on colour leaves the wave alone
    // to be counted.
    for (const char* text : { "40", "-1", "2147483647" })
    {
        button.setButtonText (text);
        EXPECT_TRUE (qxtest::fillsOf (qxtest::recordButton (look, button), textOn).empty()) << text;
    }
    // JUCE reads text without leading digits as 0, so a word selects the first shape instead of
    // drawing none.
    button.setButtonText ("saw");
    ops = qxtest::recordButton (look, button);
    ASSERT_EQ (qxtest::fillsOf (ops, textOn).size(), 1u);
    EXPECT_TRUE (boundsNear (qxtest::fillsOf (ops, textOn)[0].bounds, qxtest::strokedBounds (waves->paths[0], area, 1.0f)));
}

TEST_F (TpWavBtnLook, DisabledOrEmptyButtonsDrawNothing)
{
    QxCLAF_TpWavBtn look;
    place (40, 20, "4");
    button.setToggleState (true, juce::dontSendNotification);
    // Disabling the parent is enough, because a JUCE component counts as enabled only when its
    // parents are too. The button's own flag stays set.
    parent.setEnabled (false);
    // Toggled, highlighted and held down at once, so being disabled has to win over each state
    // that would normally draw something.
    EXPECT_TRUE (qxtest::recordButton (look, button, true, true).empty());
    parent.setEnabled (true);
    // One side is zero at a time, so a check of just the width or just the height would fail.
    for (auto size : { juce::Point<int> (0, 20), juce::Point<int> (40, 0) })
    {
        button.setSize (size.x, size.y);
        EXPECT_TRUE (qxtest::recordButton (look, button, true, true).empty());
    }
}

//==============================================================================
using ShapeButtonLook = ButtonFixture;

TEST_F (ShapeButtonLook, TheStrokeIsSevenPercentOfTheShapeAreaHeldToOneToTen)
{
    QxCLAF_ShapeButton look;
    struct Row
    {
        int w, h;
        const char* text;
        // In a 100 by 100 design square with y downwards: text 1 falls from top left to bottom
        // right, text 4 rises from bottom left to top right.
        juce::Point<float> from, to; // the shape's line before it is outlined
        // 0.07 of the area's height, which is itself 0.7 of the button's. For 200 high that is 140
        // * 0.07 = 9.8; for 1000 high, 700 * 0.07 = 49, cut to 10.
        float thickness;
    };
    const Row rows[] = {
        { 40, 20, "1", { 0, 0 }, { 100, 100 }, 1.0f },   // area 14 high: 0.98 raised to 1
        { 400, 200, "1", { 0, 0 }, { 100, 100 }, 9.8f }, // area 140 high
        { 400, 200, "4", { 0, 100 }, { 100, 0 }, 9.8f },
        { 2000, 1000, "4", { 0, 100 }, { 100, 0 }, 10.0f }, // 49 held to 10
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.h) + " high, text " + row.text);
        place (row.w, row.h, row.text);
        // The height sets the inset on all four sides, the left and right ones included. A 400 by
        // 200 button has an inset of 30 and so an area of 340 by 140.
        const float h = (float) row.h, inset = 0.15f * h;
        const juce::Rectangle<float> area (inset, inset, (float) row.w - 2.0f * inset, 0.7f * h);
        // Filtering by the text-off colour leaves out the frame, which is drawn in the button
        // colour.
        const auto shape = qxtest::fillsOf (qxtest::recordButton (look, button), textOff);
        ASSERT_EQ (shape.size(), 1u);
        EXPECT_TRUE (boundsNear (shape[0].bounds, qxtest::strokedBounds (qxtest::outlineOf (line (row.from, row.to), 3.0f), area, row.thickness)));
        // A stroke a hundredth thinner or thicker would be told apart.
        EXPECT_FALSE (boundsNear (shape[0].bounds,
                                  qxtest::strokedBounds (qxtest::outlineOf (line (row.from, row.to), 3.0f), area, row.thickness - 0.02f)));
    }
}

TEST_F (ShapeButtonLook, TheFlatShapeIsAFilledBarAndLargeNumbersDrawTheLastShape)
{
    QxCLAF_ShapeButton look;
    place (60, 20, "0");
    // onlyFillOf gives an optional, so it has to be checked before the bounds are read.
    auto shape = qxtest::onlyFillOf (qxtest::recordButton (look, button), textOff);
    ASSERT_TRUE (shape.has_value());
    // Inset 0.35 h at the sides: the bar spans 7..53 and lies on the middle of the area.
    const auto bar = qxtest::fittedInto (qxtest::outlineOf (line ({ 0, 48.5f }, { 100, 48.5f }), 3.0f), { 7.0f, 3.0f, 46.0f, 14.0f });
    // The bar is compared with the fitted outline itself and not with a stroke around it, since
    // this shape is filled.
    EXPECT_TRUE (boundsNear (shape->bounds, bar.getBounds()));
    EXPECT_NEAR (shape->bounds.getCentreY(), 10.0f, 0.3f);

    // Text 7 reads as shape 6 (a rising curve), stroked.
    button.setButtonText ("7");
    button.setToggleState (true, juce::dontSendNotification);
    // Starts at the bottom left and ends at the top right. The control point at (0, 20) pulls it
    // up early, so it climbs steeply and then levels off.
    juce::Path upc2;
    upc2.startNewSubPath (0, 100);
    upc2.quadraticTo (0, 20, 100, 0);
    shape = qxtest::onlyFillOf (qxtest::recordButton (look, button), textOn);
    ASSERT_TRUE (shape.has_value());
    // The ordinary inset applies again: 0.15 * 20 = 3 on all sides gives 54 by 14, and 14 * 0.07 =
    // 0.98 is raised to a stroke of 1.
    EXPECT_TRUE (boundsNear (shape->bounds, qxtest::strokedBounds (qxtest::outlineOf (upc2, 3.0f), { 3, 3, 54, 14 }, 1.0f)));
}

TEST_F (ShapeButtonLook, TheFrameFollowsStateAndConnectedEdges)
{
    QxCLAF_ShapeButton look;
    place (30, 20, "1");
    // Half a pixel inside the 30 by 20 button, so that an outline 1 wide, centred on this edge,
    // ends exactly at the button's bounds.
    const juce::Rectangle<float> frame (0.5f, 0.5f, 29.0f, 19.0f);

    // Off: the frame in the button colour; on: again in the on colour; highlighted: outlined.
    auto ops = qxtest::recordButton (look, button);
    ASSERT_TRUE (qxtest::onlyFillOf (ops, offColour).has_value());
    EXPECT_EQ (qxtest::onlyFillOf (ops, offColour)->bounds, frame);
    EXPECT_TRUE (qxtest::fillsOf (ops, onColour).empty());
    button.setToggleState (true, juce::dontSendNotification);
    ops = qxtest::recordButton (look, button, true);
    const auto on = qxtest::fillsOf (ops, onColour);
    // The plate comes first and the outline second, both in the on colour, so bounds and order are
    // what tells them apart.
    ASSERT_EQ (on.size(), 2u);
    EXPECT_EQ (on[0].bounds, frame);
    EXPECT_TRUE (boundsNear (on[1].bounds, frame.expanded (0.5f))); // the 1-wide outline

    // Disabled: the frame darkened by 0.3 and nothing else, whatever the state.
    parent.setEnabled (false);
    // The button is still toggled from before, and highlighted and held down as well, yet one
    // operation is all that may remain.
    ops = qxtest::recordButton (look, button, true, true);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, offColour.darker (0.3f));
    parent.setEnabled (true);

    // Connected on the left: both left corners square, the right ones rounded (corner 1.5).
    button.setToggleState (false, juce::dontSendNotification);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    button.setButtonText ("----"); // reads as 0: the flat bar, which keeps clear of the corners
    const auto image = qxtest::paintButton (look, button, black);
    // A square corner half a pixel in covers a quarter of the corner pixel, about 14 of the 57
    // that the frame's red has; a rounded one covers less, so more of the black shows. The bottom
    // corners are compared in the same way.
    EXPECT_GT (image.getPixelAt (0, 0).getRed(), image.getPixelAt (29, 0).getRed() + 5);
    EXPECT_GT (image.getPixelAt (0, 19).getRed(), image.getPixelAt (29, 19).getRed() + 5);
    EXPECT_TRUE (coloursNear (image.getPixelAt (15, 3), offColour, 1));
}

//==============================================================================
using FilterModeButtonLook = ButtonFixture;

namespace
{
// Joins the points in order and leaves the line open. The corners are rounded in design units,
// before any fitting, so their radius of 16 shrinks or grows with the icon.
juce::Path roundedPolyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    bool first = true;
    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }
    return p.createPathWithRoundedCorners (16.0f);
}
} // namespace

TEST_F (FilterModeButtonLook, TheIconIsInsetAFifthAndStrokedByTheHeight)
{
    QxCLAF_FilterModeButton look;
    const auto lowPass = roundedPolyline ({ { 0, 20 }, { 70, 20 }, { 100, 100 } });
    struct Row
    {
        int w, h;
        // The inset is a fifth of the height, used at the sides too: 30 high gives 6, and a 60 by
        // 30 button an icon area of 48 by 18.
        float inset, thickness;
    };
    for (const Row& row : { Row { 60, 30, 6.0f, 2.32f }, Row { 160, 80, 16.0f, 4.0f }, Row { 20, 10, 2.0f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (row.h) + " high");
        place (row.w, row.h, "LP");
        const auto ops = qxtest::recordButton (look, button);
        ASSERT_EQ (ops.size(), 2u); // the whole button filled, then the icon
        EXPECT_EQ (ops[0].colour, offColour);
        // The fill reaches the full bounds here, without the half-pixel inset that the on plate
        // has.
        EXPECT_EQ (ops[0].bounds, button.getLocalBounds().toFloat());
        EXPECT_EQ (ops[1].colour, textOff);
        const juce::Rectangle<float> area (row.inset, row.inset, (float) row.w - 2.0f * row.inset, (float) row.h - 2.0f * row.inset);
        EXPECT_TRUE (boundsNear (ops[1].bounds, qxtest::strokedBounds (lowPass, area, row.thickness)));
        // The thickness is checked twice, in the drawn bounds above and straight from the
        // function, so a failure shows whether the formula or its use has changed.
        EXPECT_FLOAT_EQ (QxCLAF_FilterModeButton::iconThickness ((float) row.h), row.thickness);
    }
}

TEST_F (FilterModeButtonLook, EachTextHasItsIconAndOtherTextsOnlyTheBackground)
{
    QxCLAF_FilterModeButton look;
    place (160, 80);
    for (const char* text : { "LP", "BP", "HP", "NOTCH", "LO", "BELL", "HI" })
    {
        button.setButtonText (text);
        EXPECT_EQ (qxtest::fillsOf (qxtest::recordButton (look, button), textOff).size(), 1u) << text;
    }
    // The match is exact: case and a trailing space matter, and an unknown word draws no icon but
    // still gets the background.
    for (const char* text : { "", "lp", "LP ", "PEAK", "----" })
    {
        button.setButtonText (text);
        const auto ops = qxtest::recordButton (look, button);
        ASSERT_EQ (ops.size(), 1u) << text;
        EXPECT_EQ (ops[0].colour, offColour);
    }

    // The high-pass icon is the low-pass icon mirrored: its flat top lies to the right. Icon area
    // (16, 16, 128, 48); both icons are 60 x 48 there, from x = 50 to 110, top at y = 16.
    const auto topRowAt = [&] (const char* text, int x) {
        button.setButtonText (text);
        return qxtest::paintButton (look, button, black).getPixelAt (x, 17).getRed();
    };
    // An icon pixel should come near the text-off value 0x94 and a bare one stay at the button's
    // 0x39; the limits 0x80 and 0x50 lie between the two.
    EXPECT_GT (topRowAt ("LP", 56), 0x80);
    EXPECT_LT (topRowAt ("LP", 104), 0x50);
    EXPECT_GT (topRowAt ("HP", 104), 0x80);
    EXPECT_LT (topRowAt ("HP", 56), 0x50);
}

TEST_F (FilterModeButtonLook, StateColoursAndDisabledButtons)
{
    QxCLAF_FilterModeButton look;
    place (60, 30, "BELL");
    button.setToggleState (true, juce::dontSendNotification);
    auto ops = qxtest::recordButton (look, button, true);
    // The order matters as well as the number: the icon has to come last, or the plate would cover
    // it.
    ASSERT_EQ (ops.size(), 4u); // fill, on plate, highlight outline, icon
    EXPECT_EQ (ops[1].colour, onColour);
    EXPECT_EQ (ops[1].bounds, juce::Rectangle<float> (0.5f, 0.5f, 59.0f, 29.0f));
    EXPECT_EQ (ops[2].colour, onColour);
    EXPECT_EQ (ops[3].colour, textOn);

    // Disabled: the button colour fills it and nothing else.
    parent.setEnabled (false);
    // Toggled, highlighted and held down, and still a single fill. The button colour stays as it
    // is, whereas the shape button's look darkens its frame when disabled.
    ops = qxtest::recordButton (look, button, true, true);
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, offColour);
}

//==============================================================================
using GridButtonLook = ButtonFixture;

TEST_F (GridButtonLook, TheDotIsInsetByTheHeightHeldToOneToTen)
{
    QxCLAF_GridButton look;
    struct Row
    {
        int w, h;
        // A factor of 0.09 accounts for the three rows: 40 high gives 3.6, 10 high gives 0.9,
        // raised to 1, and 200 high gives 18, held to 10.
        float inset;
    };
    for (const Row& row : { Row { 20, 10, 1.0f }, Row { 40, 40, 3.6f }, Row { 200, 200, 10.0f } })
    {
        SCOPED_TRACE (juce::String (row.h) + " high");
        place (row.w, row.h);
        const auto ops = qxtest::recordButton (look, button);
        ASSERT_EQ (ops.size(), 2u);
        EXPECT_EQ (ops[0].colour, offColour);
        EXPECT_EQ (ops[1].colour, textOff);
        // The inset is the same on all sides, so the dot follows the button's proportions: 20 by
        // 10 leaves 18 by 8.
        EXPECT_TRUE (boundsNear (ops[1].bounds, { row.inset, row.inset, (float) row.w - 2.0f * row.inset, (float) row.h - 2.0f * row.inset }));
    }
}

TEST_F (GridButtonLook, LitDotsAndTheirHighlight)
{
    QxCLAF_GridButton look;
    place (20, 20);
    struct Row
    {
        // Mind the order when adding rows: down comes before highlighted here, while recordButton
        // takes highlighted first.
        bool toggled, down, enabled, highlighted;
        juce::Colour dot;
        // Empty means that no outline is expected, which also sets the expected number of
        // operations: two without it, three with it.
        std::optional<juce::Colour> outline;
    };
    const Row rows[] = {
        { false, false, true, false, textOff, {} },
        { true, false, true, false, textOn, {} },
        { false, true, true, false, textOn, {} },
        { true, false, false, true, textOff, {} }, // disabled: never lit, never outlined
        { true, false, true, true, textOn, black },
        { false, false, true, true, textOff, onColour.brighter (0.5f) },
    };
    for (const auto& row : rows)
    {
        button.setToggleState (row.toggled, juce::dontSendNotification);
        // Set anew for every row together with the toggle state, so the disabled row does not
        // affect those after it.
        parent.setEnabled (row.enabled);
        const auto ops = qxtest::recordButton (look, button, row.highlighted, row.down);
        // Must stop the test on failure, since the outline is read from index 2 further down.
        ASSERT_EQ (ops.size(), row.outline ? 3u : 2u);
        EXPECT_EQ (ops[1].colour, row.dot);
        if (row.outline)
            EXPECT_EQ (ops[2].colour, *row.outline);
    }
    EXPECT_EQ (onColour.brighter (0.5f), juce::Colour (0xffdfdfdf)); // 255 - 47 / 1.5, truncated
}

//==============================================================================
// The pointer over a button: needs a window, so it runs under Xvfb.
TEST (ShapeButtonsUnderThePointer, TheWaveChoiceIsOutlinedAndTheFilterIconBrightens)
{
    // Skips instead of failing, so the suite can still pass on a machine without a display.
    if (! qxtest::PointerOver::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    QxCLAF_TpWavBtn waveLook;
    QxCLAF_FilterModeButton filterLook;
    // Holds both buttons side by side, so the pointer can be over one while the other shows what
    // it looks like without it.
    juce::Component window;
    window.setBounds (100, 100, 200, 100);
    juce::TextButton wave ("4"), filter ("LP");
    for (auto* b : { &wave, &filter })
    {
        window.addAndMakeVisible (*b);
        qxtest::setButtonColours (*b, offColour, onColour, textOff, textOn);
    }
    wave.setBounds (10, 10, 40, 20);
    filter.setBounds (60, 10, 60, 30);
    // The icon is the last thing the filter look draws, so its colour is that of the last
    // operation. If nothing was drawn, the transparent default colour comes back and the
    // comparison fails instead of reading an empty list.
    const auto iconColour = [&] {
        const auto ops = qxtest::recordButton (filterLook, filter);
        return ops.empty() ? juce::Colour() : ops.back().colour;
    };

    // Away from the pointer: the wave alone, the icon in the text-off colour.
    ASSERT_EQ (qxtest::recordButton (waveLook, wave).size(), 1u);
    EXPECT_EQ (iconColour(), textOff);
    {
        qxtest::PointerOver over (window, wave);
        // No highlighted flag is passed, so the extra outline can come only from the pointer's
        // position. The frame is not filled, because the button is neither on nor held down.
        const auto ops = qxtest::recordButton (waveLook, wave);
        ASSERT_EQ (ops.size(), 2u); // the outline in the on colour, then the wave
        EXPECT_EQ (ops[0].colour, onColour);
        EXPECT_TRUE (boundsNear (ops[0].bounds, { 0.0f, 0.0f, 40.0f, 20.0f })); // (0.5, 0.5, 39, 19) stroked 1 wide
        // The pointer is over the neighbour, which must leave this icon alone.
        EXPECT_EQ (iconColour(), textOff);
    }
    {
        qxtest::PointerOver over (window, filter);
        // The divisor is one plus the amount of brightening, as 1.5 is for brighter (0.5) in the
        // grid button's test.
        EXPECT_EQ (iconColour(), juce::Colour (0xffc0c0c0)); // 255 - (255 - 0x94) / 1.7 = 192.06, truncated
        filter.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (iconColour(), textOn); // on: the text-on colour as it stands
        // With the pointer on the filter button the wave is back to a single operation, so its
        // outline does not linger.
        EXPECT_EQ (qxtest::recordButton (waveLook, wave).size(), 1u);
    }
}
