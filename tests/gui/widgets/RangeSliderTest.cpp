#include <limits>

#include <gtest/gtest.h>

#include "gui/EditorTestSupport.h"
#include "gui/widgets/RangeSlider.h"

namespace
{
using qxtest::pump;

/** A mouse event on c at x (vertical middle), pressed at downX, with the given buttons. */
juce::MouseEvent eventAt (juce::Component& c, float x, float downX, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Point<float> p (x, (float) c.getHeight() * 0.5f), down (downX, p.y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down,
                             now, 1, ! juce::approximatelyEqual (x, downX));
}

struct Counter : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++calls; }
    int calls = 0;
};

/** A step-range slider as its owners set it up, inside an enabled parent. */
struct Steps
{
    explicit Steps (int width = 224, bool wide = false)
    {
        slider.initForSteps (wide);
        parent.setSize (width + 20, 40);
        parent.addAndMakeVisible (slider);
        slider.setBounds (0, 0, width, 20);
        slider.addListener (&counter);
    }
    ~Steps() { slider.removeListener (&counter); }

    juce::Point<double> values() const { return { slider.getMinValue(), slider.getMaxValue() }; }

    void press (float x, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        downX = x;
        slider.mouseDown (eventAt (slider, x, x, mods));
    }
    void dragTo (float x) { slider.mouseDrag (eventAt (slider, x, downX)); }
    void release (float x) { slider.mouseUp (eventAt (slider, x, downX, {})); }

    juce::Component parent;
    RangeSlider slider;
    Counter counter;
    float downX = 0.0f;
};

juce::Colour scaled (juce::Colour c, float k)
{
    return juce::Colour ((juce::uint8) (k * (float) c.getRed()), (juce::uint8) (k * (float) c.getGreen()), (juce::uint8) (k * (float) c.getBlue()),
                         c.getAlpha());
}
} // namespace

