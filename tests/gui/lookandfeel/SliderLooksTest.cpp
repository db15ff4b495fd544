/*
 * Checks three slider looks by calling their drawLinearSlider with chosen sizes and positions and
 * reading back the recorded operations or the painted pixels. Each look has a fixture that holds a
 * slider inside a parent, through which the tests disable it. The checks address operations by
 * index, so the order in which a look paints is part of what is tested. Further tests cover the
 * value bubble and the brighter colours under the pointer, the latter in a window and only where a
 * display is available.
 */
#include "ShapeLookTestSupport.h"

#include "gui/lookandfeel/QxCLAF_MSlider.h"
#include "gui/lookandfeel/QxCLAF_RangeSlider.h"
#include "gui/lookandfeel/QxCLAF_VerSlider.h"
#include "gui/lookandfeel/QxLafProps.h"

using qxtest::boundsNear;
using qxtest::coloursNear;

namespace
{
const juce::Colour black (0xff000000);

//==============================================================================
// One step of the multi-slider: 20 x 100, range 0..1, drawn as the framework does for a vertical
// bar slider (the level's position is (1 - value) x height from the top).
struct StepSlider : public ::testing::Test
{
    QxCLAF_MSlider look;
    juce::Component parent;
    juce::Slider slider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    const juce::Colour thumb { 0xff915da3 };
    static constexpr int w = 20, h = 100;

    StepSlider()
    {
        parent.addAndMakeVisible (slider);
        slider.setRange (0.0, 1.0);
        slider.setBounds (0, 0, w, h);
        slider.setColour (juce::Slider::thumbColourId, thumb);
    }
    // Writes the value and all four properties on each call, so nothing is left over from an
    // earlier set within the same test. The properties are passed as var so that a test can also
    // hand in text. A "biflag" of 1 measures the step from the middle and not from the bottom.
    void set (double value, juce::var gate = 1.0, juce::var output = 1.0, juce::var shape = 0, juce::var biflag = 0)
    {
        slider.setValue (value, juce::dontSendNotification);
        auto& props = slider.getProperties();
        props.set (qx::props::gate, gate);
        props.set (qx::props::output, output);
        props.set (qx::props::shape, shape);
        props.set (qx::props::biflag, biflag);
    }
    // Valid only for the 0..1 range set above: a value of 0.6 lies 40 pixels below the top.
    float position() const { return (float) ((1.0 - slider.getValue()) * h); }
    // The position is given by the caller, but the look also gets the slider itself, from which it
    // can read the value and the properties.
    void paint (juce::Graphics& g, float pos) { look.drawLinearSlider (g, 0, 0, w, h, pos, 0, 0, slider.getSliderStyle(), slider); }
    qxtest::DrawOps draw()
    {
        return qxtest::record ([&] (juce::Graphics& g) { paint (g, position()); });
    }
    juce::Image image()
    {
        return qxtest::paintImage (w, h, black, [&] (juce::Graphics& g) { paint (g, position()); });
    }
    /** The filled shape (drawn last), if any. */
    std::optional<juce::Rectangle<float>> filled()
    {
        const auto ops = draw();
        // The tint and the outline, or the tint and the centre line, make two operations; only a
        // step with a filled part has a third.
        if (ops.size() < 3)
            return {};
        return ops.back().bounds;
    }
};
} // namespace

TEST_F (StepSlider, AFlatFullStepIsABarFromTheLevelToTheBottom)
{
    set (0.6);
    const auto ops = draw();
    ASSERT_EQ (ops.size(), 3u); // tint, outline, fill
    EXPECT_EQ (ops[0].colour, thumb.withAlpha ((juce::uint8) 0x26));
    // The tint covers the whole step, pulled in by half a pixel on each side, whatever the value
    // is.
    EXPECT_EQ (ops[0].bounds, juce::Rectangle<float> (0.5f, 0.5f, 19.0f, 99.0f));
    EXPECT_EQ (ops[1].colour, thumb);
    EXPECT_TRUE (boundsNear (ops[1].bounds, { -0.5f, 39.5f, 21.0f, 61.0f }, 0.01f)); // 1-wide outline
    EXPECT_EQ (ops[2].colour, thumb);
    EXPECT_TRUE (boundsNear (ops[2].bounds, { 0.0f, 40.0f, 20.0f, 60.0f }));

    const auto pixels = image();
    // The level lies at y 40, so y 70 is inside the bar and y 20 above it.
    EXPECT_EQ (pixels.getPixelAt (10, 70), thumb);
    EXPECT_TRUE (coloursNear (pixels.getPixelAt (10, 20), qxtest::over (black, thumb.withAlpha ((juce::uint8) 0x26)), 1)); // the tint
}

