#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "gui/EditorTestSupport.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/widgets/AniButton.h"
#include "gui/widgets/AniSlider.h"
#include "gui/widgets/MyScrollBar.h"
#include "gui/widgets/MyViewport.h"
#include "gui/widgets/RndButton.h"

namespace
{
double fadeOf (const juce::Component& c)
{
    return (double) c.getProperties()[qx::props::fade];
}

/** Brightening as the widgets define it: each of red, green and blue c becomes the integer part
    of 255 - (255 - c) / (1 + a), alpha kept (computed in float as the framework does). */
juce::Colour brightened (juce::Colour c, float a)
{
    const float k = 1.0f / (1.0f + a);
    auto f = [k] (juce::uint8 v) { return (juce::uint8) (255.0f - k * (255.0f - (float) v)); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

struct FadeCase
{
    const char* label;
    float onBrightening, offBrightening;
};

const FadeCase fadeCases[] = { { "no brightening", 0.0f, 0.0f }, { "panel amounts", 0.2f, 0.09f }, { "strong", 1.5f, 0.5f } };

class AniButtonFade : public ::testing::TestWithParam<FadeCase>
{
};
} // namespace

// A fade-in takes ten ticks of 0.1 at 40 ticks per second, reaches 0.9999999 on the tenth and
// stops on the eleventh; the colours follow the hover amount times the brightening amounts (and
// stay the base colours when the amounts are 0). The fade-out mirrors it, starting at 0.9.
TEST_P (AniButtonFade, RunsTenTicksEachWayAndBrightensTheColours)
{
    const auto& c = GetParam();
    AniButton b;
    b.setSize (40, 20);
    b.onColour = juce::Colour (0xff204060);
    b.offColour = juce::Colour (0x80103050);
    b.onBrightening = c.onBrightening;
    b.offBrightening = c.offBrightening;
    EXPECT_EQ (fadeOf (b), 0.0);

    for (int direction : { 0, 1 })
    {
        if (direction == 0)
            b.mouseEnter (qxtest::mouseEventOn (b));
        else
            b.mouseExit (qxtest::mouseEventOn (b));
        ASSERT_TRUE (b.isTimerRunning());
        EXPECT_EQ (b.getTimerInterval(), 1000 / 40);
        EXPECT_EQ (b.direction, direction);

        for (int tick = 1; tick <= 10; ++tick)
        {
            b.timerCallback();
            const float t = tick == 10 ? 0.9999999f : 0.1f * (float) tick;
            const float h = direction == 0 ? t : 1.0f - t;
            EXPECT_NEAR (fadeOf (b), h, 1e-6) << "tick " << tick;
            EXPECT_TRUE (b.isTimerRunning()) << "tick " << tick;
            const float shown = (float) fadeOf (b);
            EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), brightened (b.onColour, shown * c.onBrightening));
            EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), brightened (b.offColour, shown * c.offBrightening));
        }
        EXPECT_EQ ((float) fadeOf (b), direction == 0 ? 0.9999999f : 1.0f - 0.9999999f) << "never exactly 1 or 0";
        b.timerCallback();
        EXPECT_FALSE (b.isTimerRunning()) << "the eleventh tick stops the fade";
    }
    EXPECT_EQ (b.getState(), juce::Button::buttonNormal);
}

