#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/PeerMouse.h"
#include "gui/window/MenuTestSupport.h"

// Gestures through the editor's window on a (virtual) display, as the user makes them: the
// panel menu and a panel dragged by its title bar.
using qxtest::PanelFixture;

namespace
{
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);

/** An editor on the display with three units in lane 0. */
struct OnScreen
{
    OnScreen() : f (true)
    {
        f.add (10);
        f.add (15);
        f.add (24);
        auto& editor = *f.editor();
        editor.addToDesktop (0);
        editor.setVisible (true);
        PanelFixture::settle (50);
        f.um().beginNewTransaction();
    }

    ~OnScreen()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        qxtest::pumpUntil ([this] { return f.editor()->getNumCurrentDrags() == 0; }, 1000);
        f.editor()->removeFromDesktop();
    }

    /** A point on a unit's title bar, above the bottom square. */
    juce::Point<float> onBar (qxtest::PeerMouse& mouse, int unitId)
    {
        auto& bar = f.panel (unitId)->titleBar;
        return mouse.top.getLocalPoint (&bar, juce::Point<float> (12.0f, 60.0f));
    }

    juce::Component* openMenuOn (qxtest::PeerMouse& mouse, int unitId)
    {
        const auto at = onBar (mouse, unitId);
        mouse.at (at);
        mouse.at (at, rightButton);
        mouse.at (at);
        qxtest::pumpUntil ([this] { return qxtest::findMenuWindow (f.editor()) != nullptr; });
        return qxtest::findMenuWindow (f.editor());
    }

    PanelFixture f;
};

bool displayAvailable() { return qxtest::displayAvailable(); }
} // namespace

// A right-click on a title bar opens the menu inside the editor, at least a tenth of its width
// wide; "Delete This Device" deletes the unit from the menu's own callback.
TEST (RackGestures, MenuDeletesTheUnit)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    OnScreen s;
    qxtest::PeerMouse mouse (*s.f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    const int steps = s.f.undoSteps();
    auto* window = s.openMenuOn (mouse, 15100);
    ASSERT_NE (window, nullptr);
    EXPECT_GE (window->getWidth(), s.f.editor()->getWidth() / 10);
    juce::Component::SafePointer<FX_UnitPanelBase> panel (s.f.panel (15100));
    qxtest::chooseWithKeys (*window, 3);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return panel == nullptr; }));
    EXPECT_EQ (s.f.panelIds(), (std::vector<int> { 10100, 24100 }));
    s.f.waitForSave();
    EXPECT_EQ (s.f.order(), "FX:10100 24100");
    EXPECT_EQ (s.f.undoSteps(), steps + 1);
}

// "Duplicate" from the menu puts the copy right after its source.
TEST (RackGestures, MenuDuplicates)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    OnScreen s;
    qxtest::PeerMouse mouse (*s.f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto* window = s.openMenuOn (mouse, 10100);
    ASSERT_NE (window, nullptr);
    qxtest::chooseWithKeys (*window, 2);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return s.f.panelIds().size() == 4; }));
    EXPECT_EQ (s.f.panelIds(), (std::vector<int> { 10100, 10101, 15100, 24100 }));
    s.f.waitForSave();
    EXPECT_EQ (s.f.order(), "FX:10100 10101 15100 24100");
}

// Dragging a title bar onto another unit of the lane swaps the two in one undo step; a press
// on the bar's bottom square drags nothing.
TEST (RackGestures, TitleBarDragSwapsUnits)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    OnScreen s;
    qxtest::PeerMouse mouse (*s.f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto& editor = *s.f.editor();
    const int steps = s.f.undoSteps();

    // From the bottom square: no drag.
    auto& bar = s.f.panel (10100)->titleBar;
    const auto square = mouse.top.getLocalPoint (&bar, juce::Point<float> (12.0f, (float) bar.getHeight() - 8.0f));
    mouse.at (square);
    mouse.at (square, leftButton);
    mouse.glide (square, square + juce::Point<float> (40.0f, 0.0f), leftButton, 6);
    EXPECT_EQ (editor.getNumCurrentDrags(), 0);
    mouse.at (square + juce::Point<float> (40.0f, 0.0f));

    const auto start = s.onBar (mouse, 10100);
    const auto target = mouse.centreOf (*s.f.panel (24100));
    mouse.at (start);
    mouse.at (start, leftButton);
    mouse.glide (start, start + juce::Point<float> (6.0f, 0.0f), leftButton, 3);
    ASSERT_EQ (editor.getNumCurrentDrags(), 1);
    mouse.glide (start + juce::Point<float> (6.0f, 0.0f), target, leftButton, 12);
    EXPECT_TRUE (s.f.panel (24100)->dragHover);
    EXPECT_TRUE (s.f.panel (24100)->panelBg.dropMark.isVisible());
    mouse.at (target);
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return editor.getNumCurrentDrags() == 0; }));
    EXPECT_EQ (s.f.panelIds(), (std::vector<int> { 24100, 15100, 10100 }));
    EXPECT_EQ (s.f.order(), "FX:24100 15100 10100");
    EXPECT_EQ (s.f.undoSteps(), steps + 1);
    EXPECT_FALSE (s.f.panel (24100)->panelBg.dropMark.isVisible());
}