TEST_F (StepSlider, GateSetsTheWidthAndOutputTheFilledPart)
{
    struct Row
    {
        double gate, output;
        std::optional<juce::Rectangle<float>> fill;
    };
    // The bar is 10 + 10 x gate pixels wide, so a gate of 0.5 gives 15. The value 0.6 makes it 60
    // high, and "output" keeps that share of the height from the bottom up: 0.25 leaves 15 pixels,
    // starting at y 85. At zero or below there is no fill operation at all.
    const Row rows[] = {
        { 1.0, 1.0, juce::Rectangle<float> (0, 40, 20, 60) },
        { 0.0, 1.0, juce::Rectangle<float> (0, 40, 10, 60) }, // half the width, anchored left
        { 0.5, 1.0, juce::Rectangle<float> (0, 40, 15, 60) },
        { 3.0, 1.0, juce::Rectangle<float> (0, 40, 20, 60) },  // a gate is held to 0..1: never wider than the step
        { -1.0, 1.0, juce::Rectangle<float> (0, 40, 10, 60) },
        { 1.0, 0.5, juce::Rectangle<float> (0, 70, 20, 30) }, // the lower half
        { 1.0, 0.25, juce::Rectangle<float> (0, 85, 20, 15) },
        { 1.0, 0.0, {} },                                     // outline only
        { 1.0, -1.0, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("gate " + juce::String (row.gate) + ", output " + juce::String (row.output));
        set (0.6, row.gate, row.output);
        const auto fill = filled();
        // Both sides must agree on whether there is a fill before the row's rectangle is read
        // below.
        ASSERT_EQ (fill.has_value(), row.fill.has_value());
        if (fill)
            EXPECT_TRUE (boundsNear (*fill, *row.fill));
    }

    // Output 0.5: the lower half is solid, the upper half only tinted inside the outline.
    set (0.6, 1.0, 0.5);
    // The fill now starts at y 70, halfway between the level at 40 and the bottom. y 85 is inside
    // it, while y 55 lies within the outline only.
    const auto pixels = image();
    EXPECT_EQ (pixels.getPixelAt (10, 85), thumb);
    EXPECT_NE (pixels.getPixelAt (10, 55), thumb);
}

TEST_F (StepSlider, TheShapeIsDrawnFromItsBaselineAndMirroredBelowTheCentre)
{
    // Shape 1 falls from full level at the left to zero at the right.
    set (1.0, 1.0, 1.0, 1);
    // The bounds alone would not show the slope, so pixels are probed. At x 1 the shape already
    // covers y 30; at x 17 its edge lies somewhere between y 10 and y 97.
    auto pixels = image();
    EXPECT_EQ (pixels.getPixelAt (1, 30), thumb);
    EXPECT_NE (pixels.getPixelAt (17, 10), thumb);
    EXPECT_EQ (pixels.getPixelAt (17, 97), thumb);

    // Bipolar above the middle it stands on the centre line...
    set (0.75, 1.0, 1.0, 1, 1);
    // 0.75 puts the level at y 25 and the centre is at y 50, so the shape fills the 25 pixels
    // between them.
    auto fill = filled();
    ASSERT_TRUE (fill.has_value());
    EXPECT_TRUE (boundsNear (*fill, { 0, 25, 20, 25 }));
    // ... below it, it hangs from it, a quarter of the height deep at 0.25, deepest at the left.
    set (0.25, 1.0, 1.0, 1, 1);
    fill = filled();
    ASSERT_TRUE (fill.has_value());
    EXPECT_TRUE (boundsNear (*fill, { 0, 50, 20, 25 }));
    // The mirrored shape is full near the left, where y 65 is solid, and no longer covers y 72 at
    // x 17.
    pixels = image();
    EXPECT_EQ (pixels.getPixelAt (2, 65), thumb);
    EXPECT_NE (pixels.getPixelAt (17, 72), thumb);
    // Output 0.5 keeps the half next to the centre line.
    set (0.25, 1.0, 0.5, 0, 1);
    // The step hangs 25 pixels down from y 50, and half of that is 12.5.
    fill = filled();
    ASSERT_TRUE (fill.has_value());
    EXPECT_TRUE (boundsNear (*fill, { 0, 50, 20, 12.5f }));
}

// At exactly 0.5 a bipolar step has no height, so a thin line takes the place of outline and fill.
// Shape 3 is set to show that the shape number makes no difference here.
TEST_F (StepSlider, BipolarAtTheMiddleDrawsAHairlineOnTheCentre)
{
    for (double gate : { 1.0, 0.0 })
    {
        set (0.5, gate, 1.0, 3, 1);
        const auto ops = draw();
        ASSERT_EQ (ops.size(), 2u); // tint and the line, no shape
        // The gate narrows the line just as it narrows a bar: 20 pixels at gate 1, 10 at gate 0.
        const float barW = (float) (0.5 * w + 0.5 * w * gate);
        // The line is half a pixel high and centred on y 50.
        EXPECT_EQ (ops[1].bounds, juce::Rectangle<float> (0.0f, 49.75f, barW, 0.5f));
        EXPECT_EQ (ops[1].colour, thumb);
    }
}

// Tint, outline and fill all start from the same darkened colour. Channels are cut and not
// rounded: 0x5d is 93, and 93 x 0.2857143 = 26.6 becomes 26, or 0x1a. The thumb's own alpha is
// kept, except in the tint, which replaces it with 0x26.
TEST_F (StepSlider, ADisabledStepDrawsInTheDarkenedThumbColour)
{
    set (0.6);
    parent.setEnabled (false);
    // 0x91, 0x5d, 0xa3 times 0.2857143, truncated.
    const juce::Colour dark (0xff291a2e);
    const auto ops = draw();
    ASSERT_EQ (ops.size(), 3u);
    EXPECT_EQ (ops[0].colour, dark.withAlpha ((juce::uint8) 0x26));
    EXPECT_EQ (ops[1].colour, dark);
    EXPECT_EQ (ops[2].colour, dark);
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0x80ffffff));
    EXPECT_EQ (draw()[1].colour, juce::Colour (0x80484848)); // alpha kept; 255 x 0.2857143 = 72.86
}

