#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../rack/PanelFixture.h"
#include "core/MasterData.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/modulation/Mslider.h"

// The step multi-slider on its own: a unit child, an undo manager and the data model, the
// multi-slider bound and laid out at the panel's size (224 x 80) or the editor's (832 wide).
namespace
{
using qxtest::PanelFixture;

struct MsliderRig
{
    explicit MsliderRig (int width = 224, int height = 80, std::initializer_list<std::pair<const char*, juce::var>> props = {})
    {
        for (const auto& [name, value] : props)
            unit.setProperty (name, value, nullptr);
        parent.setBounds (0, 0, 900, 200);
        parent.addAndMakeVisible (ms);
        ms.setBounds (0, 0, width, height);
        ms.setAttaches (unit, um);
        um.clearUndoHistory();
        um.beginNewTransaction();
    }

    double level (int step) const { return (double) unit["h" + juce::String (step + 10)]; }

    /** A mouse event at a point of the multi-slider. */
    juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        return PanelFixture::event (ms, { x, y }, mods, clicks);
    }

    /** The x of the middle of cell k. */
    float cellMid (int k) const { return (float) (k * Mslider::cellWidthFor (ms.getWidth()) + Mslider::cellWidthFor (ms.getWidth()) / 2); }

    void join (int j, bool on) { unit.setProperty ("j" + juce::String (j + 10), on ? 1 : 0, nullptr); }

    juce::UndoManager um;
    MasterData data { um };
    juce::ValueTree unit { "M17100" };
    juce::Component parent;
    Mslider ms { 17100, data };
};

constexpr float top = -40.0f;   // above the row: level 1
constexpr float bottom = 200.0f; // below the row: level 0
} // namespace

// The cell width changes at 301 px: 300 still gives 14-px cells, 301 gives 52.
TEST (Mslider, CellWidthByWidth)
{
    for (auto [width, cell] : { std::pair { 224, 14 }, std::pair { 300, 14 }, std::pair { 301, 52 }, std::pair { 832, 52 } })
    {
        MsliderRig r (width);
        ASSERT_EQ (r.ms.hitAreas.size(), 16u) << width;
        EXPECT_EQ (r.ms.stepSliders[0].getBounds(), juce::Rectangle<int> (0, 2, cell, 76)) << width;
        EXPECT_EQ (r.ms.stepSliders[15].getBounds(), juce::Rectangle<int> (15 * cell, 2, cell, 76)) << width;
        EXPECT_EQ (r.ms.dragMaxX, 16 * cell - 1) << width;
    }
}

// All fifteen joins: one bar 16 cells wide carrying step 0; every press and drag edits "h10".
TEST (Mslider, AllJoinedMakeOneBar)
{
    MsliderRig r;
    for (int j = 0; j < 15; ++j)
        r.join (j, true);
    r.ms.resized();
    ASSERT_EQ (r.ms.hitAreas.size(), 1u);
    EXPECT_EQ (r.ms.hitAreas[0], juce::Rectangle<int> (0, 2, 224, 76));
    EXPECT_EQ (r.ms.stepSliders[0].getBounds(), juce::Rectangle<int> (0, 2, 224, 76));
    for (int s = 1; s < 16; ++s)
        EXPECT_FALSE (r.ms.stepSliders[(size_t) s].isVisible()) << s;

    r.ms.mouseDown (r.at (r.cellMid (12), 70.0f));
    r.ms.mouseDrag (r.at (r.cellMid (5), top));
    r.ms.mouseUp (r.at (r.cellMid (5), top));
    EXPECT_DOUBLE_EQ (r.level (0), 1.0);
    for (int s = 1; s < 16; ++s)
        EXPECT_DOUBLE_EQ (r.level (s), 0.0) << s;
}

