#include <limits>

#include <gtest/gtest.h>

#include "gui/effects/DelayCharButton.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

namespace
{
/** A selector bound to "o" of a unit child of its own, with an undo manager. */
struct Bound
{
    explicit Bound (juce::var stored = juce::var())
    {
        if (! stored.isVoid())
            unit.setProperty ("o", stored, nullptr);
        selector.setBounds (0, 0, 50, 16);
        selector.setAttachment (unit, um, "o");
        um.clearUndoHistory();
        um.beginNewTransaction();
    }

    int steps() { return um.getUndoDescriptions().size(); }
    int lit()
    {
        int on = -1;
        for (int i = 0; i < 3; ++i)
            if (selector.buttons[(size_t) i].getToggleState())
                on = on < 0 ? i : 99; // more than one lit
        return on;
    }

    juce::ValueTree unit { "F10100" };
    juce::UndoManager um;
    DelayCharButton selector;
};
} // namespace

// A click writes its index as one undo step; a click on the lit button writes nothing.
TEST (DelayCharButton, ClickWritesOneStep)
{
    Bound b (0);
    ASSERT_EQ (b.lit(), 0);
    PanelFixture::click (b.selector.buttons[1]);
    EXPECT_EQ ((int) b.unit["o"], 1);
    EXPECT_EQ (b.steps(), 1);
    EXPECT_EQ (b.lit(), 1);

    b.um.beginNewTransaction();
    PanelFixture::click (b.selector.buttons[1]);
    EXPECT_EQ ((int) b.unit["o"], 1);
    EXPECT_EQ (b.steps(), 1) << "the lit button adds no step";

    b.um.beginNewTransaction();
    PanelFixture::click (b.selector.buttons[2]);
    EXPECT_EQ ((int) b.unit["o"], 2);
    EXPECT_EQ (b.steps(), 2);
    EXPECT_EQ (b.lit(), 2);
}

// Undo changes the property at once; the buttons follow on the 100 ms timer, writing nothing.
TEST (DelayCharButton, UndoRelightsOnItsTimer)
{
    Bound b (0);
    PanelFixture::click (b.selector.buttons[1]);
    b.um.beginNewTransaction();
    ASSERT_TRUE (b.um.undo());
    EXPECT_EQ ((int) b.unit["o"], 0);
    EXPECT_EQ (b.lit(), 1) << "not before the timer";
    EXPECT_TRUE (b.selector.isTimerRunning (DelayCharButton::relightTimerId));
    b.selector.timerCallback (DelayCharButton::relightTimerId);
    EXPECT_EQ (b.lit(), 0);
    EXPECT_EQ (b.selector.getCurrentIndex(), 0);
    EXPECT_FALSE (b.selector.isTimerRunning (DelayCharButton::relightTimerId));
    EXPECT_TRUE (b.um.canRedo()) << "relighting wrote nothing";
    EXPECT_EQ (b.steps(), 0);

    // The same through the message loop, with the real timer.
    ASSERT_TRUE (b.um.redo());
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return b.lit() == 1; }, 1000));
    EXPECT_EQ ((int) b.unit["o"], 1);
}

struct StoredCase
{
    const char* label;
    juce::var stored;
    int shown;
};

class DelayCharStored : public ::testing::TestWithParam<StoredCase>
{
};

// A stored value lights the character the unit plays (its number truncated: 1 triplet, 2 dotted,
// anything else straight); binding writes nothing and adds no step.
TEST_P (DelayCharStored, LightsWhatTheUnitPlays)
{
    const auto& c = GetParam();
    Bound b (c.stored);
    const auto before = b.unit.toXmlString();
    EXPECT_EQ (b.lit(), c.shown) << c.label;
    EXPECT_EQ (b.selector.getCurrentIndex(), c.shown) << c.label;
    EXPECT_EQ (DelayCharButton::indexPlayed (c.stored), c.shown) << c.label;
    PanelFixture::settle (150);
    EXPECT_EQ (b.lit(), c.shown) << c.label;
    EXPECT_EQ (b.unit.toXmlString(), before) << c.label;
    EXPECT_EQ (b.steps(), 0) << c.label;
}

INSTANTIATE_TEST_SUITE_P (DelayCharButton, DelayCharStored,
                          ::testing::Values (StoredCase { "0", 0, 0 }, StoredCase { "1", 1, 1 }, StoredCase { "2", 2, 2 },
                                             StoredCase { "7", 7, 0 }, StoredCase { "-3", -3, 0 }, StoredCase { "1.4", 1.4, 1 },
                                             StoredCase { "2.9", 2.9, 2 }, StoredCase { "text 1", "1abc", 1 },
                                             StoredCase { "abc", "abc", 0 },
                                             StoredCase { "nan", std::numeric_limits<double>::quiet_NaN(), 0 },
                                             StoredCase { "inf", std::numeric_limits<double>::infinity(), 0 }));

// A child without the property gets "o" = 2 at binding, without an undo step, and shows "D".
TEST (DelayCharButton, MissingPropertyTakesTheDefault)
{
    Bound b;
    EXPECT_EQ ((int) b.unit["o"], 2);
    EXPECT_EQ (b.lit(), 2);
    EXPECT_EQ (b.steps(), 0);
}

// The buttons are 16 wide with gaps of 1, each cut to what is left: at 50 all three whole, at
// 40 "D" keeps 6 pixels.
TEST (DelayCharButton, ButtonWidths)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int width;
        R n, t, d;
    };
    for (const auto& c : { Case { 50, R (0, 0, 16, 16), R (17, 0, 16, 16), R (34, 0, 16, 16) },
                           Case { 40, R (0, 0, 16, 16), R (17, 0, 16, 16), R (34, 0, 6, 16) },
                           Case { 20, R (0, 0, 16, 16), R (17, 0, 3, 16), R (20, 0, 0, 16) },
                           Case { 0, R (0, 0, 0, 16), R (0, 0, 0, 16), R (0, 0, 0, 16) } })
    {
        Bound b (0);
        b.selector.setBounds (0, 0, c.width, 16);
        EXPECT_EQ (b.selector.buttons[0].getBounds(), c.n) << c.width;
        EXPECT_EQ (b.selector.buttons[1].getBounds(), c.t) << c.width;
        EXPECT_EQ (b.selector.buttons[2].getBounds(), c.d) << c.width;
    }
}

// The lit button's plate is the on colour, the others are transparent (the panel's slot shows).
TEST (DelayCharButton, PaintsTheLitPlate)
{
    Bound b (1);
    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = PanelFixture::paint (b.selector, scale);
        const int y = (int) (8 * scale);
        EXPECT_EQ (image.getPixelAt ((int) (18.5f * scale), y), b.selector.colorTheme->colours[13]) << scale;
        EXPECT_EQ (image.getPixelAt ((int) (1.5f * scale), y).getAlpha(), 0) << scale;
        EXPECT_EQ (image.getPixelAt ((int) (35.5f * scale), y).getAlpha(), 0) << scale;
    }
}