TEST_F (StepSlider, ShapesOutsideZeroToSixAreHeldToTheRange)
{
    // A value of 0.7 with an output of 0.6 leaves both outline and fill visible, so a difference
    // in either one would show in the image.
    const auto imageOfShape = [&] (juce::var shape) {
        set (0.7, 1.0, 0.6, shape);
        return image();
    };
    EXPECT_TRUE (qxtest::sameImage (imageOfShape (9), imageOfShape (6)));
    EXPECT_TRUE (qxtest::sameImage (imageOfShape (-2), imageOfShape (0)));
    // Text that is not a number converts to 0 and so draws shape 0.
    EXPECT_TRUE (qxtest::sameImage (imageOfShape ("x"), imageOfShape (0)));
    // Two neighbouring shapes must differ, otherwise the matches above would hold even if the
    // shape were ignored.
    EXPECT_FALSE (qxtest::sameImage (imageOfShape (5), imageOfShape (6)));
}

//==============================================================================
namespace
{
// A vertical slider with four distinct colours. The groove is painted in the colour set under the
// rotary outline id, so a change to that id also recolours this linear slider.
struct GainSlider : public ::testing::Test
{
    QxCLAF_VerSlider look;
    juce::Component parent;
    juce::Slider slider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    const juce::Colour outline { 0xff202020 }, track { 0xff707070 }, thumb { 0xffa0a0a0 }, background { 0xff101010 };

    GainSlider()
    {
        parent.setSize (100, 200);
        parent.addAndMakeVisible (slider);
        slider.setBounds (10, 10, 20, 150);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
        slider.setColour (juce::Slider::trackColourId, track);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::backgroundColourId, background);
    }
    // The area, position and style go to the look as given and need not match the slider's own
    // bounds or style. The slider supplies the colours and the enabled state.
    qxtest::DrawOps draw (int x, int y, int width, int height, float pos, juce::Slider::SliderStyle style = juce::Slider::LinearVertical)
    {
        return qxtest::record ([&] (juce::Graphics& g) { look.drawLinearSlider (g, x, y, width, height, pos, 0, 0, style, slider); });
    }
};
} // namespace