// "j10" alone: the first bar spans two cells, step 1 is hidden, the second cell edits "h10".
TEST (Mslider, OneJoinMakesATwoCellBar)
{
    MsliderRig r;
    r.join (0, true);
    r.ms.resized();
    ASSERT_EQ (r.ms.hitAreas.size(), 15u);
    EXPECT_EQ (r.ms.hitAreas[0], juce::Rectangle<int> (0, 2, 28, 76));
    EXPECT_EQ (r.ms.hitSteps[1], 2);
    EXPECT_FALSE (r.ms.stepSliders[1].isVisible());
    EXPECT_TRUE (r.ms.stepSliders[2].isVisible());

    r.ms.mouseDown (r.at (r.cellMid (1), 3.0f)); // a press is tested where it is: in the row
    r.ms.mouseUp (r.at (r.cellMid (1), 3.0f));
    EXPECT_NEAR (r.level (0), 1.0, 0.02);
    EXPECT_DOUBLE_EQ (r.level (1), 0.0);
    r.ms.mouseDown (r.at (r.cellMid (1), top)); // above the row: a miss
    r.ms.mouseUp (r.at (r.cellMid (1), top));
    EXPECT_NEAR (r.level (0), 1.0, 0.02);
    EXPECT_EQ (r.ms.activeSlider, nullptr);
}

// numconnect counts the joined run after each step.
TEST (Mslider, ConnectCounts)
{
    MsliderRig r;
    auto count = [&r] (int s) { return (double) r.ms.stepSliders[(size_t) s].getProperties()["numconnect"]; };
    std::array<bool, 15> flags {};
    flags[0] = flags[1] = true;
    r.ms.setStepConnectStates (flags);
    EXPECT_EQ (count (0), 2.0);
    EXPECT_EQ (count (1), 1.0);
    EXPECT_EQ (count (2), 0.0);
    EXPECT_EQ (r.ms.joinFlags, flags);

    flags.fill (true);
    r.ms.setStepConnectStates (flags);
    EXPECT_EQ (count (0), 15.0);
    EXPECT_EQ (count (14), 1.0);
    EXPECT_EQ (count (15), 0.0);
}

// A sweep draws the levels bar by bar in one undo step; a drag off the row keeps editing the bar
// under the x held to the row (the last bar to the right, the first to the left), at the level
// of the pointer's height.
TEST (Mslider, SweepAndDragsPastTheEdges)
{
    MsliderRig r;
    r.ms.mouseDown (r.at (r.cellMid (3), bottom));
    for (int k = 4; k <= 6; ++k)
        r.ms.mouseDrag (r.at (r.cellMid (k), top));
    r.ms.mouseDrag (r.at (2000.0f, top)); // right of the row
    r.ms.mouseUp (r.at (2000.0f, top));
    EXPECT_DOUBLE_EQ (r.level (3), 0.0);
    for (int s : { 4, 5, 6, 15 })
        EXPECT_DOUBLE_EQ (r.level (s), 1.0) << s;
    EXPECT_DOUBLE_EQ (r.level (7), 0.0) << "bars between are not swept";
    r.um.beginNewTransaction();
    EXPECT_EQ (r.um.getUndoDescriptions().size(), 1) << "one sweep, one step";

    r.ms.mouseDown (r.at (r.cellMid (8), 41.0f));
    r.ms.mouseDrag (r.at (-300.0f, top)); // left of the row, above it
    r.ms.mouseUp (r.at (-300.0f, top));
    EXPECT_NEAR (r.level (8), 0.5, 0.03) << "the middle of the bar";
    EXPECT_DOUBLE_EQ (r.level (0), 1.0);
    r.um.beginNewTransaction();
    EXPECT_EQ (r.um.getUndoDescriptions().size(), 2);

    r.um.undo();
    EXPECT_DOUBLE_EQ (r.level (0), 0.0);
    EXPECT_DOUBLE_EQ (r.level (15), 1.0) << "the sweep before is its own step";
    r.um.undo();
    EXPECT_DOUBLE_EQ (r.level (15), 0.0);
    EXPECT_DOUBLE_EQ (r.level (4), 0.0);
}

