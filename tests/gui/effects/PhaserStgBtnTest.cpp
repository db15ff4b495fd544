#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "gui/effects/PhaserStgBtn.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

namespace
{
/** A selector bound to "i" of a unit child of its own, with an undo manager. */
struct Bound
{
    explicit Bound (juce::var stored = juce::var())
    {
        if (! stored.isVoid())
            unit.setProperty ("i", stored, nullptr);
        selector.setBounds (0, 0, 200, 46);
        selector.setAttachment (unit, um, "i");
        um.clearUndoHistory();
        um.beginNewTransaction();
    }

    int steps() { return um.getUndoDescriptions().size(); }
    int lit()
    {
        int on = -1;
        for (int i = 0; i < PhaserStgBtn::numStages; ++i)
            if (selector.buttons[(size_t) i].getToggleState())
                on = on < 0 ? i : 99; // two lit
        return on;
    }

    juce::ValueTree unit { "F20100" };
    juce::UndoManager um;
    PhaserStgBtn selector;
};
} // namespace

// The five buttons: texts 4 to 12, radio group, indexes; at 200 wide each is 39 wide at
// x = 1 + 39 i; at 2 or less all have no width.
TEST (PhaserStgBtn, SetUpAndLayout)
{
    Bound b (0);
    const char* texts[] = { "4", "6", "8", "10", "12" };
    for (int i = 0; i < 5; ++i)
    {
        auto& button = b.selector.buttons[(size_t) i];
        EXPECT_EQ (button.getButtonText(), texts[i]);
        EXPECT_EQ (button.getRadioGroupId(), 1000);
        EXPECT_EQ ((int) button.getProperties()["index"], i);
        EXPECT_EQ (&button.getLookAndFeel(), &b.selector.stgLaf.getObject());
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (1 + 39 * i, 1, 39, 44)) << i;
        EXPECT_EQ (PhaserStgBtn::buttonBounds (i, 2, 10).getWidth(), 0);
    }
    EXPECT_EQ (b.selector.indexSlider.getName(), "ClockType");
    EXPECT_EQ (b.selector.indexSlider.getParentComponent(), nullptr) << "never shown";
    EXPECT_EQ (b.lit(), 0);
}

// A click on "10" writes 3 in one undo step; a second click writes nothing. Undo relights "4"
// through the relight timer (90 ms), without a write.
TEST (PhaserStgBtn, ClickUndoRelight)
{
    Bound b (0);
    PanelFixture::click (b.selector.buttons[3]);
    EXPECT_EQ ((int) b.unit["i"], 3);
    EXPECT_EQ (b.steps(), 1);
    EXPECT_EQ (b.lit(), 3);
    b.um.beginNewTransaction();
    PanelFixture::click (b.selector.buttons[3]);
    EXPECT_EQ (b.steps(), 1);
    EXPECT_EQ (b.lit(), 3);

    b.um.undo();
    EXPECT_EQ ((int) b.unit["i"], 0);
    EXPECT_EQ (b.lit(), 3) << "not at once";
    // The change message starts the relight timer; the buttons stay as they were until it runs.
    // (The framework's timers may run early or late on a loaded machine: only the order counts.)
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return b.selector.isTimerRunning (PhaserStgBtn::relightTimerId) || b.lit() != 3; }, 10000));
    if (b.selector.isTimerRunning (PhaserStgBtn::relightTimerId))
    {
        EXPECT_EQ (b.lit(), 3) << "not before the timer";
        // The value's message or the hidden index slider's, whichever came first, started it.
        const int interval = b.selector.getTimerInterval (PhaserStgBtn::relightTimerId);
        EXPECT_TRUE (interval == PhaserStgBtn::valueRelightMs || interval == PhaserStgBtn::sliderRelightMs) << interval;
    }
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return b.lit() == 0; }, 10000));
    EXPECT_FALSE (b.selector.isTimerRunning (PhaserStgBtn::relightTimerId));
    EXPECT_EQ (b.selector.getCurrentIndex(), 0);
    EXPECT_TRUE (b.um.canRedo()) << "relighting wrote nothing";
    EXPECT_EQ ((int) b.unit["i"], 0);
}

// Three changes within 90 ms move the lit button once, to the last value.
TEST (PhaserStgBtn, BurstMovesOnce)
{
    Bound b (0);
    const auto burstStart = juce::Time::getMillisecondCounterHiRes();
    for (int v : { 1, 2, 4 })
    {
        b.unit.setProperty ("i", v, nullptr);
        PanelFixture::settle (5);
    }
    if (juce::Time::getMillisecondCounterHiRes() - burstStart >= 80.0)
        GTEST_SKIP() << "the machine took longer than the relight delay to make the burst";
    std::vector<int> seen { b.lit() };
    for (int i = 0; i < 100 && b.lit() != 4; ++i)
    {
        PanelFixture::settle (5);
        if (b.lit() != seen.back())
            seen.push_back (b.lit());
    }
    EXPECT_EQ (seen, (std::vector<int> { 0, 4 }));
    EXPECT_EQ ((int) b.unit["i"], 4);
    EXPECT_EQ (b.steps(), 0);
}

// Stored junk lights what the unit plays (truncated, held to 0..4), with no write.
TEST (PhaserStgBtn, HostileValues)
{
    struct Case
    {
        juce::var stored;
        int lit;
    };
    for (const auto& c : { Case { 5, 4 }, Case { -1, 0 }, Case { 2.5, 2 }, Case { "abc", 0 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 0 }, Case { 1e9, 4 } })
    {
        Bound b (c.stored);
        EXPECT_EQ (b.lit(), c.lit) << c.stored.toString();
        EXPECT_EQ (b.selector.getCurrentIndex(), c.lit);
        EXPECT_EQ (b.unit["i"].toString(), c.stored.toString()) << "no write";
        EXPECT_EQ (b.steps(), 0);
    }
}
