#include <limits>

#include <gtest/gtest.h>

#include "gui/effects/SinTriBtn.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

namespace
{
/** A selector bound to "u" of a unit child of its own, with an undo manager. */
struct Bound
{
    explicit Bound (juce::var stored = juce::var())
    {
        if (! stored.isVoid())
            unit.setProperty ("u", stored, nullptr);
        selector.setBounds (0, 0, 41, 24);
        selector.setAttachment (unit, um, "u");
        um.clearUndoHistory();
        um.beginNewTransaction();
    }

    int steps() { return um.getUndoDescriptions().size(); }
    int lit()
    {
        int on = -1;
        for (int i = 0; i < 2; ++i)
            if (selector.buttons[(size_t) i].getToggleState())
                on = on < 0 ? i : 99; // both lit
        return on;
    }

    juce::ValueTree unit { "F13100" };
    juce::UndoManager um;
    SinTriBtn selector;
};
} // namespace

// At 41 x 24 the buttons are (1, 1, 19, 22) and (20, 1, 19, 22); each half of the inner width,
// cut, down to nothing.
TEST (SinTriBtn, Layout)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int w, h;
        R sine, triangle;
    };
    for (const auto& c : { Case { 41, 24, R (1, 1, 19, 22), R (20, 1, 19, 22) }, Case { 53, 21, R (1, 1, 25, 19), R (26, 1, 25, 19) },
                           Case { 2, 2, R (1, 1, 0, 0), R (1, 1, 0, 0) }, Case { 0, 0, R (1, 1, 0, 0), R (1, 1, 0, 0) } })
    {
        Bound b (0);
        b.selector.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (b.selector.buttons[0].getBounds(), c.sine) << c.w;
        EXPECT_EQ (b.selector.buttons[1].getBounds(), c.triangle) << c.w;
    }
}

// The buttons' set-up: the wave numbers, the radio group, the colours (the unlit stroke is theme
// colour 16 darkened to 0xff696969), the wave look.
TEST (SinTriBtn, SetUp)
{
    Bound b;
    const auto& c = b.selector.colorTheme->colours;
    EXPECT_EQ (SinTriBtn::offTextColour (juce::Colour (0xff949494)), juce::Colour (0xff696969));
    const char* texts[] = { "0", "4" };
    for (int i = 0; i < 2; ++i)
    {
        auto& button = b.selector.buttons[(size_t) i];
        EXPECT_EQ (button.getButtonText(), texts[i]);
        EXPECT_EQ (button.getRadioGroupId(), 1000);
        EXPECT_TRUE (button.getClickingTogglesState());
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff696969));
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), c[15]);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), c[13]);
        EXPECT_EQ (&button.getLookAndFeel(), &b.selector.waveLaf.getObject());
        EXPECT_EQ ((int) button.getProperties()["index"], i);
        EXPECT_TRUE (button.isConnectedOnLeft() && button.isConnectedOnRight());
    }
}

// A click writes its index as one undo step; a click on the lit button writes nothing.
TEST (SinTriBtn, ClickIsOneUndoStep)
{
    Bound b (0);
    ASSERT_EQ (b.lit(), 0);
    PanelFixture::click (b.selector.buttons[0]);
    EXPECT_EQ (b.steps(), 0) << "the lit button adds no step";

    PanelFixture::click (b.selector.buttons[1]);
    EXPECT_EQ ((int) b.unit["u"], 1);
    EXPECT_EQ (b.steps(), 1);
    EXPECT_EQ (b.lit(), 1);
    EXPECT_EQ (b.selector.getCurrentIndex(), 1);
}

// Undo changes the property at once; the buttons relight after 90 ms, writing nothing.
TEST (SinTriBtn, UndoRelightsAfter90ms)
{
    Bound b (0);
    PanelFixture::click (b.selector.buttons[1]);
    b.um.beginNewTransaction();
    ASSERT_TRUE (b.um.undo());
    EXPECT_EQ ((int) b.unit["u"], 0);
    EXPECT_EQ (b.lit(), 1) << "not at once";
    // The value's change message starts the relight timer. (A loaded machine may also run the
    // timer within the same turn of the loop, early or late: only the order is checked.)
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return b.selector.isTimerRunning (SinTriBtn::relightTimerId) || b.lit() != 1; }, 10000));
    if (b.selector.isTimerRunning (SinTriBtn::relightTimerId))
    {
        EXPECT_EQ (b.lit(), 1) << "not before the timer";
        // The value's message or the hidden index slider's, whichever came first, started it.
        const int interval = b.selector.getTimerInterval (SinTriBtn::relightTimerId);
        EXPECT_TRUE (interval == SinTriBtn::valueRelightMs || interval == SinTriBtn::sliderRelightMs) << interval;
        b.selector.timerCallback (SinTriBtn::relightTimerId);
    }
    EXPECT_EQ (b.lit(), 0);
    EXPECT_FALSE (b.selector.isTimerRunning (SinTriBtn::relightTimerId));
    EXPECT_TRUE (b.um.canRedo()) << "relighting wrote nothing";
    EXPECT_EQ (b.steps(), 0);

    ASSERT_TRUE (b.um.redo());
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return b.lit() == 1; }, 1000));
    EXPECT_EQ ((int) b.unit["u"], 1);
}

struct WaveCase
{
    const char* label;
    juce::var stored;
    int shown;
};

class SinTriStored : public ::testing::TestWithParam<WaveCase>
{
};

// A stored value lights the wave the unit plays (truncated, held to 0..1); binding writes
// nothing and adds no step, also after the relight timer.
TEST_P (SinTriStored, LightsWhatTheUnitPlays)
{
    const auto& c = GetParam();
    Bound b (c.stored);
    const auto before = b.unit.toXmlString();
    EXPECT_EQ (b.lit(), c.shown) << c.label;
    PanelFixture::settle (120);
    EXPECT_EQ (b.lit(), c.shown) << c.label;
    EXPECT_EQ (b.unit.toXmlString(), before) << c.label;
    EXPECT_EQ (b.steps(), 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P (SinTriBtn, SinTriStored,
                          ::testing::Values (WaveCase { "0", 0, 0 }, WaveCase { "1", 1, 1 }, WaveCase { "0.7", 0.7, 0 },
                                             WaveCase { "0.4", 0.4, 0 }, WaveCase { "5", 5, 1 }, WaveCase { "-3", -3, 0 },
                                             WaveCase { "1.9", 1.9, 1 }, WaveCase { "abc", "abc", 0 },
                                             WaveCase { "nan", std::numeric_limits<double>::quiet_NaN(), 0 },
                                             WaveCase { "inf", std::numeric_limits<double>::infinity(), 0 }));

// A child without the property gets 0 (sine) at binding, without an undo step.
TEST (SinTriBtn, MissingPropertyIsSine)
{
    Bound b;
    EXPECT_EQ ((int) b.unit["u"], 0);
    EXPECT_TRUE (b.unit.hasProperty ("u"));
    EXPECT_EQ (b.lit(), 0);
    EXPECT_EQ (b.steps(), 0);
}

// The lit button's plate is the on colour above its wave; the unlit one shows no plate.
TEST (SinTriBtn, PaintsTheLitPlate)
{
    Bound b (1);
    const auto on = b.selector.colorTheme->colours[13];
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = PanelFixture::paint (b.selector, scale);
        const int y = (int) (2.0f * scale); // above the wave's band (13 % of the height)
        EXPECT_EQ (image.getPixelAt ((int) (30.5f * scale), y), on) << scale;
        EXPECT_NE (image.getPixelAt ((int) (10.5f * scale), y), on) << scale;
    }
}