TEST_F (GainSlider, TheTrackThicknessFollowsTheWidthUpToSix)
{
    struct Row
    {
        int width;
        float thickness;
    };
    // The thickness is a quarter of the width, held to at most 6: 20 gives 5 and 8 gives 2, while
    // 40 would give 10 and is cut to 6.
    for (const Row& row : { Row { 20, 5.0f }, Row { 40, 6.0f }, Row { 100, 6.0f }, Row { 8, 2.0f } })
    {
        SCOPED_TRACE (row.width);
        const auto ops = draw (0, 10, row.width, 100, 60.0f);
        ASSERT_EQ (ops.size(), 4u); // track, value line, thumb, thumb outline
        // The lines run along the middle, and their painted bounds reach half a thickness past
        // each end. For width 20 the track goes from y 10 to 110, which gives bounds from 7.5 to
        // 112.5.
        const float cx = 0.5f * (float) row.width, half = 0.5f * row.thickness;
        EXPECT_EQ (ops[0].colour, outline);
        EXPECT_TRUE (boundsNear (ops[0].bounds, { cx - half, 10.0f - half, row.thickness, 100.0f + row.thickness }, 0.01f));
        EXPECT_EQ (ops[1].colour, track); // from the bottom up to the thumb
        EXPECT_TRUE (boundsNear (ops[1].bounds, { cx - half, 60.0f - half, row.thickness, 50.0f + row.thickness }, 0.01f));
        EXPECT_EQ (ops[2].colour, thumb);
        // The thumb is 13 across and centred on the position, so at y 60 it starts at 53.5
        // whatever the track's thickness.
        EXPECT_TRUE (boundsNear (ops[2].bounds, { cx - 6.5f, 53.5f, 13.0f, 13.0f }, 0.01f));
        EXPECT_EQ (ops[3].colour, background);
    }

    // Horizontal styles run along the middle, from the left, their thickness set by the height.
    for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearBar, juce::Slider::TwoValueHorizontal,
                        juce::Slider::ThreeValueHorizontal })
    {
        // A height of 16 gives a thickness of 4 around y 8. The track from x 0 to 200 therefore
        // has bounds from -2 to 202, and the value line up to x 150 is 154 wide. Two-value and
        // three-value styles are drawn here with a single thumb as well.
        const auto ops = draw (0, 0, 200, 16, 150.0f, style);
        ASSERT_EQ (ops.size(), 4u);
        EXPECT_TRUE (boundsNear (ops[0].bounds, { -2.0f, 6.0f, 204.0f, 4.0f }, 0.01f));
        EXPECT_TRUE (boundsNear (ops[1].bounds, { -2.0f, 6.0f, 154.0f, 4.0f }, 0.01f));
        EXPECT_TRUE (boundsNear (ops[2].bounds, { 143.5f, 1.5f, 13.0f, 13.0f }, 0.01f));
    }
}

TEST_F (GainSlider, ADisabledSliderShowsTheTrackOnly)
{
    parent.setEnabled (false);
    const auto ops = draw (0, 0, 20, 150, 60.0f);
    // The value line, the thumb and its outline all drop out when the slider is disabled.
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, outline);
}

TEST_F (GainSlider, TheBubbleIsDarkWithALightOutline)
{
    // BubbleComponent is abstract, so the two overrides exist only to make it usable here;
    // drawBubble gets its geometry from the arguments.
    struct Bubble : public juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 0; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    auto ops = qxtest::record ([&] (juce::Graphics& g) { look.drawBubble (g, bubble, { 50.0f, 10.0f }, { 20.0f, 20.0f, 60.0f, 24.0f }); });
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff101010));
    EXPECT_EQ (ops[1].colour, juce::Colour (0xff909090));
    EXPECT_TRUE (boundsNear (ops[0].bounds, { 20.0f, 10.0f, 60.0f, 34.0f }, 0.01f)); // body and arrow up to the tip

    // An empty body has no room for an arrow: nothing reaches out towards the tip.
    ops = qxtest::record ([&] (juce::Graphics& g) { look.drawBubble (g, bubble, { 50.0f, 10.0f }, {}); });
    // The number of operations is left open for an empty body. What counts is that no coordinate
    // becomes infinite or undefined and that nothing grows past one pixel, a size an arrow to the
    // tip at (50, 10) would exceed.
    for (auto& op : ops)
    {
        EXPECT_TRUE (op.finite);
        EXPECT_LE (op.bounds.getWidth(), 1.0f);
        EXPECT_LE (op.bounds.getHeight(), 1.0f);
    }

    EXPECT_EQ (look.getSliderPopupPlacement (slider), (int) juce::BubbleComponent::below);
    EXPECT_EQ (qx::weightOf (look.getSliderPopupFont (slider)), qx::FontWeight::medium);
    EXPECT_FLOAT_EQ (look.getSliderPopupFont (slider).getHeight(), 14.0f);
}

