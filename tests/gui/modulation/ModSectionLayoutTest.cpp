#include <gtest/gtest.h>

#include <limits>

#include "ModRackFixture.h"

namespace
{
using qxtest::ModRackFixture;
} // namespace

// At its base size (1226 x 200) the section views the rack through (2, 1, 1222, 198); the slots
// are 10 wide, shrunk to 108 high; an LFO takes (20, 5, 148, 180); the content is 201 wide.
TEST (ModSectionLayout, BaseSize)
{
    ModRackFixture f;
    f.restore (10100);
    auto& s = f.mainPanel();
    EXPECT_EQ (s.viewport.getBounds(), juce::Rectangle<int> (2, 1, 1222, 198));
    EXPECT_EQ (s.viewport.getScrollBarThickness(), 8);
    EXPECT_EQ (f.rack().addSlotWidth, 10);
    ASSERT_EQ (f.rack().addComps.size(), 2u);
    EXPECT_EQ (f.rack().addComps[0]->getBounds(), juce::Rectangle<int> (5, 41, 10, 108));
    EXPECT_EQ (f.panel (10100)->getBounds(), juce::Rectangle<int> (20, 5, 148, 180));
    EXPECT_EQ (f.rack().addComps[1]->getBounds(), juce::Rectangle<int> (173, 41, 10, 108));
    EXPECT_EQ (s.computeLayout().contentWidth, 201);
    EXPECT_EQ (f.rack().getBounds(), juce::Rectangle<int> (0, 0, 1222, 198)) << "a narrow rack fills the view";
}

// A folded unit and an empty entry take 24; unfolding widens the content again.
TEST (ModSectionLayout, FoldedAndEmptyEntries)
{
    ModRackFixture f;
    f.restoreOrder ("MOD:10100 24100 10101");
    auto* p = f.panel (10100);
    p->foldButton.setToggleState (true, juce::sendNotificationSync);
    const auto l = f.mainPanel().computeLayout();
    ASSERT_EQ (l.rects.size(), 7u);
    EXPECT_EQ (l.rects[1].getWidth(), 24);
    EXPECT_EQ (l.rects[3].getWidth(), 24);
    EXPECT_EQ (l.rects[5].getWidth(), 148);
    EXPECT_EQ (p->getWidth(), 24);
    EXPECT_EQ (f.unit (10100)["z"], juce::var (1));
    p->foldButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p->getWidth(), 148);
    EXPECT_EQ (f.mainPanel().computeLayout().contentWidth, l.contentWidth + 124);
}

// At 1000 x 200 the numbers follow from the view width 996: slots 8 wide, end margin 14.
TEST (ModSectionLayout, ThousandWide)
{
    ModRackFixture f;
    f.restore (10100);
    f.mainPanel().setSize (1000, 200);
    const auto l = f.mainPanel().computeLayout();
    EXPECT_EQ (l.view, juce::Rectangle<int> (2, 1, 996, 198));
    EXPECT_EQ (l.slotWidth, 8);
    EXPECT_EQ (l.rects[0], juce::Rectangle<int> (5, 5, 8, 180));
    EXPECT_EQ (l.rects[1], juce::Rectangle<int> (18, 5, 148, 180));
    EXPECT_EQ (l.contentWidth, 18 + 148 + 5 + 8 + 14);
}

// A wide rack gets its own width and the height above the scroll bar; "Z_l" places the view
// (0.5 of a content 2000 wide shows it from 1000), held to 0..1 and to the scroll range.
struct ModScrollCase
{
    juce::var stored;
    double fraction;
};

class ModSectionScroll : public ::testing::TestWithParam<ModScrollCase>
{
};

TEST_P (ModSectionScroll, RestoresTheViewPosition)
{
    const auto& c = GetParam();
    ModRackFixture f;
    std::vector<int> ids;
    for (int i = 0; i < 14; ++i)
        ids.push_back (10100 + i);
    f.restoreOrder (qx::order::writeMod (ids));
    const int width = f.rack().getWidth();
    ASSERT_GT (width, 2000);
    EXPECT_EQ (f.rack().getHeight(), 190);

    f.tree().setProperty ("Z_l", c.stored, nullptr);
    f.mainPanel().resized();
    const int maxX = width - f.mainPanel().viewport.getMaximumVisibleWidth();
    EXPECT_EQ (f.mainPanel().viewport.getViewPositionX(), juce::jmin (maxX, (int) (c.fraction * width))) << c.stored.toString();
    EXPECT_EQ (f.undoSteps(), 0);
}

INSTANTIATE_TEST_SUITE_P (Modulation, ModSectionScroll,
                          ::testing::Values (ModScrollCase { 0.5, 0.5 }, ModScrollCase { 0.1, 0.1 }, ModScrollCase { "0.25", 0.25 },
                                             ModScrollCase { std::numeric_limits<double>::quiet_NaN(), 0.0 }, ModScrollCase { -1.0, 0.0 },
                                             ModScrollCase { 50.0, 1.0 }, ModScrollCase { "junk", 0.0 }, ModScrollCase { juce::var(), 0.0 }));

// Once a second the section stores the view position in "Z_l", without undo, when it changed.
TEST (ModSectionLayout, StoresTheViewPosition)
{
    ModRackFixture f;
    std::vector<int> ids;
    for (int i = 0; i < 14; ++i)
        ids.push_back (10100 + i);
    f.restoreOrder (qx::order::writeMod (ids));
    auto& s = f.mainPanel();
    s.viewport.setViewPosition (600, 0);
    s.timerCallback (Mod_MainPanel::storeTimerId);
    EXPECT_DOUBLE_EQ ((double) f.tree()["Z_l"], 600.0 / f.rack().getWidth());
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return s.isTimerRunning (Mod_MainPanel::storeTimerId); }, 3000))
        << "started two seconds after construction";
}

// Adding a unit beyond the right edge scrolls it into view with two slot widths of room.
TEST (ModSectionLayout, ScrollsANewUnitIntoView)
{
    ModRackFixture f;
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i)
        ids.push_back (10100 + i);
    f.restoreOrder (qx::order::writeMod (ids));
    f.mainPanel().viewport.setViewPosition (0, 0);
    auto* added = f.add (10);
    ASSERT_NE (added, nullptr);
    auto& vp = f.mainPanel().viewport;
    EXPECT_EQ (vp.getViewPositionX() + (int) vp.getHorizontalScrollBar().getCurrentRangeSize(), added->getRight() + 2 * f.rack().addSlotWidth);
}