// A drag with ctrl or the right button held changes nothing after the press.
TEST (Mslider, CtrlOrRightDragsChangeNothing)
{
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) })
    {
        MsliderRig r;
        r.ms.mouseDown (r.at (r.cellMid (2), bottom));
        const auto before = r.unit.toXmlString();
        r.ms.mouseDrag (r.at (r.cellMid (2), top, mods));
        r.ms.mouseDrag (r.at (r.cellMid (9), top, mods));
        r.ms.mouseUp (r.at (r.cellMid (9), top, mods));
        EXPECT_EQ (r.unit.toXmlString(), before);
    }
}

// A double-click puts a bar back to 0; so does an alt-click, and a sweep with alt held sets
// every bar it enters to 0. A right-button double-click does nothing.
TEST (Mslider, DoubleClickAndAltReturnToZero)
{
    MsliderRig r (224, 80, { { "h10", 0.7 }, { "h11", 0.7 }, { "h12", 0.7 }, { "h13", 0.7 } });
    r.ms.mouseDoubleClick (r.at (r.cellMid (0), 10.0f, juce::ModifierKeys::rightButtonModifier, 2));
    EXPECT_DOUBLE_EQ (r.level (0), 0.7);
    r.ms.mouseDoubleClick (r.at (r.cellMid (0), 10.0f, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_DOUBLE_EQ (r.level (0), 0.0);

    const juce::ModifierKeys alt (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    r.ms.mouseDown (r.at (r.cellMid (1), 10.0f, alt));
    r.ms.mouseDrag (r.at (r.cellMid (2), 10.0f, alt));
    r.ms.mouseUp (r.at (r.cellMid (2), 10.0f, alt));
    EXPECT_DOUBLE_EQ (r.level (1), 0.0);
    EXPECT_DOUBLE_EQ (r.level (2), 0.0);
    EXPECT_DOUBLE_EQ (r.level (3), 0.7);
}

// The wheel steps the bar under it; a wheel after a drag, or over a disabled multi-slider,
// changes nothing (and does not come back round through the parent).
TEST (Mslider, Wheel)
{
    MsliderRig r (224, 80, { { "h14", 0.5 } });
    const juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false };
    r.ms.mouseWheelMove (r.at (r.cellMid (4), 40.0f, {}), up);
    EXPECT_GT (r.level (4), 0.5);
    const double after = r.level (4);

    auto dragged = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { r.cellMid (4), 40.0f }, {}, 1.0f, 0, 0, 0, 0, &r.ms,
                                     &r.ms, juce::Time::getCurrentTime(), { 0.0f, 0.0f }, juce::Time::getCurrentTime(), 1, true);
    r.ms.mouseWheelMove (dragged, up);
    EXPECT_DOUBLE_EQ (r.level (4), after);

    r.parent.setEnabled (false);
    r.ms.mouseWheelMove (r.at (r.cellMid (4), 40.0f, {}), up);
    EXPECT_DOUBLE_EQ (r.level (4), after);
}

// The played step is painted light grey; the one before gets its own colour back (c_dark, or
// c_light on every fourth step). Published steps outside 0..15 are clamped for colouring.
TEST (Mslider, PlayedStepHighlight)
{
    MsliderRig r;
    auto thumb = [&r] (int s) { return r.ms.stepSliders[(size_t) s].findColour (juce::Slider::thumbColourId); };
    const auto c = r.ms.stepColour;
    const juce::Colour light (qx::modkit::brighten (c, 0.2f));
    const juce::Colour dark ((juce::uint8) (c.getRed() / 1.1f), (juce::uint8) (c.getGreen() / 1.1f), (juce::uint8) (c.getBlue() / 1.1f));
    EXPECT_EQ (thumb (0), light);
    EXPECT_EQ (thumb (1), dark);

    const int key = 17100 * 100 + 50;
    for (float step : { 3.0f, 4.0f, 5.0f })
    {
        r.data.srcDispVals.set (key, step);
        r.ms.refreshHighlight();
    }
    EXPECT_EQ (thumb (3), dark);
    EXPECT_EQ (thumb (4), light);
    EXPECT_EQ (thumb (5).getARGB(), 0xffb5b5b5u);

    r.data.srcDispVals.set (key, -1.0f);
    r.ms.refreshHighlight();
    EXPECT_EQ (thumb (0).getARGB(), 0xffb5b5b5u);
    EXPECT_EQ (thumb (5), dark);
    r.data.srcDispVals.set (key, 99.0f);
    r.ms.refreshHighlight();
    EXPECT_EQ (thumb (15).getARGB(), 0xffb5b5b5u);
    EXPECT_EQ (thumb (0), light);
    r.data.srcDispVals.set (key, std::numeric_limits<float>::quiet_NaN());
    r.ms.refreshHighlight();
    EXPECT_EQ (thumb (0).getARGB(), 0xffb5b5b5u);
}

// The poll runs only while the multi-slider is on screen and enabled.
TEST (Mslider, PollOnlyWhileShowing)
{
    MsliderRig r;
    qx::modkit::ScopedShowing shown (true);
    r.ms.applyActivity();
    EXPECT_TRUE (r.ms.isTimerRunning (Mslider::highlightTimerId));
    r.parent.setEnabled (false);
    EXPECT_FALSE (r.ms.isTimerRunning (Mslider::highlightTimerId));
    r.parent.setEnabled (true);
    EXPECT_TRUE (r.ms.isTimerRunning (Mslider::highlightTimerId));
    qx::modkit::ScopedShowing hidden (false);
    r.ms.timerCallback (Mslider::watchdogTimerId);
    EXPECT_FALSE (r.ms.isTimerRunning (Mslider::highlightTimerId));
}

// 4 px or less high: no hit areas, empty bar bounds, every gesture misses.
TEST (Mslider, TooLowForBars)
{
    for (int h : { 0, 3, 4 })
    {
        MsliderRig r (224, h);
        EXPECT_TRUE (r.ms.hitAreas.empty()) << h;
        for (auto& s : r.ms.stepSliders)
            EXPECT_TRUE (s.getBounds().isEmpty()) << h;
        r.ms.mouseDown (r.at (r.cellMid (3), 1.0f));
        r.ms.mouseDrag (r.at (r.cellMid (5), top));
        r.ms.mouseUp (r.at (r.cellMid (5), top));
        EXPECT_EQ (r.um.getNumActionsInCurrentTransaction(), 0) << h;
        EXPECT_EQ (r.ms.activeSlider, nullptr);
    }
    MsliderRig r (224, 5);
    EXPECT_EQ (r.ms.hitAreas.size(), 16u);
}

// Stored steps from outside (not a number, out of range, text) are shown held to the ranges and
// never rewritten by binding; missing ones are created without undo.
TEST (Mslider, BadStepsAreShownNotRewritten)
{
    juce::ValueTree unit ("M17100");
    const std::pair<const char*, juce::var> props[] = { { "h10", std::numeric_limits<double>::quiet_NaN() },
                                                         { "h11", 99.0 },
                                                         { "h12", -5.0 },
                                                         { "h13", "text" },
                                                         { "i10", 99 },
                                                         { "i11", -5 },
                                                         { "i12", "x" },
                                                         { "i13", 2.7 },
                                                         { "j10", "text" },
                                                         { "j11", 99 },
                                                         { "j12", -5 },
                                                         { "j13", std::numeric_limits<double>::quiet_NaN() } };
    for (const auto& [n, v] : props)
        unit.setProperty (n, v, nullptr);
    juce::UndoManager um;
    MasterData data (um);
    Mslider ms (17100, data);
    ms.setBounds (0, 0, 224, 80);
    ms.setAttaches (unit, um);
    EXPECT_EQ (um.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (um.canUndo());
    for (const auto& [n, v] : props)
        EXPECT_EQ (unit[n].toString(), v.toString()) << n;
    EXPECT_TRUE (unit.hasProperty ("h25"));
    EXPECT_TRUE (unit.hasProperty ("j24"));

    EXPECT_DOUBLE_EQ (ms.stepSliders[0].getValue(), 0.0);
    EXPECT_DOUBLE_EQ (ms.stepSliders[1].getValue(), 1.0);
    EXPECT_DOUBLE_EQ (ms.stepSliders[2].getValue(), 0.0);
    EXPECT_DOUBLE_EQ (ms.stepSliders[3].getValue(), 0.0);
    auto shape = [&ms] (int s) { return (int) ms.stepSliders[(size_t) s].getProperties()["shape"]; };
    EXPECT_EQ (shape (0), 6);
    EXPECT_EQ (shape (1), 0);
    EXPECT_EQ (shape (2), 0);
    EXPECT_EQ (shape (3), 2) << "truncated, as the engine plays it";
    EXPECT_FALSE (ms.joinHolders[0].getToggleState());
    EXPECT_TRUE (ms.joinHolders[1].getToggleState());
    EXPECT_FALSE (ms.joinHolders[2].getToggleState());
    EXPECT_FALSE (ms.joinHolders[3].getToggleState());
    ms.setStepShape (-1, 3);
    ms.setStepShape (16, 3);
    EXPECT_EQ (shape (15), 0);
}

// Painted: a full flat bar is filled in its thumb colour, an empty bar shows only the faint
// tint, a half bar is filled below its middle and tinted above it; the played step's bar turns
// light grey.
TEST (Mslider, Paint)
{
    MsliderRig r (224, 80, { { "h10", 1.0 }, { "h11", 0.0 }, { "h12", 0.5 } });
    auto image = PanelFixture::paint (r.ms, 1.0f);
    const int row = 40; // the middle of the row, clear of the outline
    EXPECT_EQ (image.getPixelAt (7, 60).getARGB(), r.ms.lightColour.getARGB());
    EXPECT_EQ (image.getPixelAt (7, row - 20).getARGB(), r.ms.lightColour.getARGB());
    const auto tint = image.getPixelAt (14 + 7, row);
    EXPECT_LT (tint.getAlpha(), 0x40);
    EXPECT_GT (tint.getAlpha(), 0x10);
    EXPECT_EQ (image.getPixelAt (28 + 7, 65).getARGB(), r.ms.darkColour.getARGB());
    EXPECT_LT (image.getPixelAt (28 + 7, 15).getAlpha(), 0x40);

    r.data.srcDispVals.set (17100 * 100 + 50, 0.0f);
    r.ms.lastHighlighted = 5;
    r.ms.refreshHighlight();
    image = PanelFixture::paint (r.ms, 1.0f);
    EXPECT_EQ (image.getPixelAt (7, 60).getARGB(), 0xffb5b5b5u);

    // Scale 2 paints the same at twice the pixels.
    image = PanelFixture::paint (r.ms, 2.0f);
    EXPECT_EQ (image.getWidth(), 448);
    EXPECT_EQ (image.getPixelAt (14, 120).getARGB(), 0xffb5b5b5u);
}

// Leaving the multi-slider ends the gesture: no bar stays active, and a later release edits
// nothing.
TEST (Mslider, ExitEndsTheGesture)
{
    MsliderRig r;
    r.ms.mouseDown (r.at (r.cellMid (3), 40.0f));
    ASSERT_EQ (r.ms.activeSlider, &r.ms.stepSliders[3]);
    const double level = r.level (3);
    r.ms.mouseExit (r.at (300.0f, 40.0f, {}));
    EXPECT_EQ (r.ms.activeSlider, nullptr);
    r.ms.mouseUp (r.at (r.cellMid (3), 5.0f));
    EXPECT_DOUBLE_EQ (r.level (3), level);
}