//==============================================================================
namespace
{
// A two-thumb slider over sixteen whole steps, 0 to 15. At a width of 224 each step is exactly one
// 14-pixel cell.
struct StepRange : public ::testing::Test
{
    QxCLAF_RangeSlider look;
    juce::Component parent;
    juce::Slider slider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    const juce::Colour thumb { 0xffa26eb3 }, background { 0xff171819 };

    StepRange()
    {
        parent.setSize (400, 40);
        parent.addAndMakeVisible (slider);
        slider.setRange (0.0, 15.0, 1.0);
        slider.setMinAndMaxValues (0.0, 15.0, juce::dontSendNotification);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::backgroundColourId, background);
    }
    // The slider is resized to match the area that is painted. All three positions are passed as
    // 0, so the band in the checks below can only come from the slider's own minimum and maximum
    // values.
    qxtest::DrawOps draw (int width, int height = 20)
    {
        slider.setBounds (0, 0, width, height);
        return qxtest::record ([&] (juce::Graphics& g) { look.drawLinearSlider (g, 0, 0, width, height, 0, 0, 0, slider.getSliderStyle(), slider); });
    }
    // Scales each colour channel by k, cuts off the fraction and keeps the result opaque: green
    // 0x6e is 110, and 110 x 0.5555556 = 61.1 becomes 61.
    juce::Colour band (float k) const
    {
        return juce::Colour ((juce::uint8) (k * thumb.getRed()), (juce::uint8) (k * thumb.getGreen()), (juce::uint8) (k * thumb.getBlue()));
    }
};
} // namespace

// Both end cells belong to the band. Steps 4 to 7 start at 4 x 14 = 56 and cover four cells, again
// 56 pixels. The inner lines are 1 wide and lie at the inner side of each end cell: 56 + 14 - 1 =
// 69 on the left and 112 - 14 = 98 on the right.
TEST_F (StepRange, TheFullRangeSpansTheWidthWithMarksInTheEndCells)
{
    struct Row
    {
        int width;
        double low, high;
        juce::Rectangle<float> band;
        float innerLow, innerHigh; // x of the inner edge lines
    };
    const Row rows[] = {
        { 224, 0, 15, { 0, 0, 224, 20 }, 13.0f, 210.0f },
        { 320, 0, 15, { 0, 0, 320, 20 }, 51.0f, 268.0f }, // 52-px cells counted from each edge
        { 224, 4, 7, { 56, 0, 56, 20 }, 69.0f, 98.0f },
        { 300, 0, 15, { 0, 0, 300, 20 }, 13.0f, 286.0f }, // 300 still takes 14-px cells
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.width) + " px, " + juce::String (row.low) + ".." + juce::String (row.high));
        slider.setMinAndMaxValues (row.low, row.high, juce::dontSendNotification);
        const auto ops = draw (row.width);
        // The centre line is painted first and lies under the band, so it shows only outside the
        // chosen range.
        ASSERT_EQ (ops.size(), 6u); // centre line, band, two marks, two edge lines
        EXPECT_EQ (ops[0].colour, thumb.withAlpha ((juce::uint8) 0x59));
        EXPECT_EQ (ops[0].bounds, juce::Rectangle<float> (0.0f, 9.5f, (float) row.width, 1.0f));
        EXPECT_EQ (ops[1].colour, band (0.5555556f));
        EXPECT_TRUE (boundsNear (ops[1].bounds, row.band));
        // Cells are 52 wide from a width of 301 on and 14 below that. A mark is its cell less 6.6
        // on each side: 0.8 x 6.8 pixels in a small cell and 38.8 x 6.8 in a large one.
        const float u = row.width >= 301 ? 52.0f : 14.0f, c = 6.6f;
        // Marks and edge lines are painted over the band in the background colour, so they look
        // like gaps cut into it.
        for (int i = 2; i < 6; ++i)
            EXPECT_EQ (ops[(size_t) i].colour, background);
        EXPECT_TRUE (boundsNear (ops[2].bounds, { row.band.getX() + c, c, u - 2.0f * c, 20.0f - 2.0f * c }));
        EXPECT_TRUE (boundsNear (ops[3].bounds, { row.band.getRight() - u + c, c, u - 2.0f * c, 20.0f - 2.0f * c }));
        EXPECT_TRUE (boundsNear (ops[4].bounds, { row.innerLow, 0.0f, 1.0f, 20.0f }));
        EXPECT_TRUE (boundsNear (ops[5].bounds, { row.innerHigh, 0.0f, 1.0f, 20.0f }));
    }
}