//==============================================================================
// The owners' set-up: two values 0 and 15 on a range of 16 whole steps, no text box, theme colour
// 7 behind and theme colour 22 brightened by 0.1 for the band, drawn by the shared look.
TEST (RangeSlider, TheStepSetUp)
{
    const juce::SharedResourcePointer<QxZELMAR_ColorTheme> theme;
    Steps s;
    auto& r = s.slider;
    EXPECT_EQ (r.getSliderStyle(), juce::Slider::TwoValueHorizontal);
    EXPECT_EQ (r.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (r.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (r.getMaximum(), 15.0);
    EXPECT_DOUBLE_EQ (r.getInterval(), 1.0);
    EXPECT_EQ (s.values(), juce::Point<double> (0.0, 15.0));
    EXPECT_EQ (r.findColour (juce::Slider::backgroundColourId), theme->colours[7]);
    EXPECT_EQ (r.findColour (juce::Slider::thumbColourId), theme->colours[22].brighter (0.1f));
    EXPECT_NE (r.findColour (juce::Slider::thumbColourId), theme->colours[22]);
    EXPECT_NE (dynamic_cast<QxCLAF_RangeSlider*> (&r.getLookAndFeel()), nullptr);
    EXPECT_FLOAT_EQ (r.endZoneWidth(), 14.0f);
    r.initForSteps (true);
    EXPECT_FLOAT_EQ (r.endZoneWidth(), 52.0f);
    EXPECT_EQ (s.counter.calls, 0);
}

// Painted as the user sees it: at 224 px with values 0 and 15 the dimmed band covers the whole
// width and the inner edge lines of the end cells sit at x = 13 and 210; at 320 px the cells are
// 52 px wide, counted from each edge.
TEST (RangeSlider, PaintedBandAndEndCells)
{
    struct Row
    {
        int width;
        int innerLow, innerHigh;
    };
    for (const Row& row : { Row { 224, 13, 210 }, Row { 320, 51, 268 } })
    {
        SCOPED_TRACE (juce::String (row.width) + " px");
        Steps s (row.width, row.width > 300);
        const auto t = s.slider.findColour (juce::Slider::thumbColourId);
        const auto b = s.slider.findColour (juce::Slider::backgroundColourId);
        const auto band = scaled (t, 0.5555556f);
        const auto image = qxtest::snapshotOf (s.slider);
        for (int x : { 0, 1, row.innerLow - 1, row.innerLow + 1, row.width / 2, row.innerHigh - 1, row.innerHigh + 1, row.width - 1 })
            EXPECT_EQ (image.getPixelAt (x, 1), band) << x;
        EXPECT_EQ (image.getPixelAt (row.innerLow, 1), b);
        EXPECT_EQ (image.getPixelAt (row.innerHigh, 1), b);
        EXPECT_EQ (image.getPixelAt (row.innerLow, 18), b);
    }
}

// A press inside the run, clear of both end zones, drags the whole run by the movement since
// the press: 4..7 dragged by three steps becomes 7..10; dragged further, the lower end stops
// once the upper end has reached 15. The full run cannot move at all.
TEST (RangeSlider, DraggingTheRun)
{
    Steps s;
    s.slider.setMinAndMaxValues (4.0, 7.0, juce::dontSendNotification);
    // Ends at 4/15 and 7/15 of 224 px: 59.7 and 104.5; the run zone lies between 73.7 and 90.5.
    s.press (80.0f);
    EXPECT_TRUE (s.slider.isDraggingRun());
    EXPECT_EQ (s.values(), juce::Point<double> (4.0, 7.0));
    s.dragTo (80.0f + 3.0f * 224.0f / 15.0f);
    EXPECT_EQ (s.values(), juce::Point<double> (7.0, 10.0));
    for (float x = 125.0f; x <= 330.0f; x += 5.0f)
        s.dragTo (x);
    EXPECT_EQ (s.values(), juce::Point<double> (12.0, 15.0));
    s.release (330.0f);
    pump (30);
    EXPECT_GT (s.counter.calls, 0); // the owners hear of every move

    Steps full;
    full.press (100.0f);
    EXPECT_TRUE (full.slider.isDraggingRun());
    for (float x : { 150.0f, 223.0f, 400.0f, 50.0f, 0.0f, -300.0f })
    {
        full.dragTo (x);
        EXPECT_EQ (full.values(), juce::Point<double> (0.0, 15.0)) << x;
    }
    pump (30);
    EXPECT_EQ (full.counter.calls, 0);

    // Dragging left stops the upper end once the lower end has reached 0.
    Steps left;
    left.slider.setMinAndMaxValues (2.0, 6.0, juce::dontSendNotification);
    left.press (60.0f); // run zone 43.9 .. 75.6
    for (float x = 55.0f; x >= -100.0f; x -= 5.0f)
        left.dragTo (x);
    EXPECT_EQ (left.values(), juce::Point<double> (0.0, 4.0));
}

// A right-click inside the run starts a run drag too; a press in an end zone moves only the
// nearer end, as the framework's slider does, and ends the run drag.
TEST (RangeSlider, PressesInTheRunAndInTheEndZones)
{
    Steps s;
    s.slider.setMinAndMaxValues (4.0, 7.0, juce::dontSendNotification);
    s.press (80.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (s.slider.isDraggingRun());
    s.dragTo (80.0f + 2.0f * 224.0f / 15.0f);
    EXPECT_EQ (s.values(), juce::Point<double> (6.0, 9.0));
    s.release (110.0f);

    // The lower end's zone starts at the lower end (6/15 of 224 = 89.6).
    s.press (92.0f);
    EXPECT_FALSE (s.slider.isDraggingRun());
    s.dragTo (30.0f);
    EXPECT_LT (s.slider.getMinValue(), 6.0);
    EXPECT_DOUBLE_EQ (s.slider.getMaxValue(), 9.0);
    s.release (30.0f);

    // Disabled: a press anywhere changes nothing.
    const auto before = s.values();
    s.parent.setEnabled (false);
    for (float x : { 200.0f, 80.0f })
    {
        s.press (x);
        EXPECT_FALSE (s.slider.isDraggingRun());
        s.dragTo (x + 40.0f);
        s.release (x + 40.0f);
        EXPECT_EQ (s.values(), before) << x;
    }
}

// Values that meet through a change with notification are separated by one step, upwards when
// there is room: setting 15 and 15 gives 14 and 15; 3 and 3 gives 3 and 4.
TEST (RangeSlider, MeetingValuesAreSeparatedByOneStep)
{
    struct Row
    {
        double low, high;
        juce::Point<double> expected;
    };
    for (const Row& row : { Row { 15, 15, { 14, 15 } }, Row { 3, 3, { 3, 4 } }, Row { 0, 0, { 0, 1 } }, Row { 14, 14, { 14, 15 } },
                            Row { 9.4, 8.6, { 9, 10 } } })
    {
        SCOPED_TRACE (juce::String (row.low) + ", " + juce::String (row.high));
        Steps a;
        a.slider.setMinAndMaxValues (row.low, row.high, juce::sendNotificationAsync);
        EXPECT_EQ (a.values(), row.expected);

        // The same, one value at a time, in either order.
        Steps b;
        b.slider.setMinValue (row.low, juce::sendNotificationAsync, true);
        b.slider.setMaxValue (row.high, juce::sendNotificationAsync, true);
        EXPECT_EQ (b.values(), row.expected);
        Steps c;
        c.slider.setMaxValue (row.high, juce::sendNotificationAsync, true);
        c.slider.setMinValue (row.low, juce::sendNotificationAsync, true);
        EXPECT_EQ (c.values(), row.expected);
    }
}

// Values set without notification (as a state is loaded) are shown as they are: equal values
// stay equal and nothing is reported, so nothing is written until the user drags. Stored runs
// out of the range, reversed or not numbers show a defined run.
TEST (RangeSlider, ValuesLoadedWithoutNotificationAreNeitherSeparatedNorReported)
{
    Steps s;
    s.slider.setMinAndMaxValues (5.0, 5.0, juce::dontSendNotification);
    pump (30);
    EXPECT_EQ (s.values(), juce::Point<double> (5.0, 5.0));
    EXPECT_EQ (s.counter.calls, 0);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        double first, last;
        juce::Point<double> shown;
    };
    const Row rows[] = {
        { 3, 9, { 3, 9 } },     { 15, 15, { 15, 15 } }, { 9, 3, { 9, 9 } },     { -4, 40, { 0, 15 } }, { nan, nan, { 0, 15 } },
        { 1e9, -1e9, { 15, 15 } }, { -inf, inf, { 0, 15 } }, { 2.9, 7.6, { 2, 7 } }, { 12, nan, { 12, 15 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.first) + ", " + juce::String (row.last));
        s.slider.showSteps (row.first, row.last);
        EXPECT_EQ (s.values(), row.shown);
        // A defined picture: painting works at any run.
        EXPECT_FALSE (qxtest::snapshotOf (s.slider).isNull());
    }
    pump (30);
    EXPECT_EQ (s.counter.calls, 0);

    // Only the user's drag reports a change.
    s.slider.showSteps (5.0, 5.0);
    const float x5 = 5.0f / 15.0f * 224.0f;
    s.press (x5 + 1.0f);
    s.dragTo (x5 + 40.0f);
    s.release (x5 + 40.0f);
    pump (30);
    EXPECT_LT (s.slider.getMinValue(), s.slider.getMaxValue());
    EXPECT_GT (s.counter.calls, 0);
}

// The cursor: left-right arrows over an end zone, the default elsewhere; entering tests only
// the lower end's zone; leaving restores the default.
TEST (RangeSlider, TheCursorShowsTheEndZones)
{
    Steps s;
    s.slider.setMinAndMaxValues (4.0, 7.0, juce::dontSendNotification);
    const juce::MouseCursor resize (juce::MouseCursor::LeftRightResizeCursor), normal (juce::MouseCursor::NormalCursor);
    struct Row
    {
        float x;
        bool overZone;
    };
    // Lower end 59.7 (zone up to 73.7), upper end 104.5 (zone from 90.5).
    for (const Row& row : { Row { 60.0f, true }, Row { 73.0f, true }, Row { 80.0f, false }, Row { 95.0f, true }, Row { 104.0f, true },
                            Row { 106.0f, false }, Row { 20.0f, false } })
    {
        s.slider.mouseMove (eventAt (s.slider, row.x, row.x, {}));
        EXPECT_EQ (s.slider.getMouseCursor(), row.overZone ? resize : normal) << row.x;
    }
    s.slider.mouseEnter (eventAt (s.slider, 95.0f, 95.0f, {}));
    EXPECT_EQ (s.slider.getMouseCursor(), normal);
    s.slider.mouseEnter (eventAt (s.slider, 65.0f, 65.0f, {}));
    EXPECT_EQ (s.slider.getMouseCursor(), resize);
    s.slider.mouseExit (eventAt (s.slider, 300.0f, 300.0f, {}));
    EXPECT_EQ (s.slider.getMouseCursor(), normal);
}

// Zero and tiny sizes: presses, drags and paints do not fail.
TEST (RangeSlider, ZeroSizes)
{
    for (int w : { 0, 1, 3 })
    {
        Steps s (w);
        s.slider.setSize (w, w);
        s.press (0.0f);
        s.dragTo (5.0f);
        s.release (5.0f);
        EXPECT_LE (s.slider.getMinValue(), s.slider.getMaxValue());
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        s.slider.paintEntireComponent (g, false);
    }
}