INSTANTIATE_TEST_SUITE_P (AniButton, AniButtonFade, ::testing::ValuesIn (fadeCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// A new enter or exit restarts the run: a quick exit after a partial fade-in jumps to the start
// of the fade-out.
TEST (AniButton, QuickExitStartsTheFadeOutFromItsBeginning)
{
    AniButton b;
    b.mouseEnter (qxtest::mouseEventOn (b));
    for (int i = 0; i < 3; ++i)
        b.timerCallback();
    EXPECT_NEAR (fadeOf (b), 0.3, 1e-6);
    b.mouseExit (qxtest::mouseEventOn (b));
    b.timerCallback();
    EXPECT_NEAR (fadeOf (b), 0.9, 1e-6);
}

// Entering a button inside a disabled panel stops a running fade, sets "fade" to 0 at once and
// restores the base colours; leaving it does the same.
TEST (AniButton, DisabledEnterResetsTheHover)
{
    juce::Component panel;
    AniButton b;
    panel.addAndMakeVisible (b);
    b.onColour = juce::Colour (0xff336699);
    b.offColour = juce::Colour (0xff112233);
    b.onBrightening = b.offBrightening = 0.5f;
    b.mouseEnter (qxtest::mouseEventOn (b));
    for (int i = 0; i < 5; ++i)
        b.timerCallback();
    ASSERT_GT (fadeOf (b), 0.4);
    ASSERT_NE (b.findColour (juce::TextButton::buttonOnColourId), b.onColour);

    panel.setEnabled (false);
    for (bool enter : { true, false })
    {
        b.getProperties().set (qx::props::fade, 0.5);
        if (enter)
            b.mouseEnter (qxtest::mouseEventOn (b));
        else
            b.mouseExit (qxtest::mouseEventOn (b));
        EXPECT_FALSE (b.isTimerRunning());
        EXPECT_EQ (fadeOf (b), 0.0);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId), b.onColour);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), b.offColour);
    }
}

namespace
{
struct ClickCase
{
    const char* label;
    juce::ModifierKeys mods;
    int expected;
};

const ClickCase clickCases[] = {
    { "left", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0 },
    { "right", juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1 },
    { "ctrl left", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), 1 },
    { "shift left", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), 0 },
};

class RndButtonClick : public ::testing::TestWithParam<ClickCase>
{
};
} // namespace

// The click handler reads the kind of the click it is handling: the field is set before it runs,
// for every click, so a plain click after a modified one reads 0 again.
TEST_P (RndButtonClick, FlagsRightAndCtrlClicksBeforeTheHandlerRuns)
{
    const auto& c = GetParam();
    RndButton b;
    int seen = -1;
    b.onClick = [&] { seen = b.modifiedClick; };
    b.modifiedClick = 1 - c.expected; // a stale value from an earlier click

    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = c.mods;
    b.setToggleState (true, juce::sendNotificationSync); // a click with the current modifiers
    juce::ModifierKeys::currentModifiers = saved;
    EXPECT_EQ (seen, c.expected);
    EXPECT_EQ (b.modifiedClick, c.expected);
}