// A disabled slider loses its band but keeps the centre line, marks and edge lines. A height below
// 4 pixels draws nothing at all, and 4 is the first that draws everything.
TEST_F (StepRange, DisabledSlidersKeepMarksAndLowTracksDrawNothing)
{
    parent.setEnabled (false);
    auto ops = draw (224);
    ASSERT_EQ (ops.size(), 5u);
    EXPECT_TRUE (qxtest::fillsOf (ops, band (0.5555556f)).empty());
    // The slider has to be enabled again here, or the last check would find five operations and
    // not six.
    parent.setEnabled (true);
    EXPECT_TRUE (draw (224, 3).empty());
    EXPECT_EQ (draw (224, 4).size(), 6u);
}

//==============================================================================
// The pointer over a slider: needs a window, so it runs under Xvfb.
TEST (SliderLooksUnderThePointer, TheGainThumbAndTheRangeBandBrighten)
{
    if (! qxtest::PointerOver::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    QxCLAF_VerSlider gainLook;
    QxCLAF_RangeSlider rangeLook;
    juce::Component window;
    window.setBounds (100, 100, 300, 200);
    juce::Slider gain (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    window.addAndMakeVisible (gain);
    window.addAndMakeVisible (range);
    gain.setBounds (10, 10, 20, 150);
    range.setBounds (50, 10, 224, 20);
    range.setRange (0.0, 15.0, 1.0);
    range.setMinAndMaxValues (0.0, 15.0, juce::dontSendNotification);
    const juce::Colour thumb (0xffa0a0a0);
    gain.setColour (juce::Slider::thumbColourId, thumb);
    range.setColour (juce::Slider::thumbColourId, thumb);

    // A wrong number of operations gives a transparent colour, which matches none of the expected
    // ones. The test then fails cleanly and does not read past the end of the list.
    const auto gainThumb = [&] {
        const auto ops = qxtest::record ([&] (juce::Graphics& g) { gainLook.drawLinearSlider (g, 0, 0, 20, 150, 75.0f, 0, 0, gain.getSliderStyle(), gain); });
        return ops.size() == 4 ? ops[2].colour : juce::Colour();
    };
    // The band is the second operation, after the centre line.
    const auto rangeBand = [&] {
        const auto ops = qxtest::record ([&] (juce::Graphics& g) { rangeLook.drawLinearSlider (g, 0, 0, 224, 20, 0, 0, 0, range.getSliderStyle(), range); });
        return ops.size() == 6 ? ops[1].colour : juce::Colour();
    };

    // Both colours are checked before the pointer comes near, so that the later changes can be put
    // down to it.
    EXPECT_EQ (gainThumb(), thumb);
    EXPECT_EQ (rangeBand(), juce::Colour (0xff585858)); // 160 x 0.5555556 = 88.9, truncated
    {
        // The pointer stays over the slider for the life of this object, which is why each case
        // has its own block.
        qxtest::PointerOver over (window, gain);
        EXPECT_EQ (gainThumb(), juce::Colour (0xffbfbfbf)); // 255 - 95 / 1.5, truncated
        // The range slider keeps its dimmed band, so only the slider under the pointer reacts.
        EXPECT_EQ (rangeBand(), juce::Colour (0xff585858));
    }
    {
        qxtest::PointerOver over (window, range);
        // Under the pointer the band takes the full thumb colour and not 0.5555556 of it.
        EXPECT_EQ (rangeBand(), thumb);
        EXPECT_EQ (gainThumb(), thumb);
    }
    // With the pointer gone the thumb has its plain colour again, so the brightening is not
    // carried over from an earlier paint.
    EXPECT_EQ (gainThumb(), thumb);
}