INSTANTIATE_TEST_SUITE_P (RndButton, RndButtonClick, ::testing::ValuesIn (clickCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// The slider animates "fade" like the button, repainting on each tick, and does not animate at
// all while an ancestor is disabled.
TEST (AniSlider, FadesOnHoverOnlyWhileEnabled)
{
    juce::Component panel;
    AniSlider s;
    panel.addAndMakeVisible (s);
    s.setSize (30, 30);
    EXPECT_EQ (fadeOf (s), 0.0);
    s.mouseEnter (qxtest::mouseEventOn (s));
    ASSERT_TRUE (s.isTimerRunning());
    for (int tick = 1; tick <= 10; ++tick)
        s.timerCallback();
    EXPECT_EQ ((float) fadeOf (s), 0.9999999f);
    s.timerCallback();
    EXPECT_FALSE (s.isTimerRunning());
    s.mouseExit (qxtest::mouseEventOn (s));
    s.timerCallback();
    EXPECT_NEAR (fadeOf (s), 0.9, 1e-6);

    s.stopTimer();
    panel.setEnabled (false);
    s.getProperties().set (qx::props::fade, 0.25);
    s.mouseEnter (qxtest::mouseEventOn (s));
    EXPECT_FALSE (s.isTimerRunning());
    EXPECT_EQ (fadeOf (s), 0.25) << "a disabled slider keeps what it shows";
}

// Inside an editor the popup shows on drag and hover while the slider is enabled, with the
// up-down cursor; a disabled one gets neither. Without an editor nothing is set up.
TEST (AniSlider, SetsUpItsPopupOnlyInsideAnEditor)
{
    {
        juce::Component panel;
        AniSlider s;
        panel.addAndMakeVisible (s);
        s.enablementChanged();
        EXPECT_EQ (s.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
        EXPECT_FALSE (s.isColourSpecified (juce::BubbleComponent::backgroundColourId));
    }

    qxtest::EditorFixture fx;
    juce::Component panel;
    AniSlider s;
    panel.addAndMakeVisible (s);
    fx.editor->addAndMakeVisible (panel);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return s.isColourSpecified (juce::BubbleComponent::backgroundColourId); }))
        << "the delayed set-up ran";
    EXPECT_EQ (s.findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (s.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    panel.setEnabled (false);
    EXPECT_EQ (s.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    panel.setEnabled (true);
    EXPECT_EQ (s.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    fx.editor->removeChildComponent (&panel);
}

namespace
{
struct WheelCase
{
    const char* label;
    float deltaY;
    double expectedStart; // from 500 with step 10 in 0 .. 1000, visible 100
};

const WheelCase wheelCases[] = {
    { "small delta is one step", 0.02f, 490.0 },
    { "half unit", 0.5f, 450.0 },
    { "half unit backwards", -0.5f, 550.0 },
    { "small backwards", -0.001f, 510.0 },
    { "none", 0.0f, 500.0 },
    { "not a number", std::numeric_limits<float>::quiet_NaN(), 500.0 },
    { "infinite", std::numeric_limits<float>::infinity(), 500.0 },
    { "huge stays in range", 1.0e30f, 0.0 },
    { "huge backwards stays in range", -1.0e30f, 900.0 },
};

class ScrollBarWheel : public ::testing::TestWithParam<WheelCase>
{
};
} // namespace

// Ten steps per unit of vertical wheel delta, at least one, towards the start for a positive
// delta, on horizontal and vertical bars alike; the range stays inside the total range.
TEST_P (ScrollBarWheel, MovesTheRangeByTheWheelRule)
{
    const auto& c = GetParam();
    for (bool vertical : { false, true })
    {
        MyScrollBar bar (vertical);
        bar.setRangeLimits (0.0, 1000.0);
        bar.setCurrentRange (500.0, 100.0);
        bar.setSingleStepSize (10.0);
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = 0.7f; // ignored
        wheel.deltaY = c.deltaY;
        bar.mouseWheelMove (qxtest::mouseEventOn (bar), wheel);
        EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), c.expectedStart) << (vertical ? "vertical" : "horizontal");
        EXPECT_DOUBLE_EQ (bar.getCurrentRangeSize(), 100.0);
    }
}

INSTANTIATE_TEST_SUITE_P (MyScrollBar, ScrollBarWheel, ::testing::ValuesIn (wheelCases),
                          [] (const auto& info) { return juce::String (info.param.label).replaceCharacter (' ', '_').toStdString(); });

// Both bars of the viewport use the wheel rule, and moving a bar moves the view.
TEST (MyViewport, UsesItsOwnBarsAndFollowsThem)
{
    MyViewport v;
    EXPECT_NE (dynamic_cast<MyScrollBar*> (&v.getHorizontalScrollBar()), nullptr);
    EXPECT_NE (dynamic_cast<MyScrollBar*> (&v.getVerticalScrollBar()), nullptr);

    v.scrollBarMoved (&v.getHorizontalScrollBar(), 40.0); // nothing viewed: nothing happens
    juce::Component content;
    content.setSize (1000, 600);
    v.setViewedComponent (&content, false);
    v.setSize (200, 100);

    v.scrollBarMoved (&v.getHorizontalScrollBar(), 123.4);
    EXPECT_EQ (v.getViewPosition(), juce::Point<int> (123, 0));
    v.scrollBarMoved (&v.getVerticalScrollBar(), 56.6);
    EXPECT_EQ (v.getViewPosition(), juce::Point<int> (123, 57));
    v.scrollBarMoved (&v.getVerticalScrollBar(), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (v.getViewPosition(), juce::Point<int> (123, 57));
    EXPECT_EQ (content.getWidth(), 1000) << "the viewed component keeps its size";

    // A wheel on the horizontal bar scrolls the rack.
    v.setSingleStepSizes (10, 10);
    auto& bar = v.getHorizontalScrollBar();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    bar.mouseWheelMove (qxtest::mouseEventOn (bar), wheel);
    qxtest::pump (20);
    EXPECT_EQ (v.getViewPositionX(), 73);
    v.setViewedComponent (nullptr, false);
}
