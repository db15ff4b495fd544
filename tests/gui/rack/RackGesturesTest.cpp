#include <cstdlib>
#include <typeinfo>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "gui/PeerMouse.h"
#include "gui/RunThisBinary.h"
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
        if (auto* editor = f.editor())
        {
            qxtest::pumpUntil ([editor] { return editor->getNumCurrentDrags() == 0; }, 1000);
            editor->removeFromDesktop();
        }
    }

    /** A point on a unit's title bar, above the bottom square. */
    juce::Point<float> onBar (qxtest::PeerMouse& mouse, int unitId)
    {
        auto& bar = f.panel (unitId)->titleBar;
        return mouse.top.getLocalPoint (&bar, juce::Point<float> (12.0f, 60.0f));
    }

    /** Drags a unit by its title bar to a point of the editor, the button still held there. */
    void dragBar (qxtest::PeerMouse& mouse, int unitId, juce::Point<float> to)
    {
        const auto start = onBar (mouse, unitId);
        const auto moved = start + juce::Point<float> (6.0f, 0.0f);
        mouse.at (start);
        mouse.at (start, leftButton);
        mouse.glide (start, moved, leftButton, 3);
        mouse.glide (moved, to, leftButton, 12);
    }

    juce::Component* openMenuOn (qxtest::PeerMouse& mouse, int unitId)
    {
        const auto at = onBar (mouse, unitId);
        mouse.at (at);
        mouse.at (at, rightButton);
        mouse.at (at);
        return qxtest::waitForMenuWindow (f.editor());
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

//==============================================================================
// What a title-bar drag leaves on the desktop when the editor goes. The drag image is a window
// of its own; a drop fades it out (or moves it back to its unit) through the desktop's animator,
// on a window of the animator's, for 120 ms; Escape moves it back and deletes the image at once.
// A host may delete the editor and unload the plug-in (shutting the framework down) at any
// moment, so nothing of the drag may outlive the editor.
namespace
{
enum class DragLeft
{
    fadeAfterADropOnAUnit,
    snapBackAfterADropOnNothing,
    snapBackAfterEscape,
    imageWithTheButtonDown
};

struct DragCase
{
    const char* name;
    DragLeft left;
};

const DragCase dragCases[] = {
    { "fade after a drop on a unit", DragLeft::fadeAfterADropOnAUnit },
    { "snap-back after a drop on nothing", DragLeft::snapBackAfterADropOnNothing },
    { "snap-back after Escape (image already gone)", DragLeft::snapBackAfterEscape },
    { "image with the button still down", DragLeft::imageWithTheButtonDown },
};

bool isOfFrameworkClass (juce::Component* c, const char* className)
{
    return c != nullptr && juce::String (typeid (*c).name()).contains (className);
}

/** The topmost desktop window of a framework class (named as the type's name shows it). */
juce::Component* desktopWindowOf (const char* className)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (isOfFrameworkClass (desktop.getComponent (i), className))
            return desktop.getComponent (i);
    return nullptr;
}

juce::ComponentAnimator& desktopAnimator() { return juce::Desktop::getInstance().getAnimator(); }

/** Leaves what the case names: the drag of unit 10100 from its title bar, dropped onto unit
    24100, onto the editor's frame (no target there), cancelled with Escape or still under way.
    Returns false when the drag did not start or the drop left no fade. */
bool leave (OnScreen& s, qxtest::PeerMouse& mouse, DragLeft left)
{
    auto& editor = *s.f.editor();
    // A press well after the last one: never a double-click on the bar (which folds the unit).
    mouse.time += 2000;
    const bool release = left == DragLeft::fadeAfterADropOnAUnit || left == DragLeft::snapBackAfterADropOnNothing;
    const auto to = left == DragLeft::snapBackAfterADropOnNothing ? juce::Point<float> (4.0f, 4.0f) : mouse.centreOf (*s.f.panel (24100));
    s.dragBar (mouse, 10100, to);
    if (editor.getNumCurrentDrags() != 1)
        return false;
    if (release)
        mouse.at (to);
    if (left == DragLeft::snapBackAfterEscape)
    {
        auto* image = desktopWindowOf ("DragImageComponent");
        if (image == nullptr || ! image->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)))
            return false;
        mouse.at (to); // the button goes up after Escape: no drop
    }
    if (left == DragLeft::imageWithTheButtonDown)
        return desktopWindowOf ("DragImageComponent") != nullptr;
    return desktopAnimator().isAnimating() && desktopWindowOf ("ProxyComponent") != nullptr;
}

/** A look that counts the pictures the window system has it draw into a window's image. */
struct PaintCounter : juce::LookAndFeel_V4
{
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& image, juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& clip) override
    {
        ++paints;
        return juce::LookAndFeel_V4::createGraphicsContext (image, origin, clip);
    }

    int paints = 0;
};

constexpr const char* exitCaseVariable = "QX_EXIT_AFTER_DRAG";

/** In a child process: leaves what the named case leaves, with the fade's window drawn on the
    display at least once (its image lives in the X server's shared memory), and deletes the
    editor; the test main then shuts the framework down at once. */
void leaveAndExit (const juce::String& caseName)
{
    const DragCase* which = nullptr;
    for (const auto& c : dragCases)
        if (caseName == c.name)
            which = &c;
    ASSERT_NE (which, nullptr) << caseName;
    ASSERT_TRUE (displayAvailable());

    static PaintCounter counter; // outlives every window, whatever the framework keeps
    OnScreen s;
    qxtest::PeerMouse mouse (*s.f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    bool drawn = false;
    // A fade that ended before its window was drawn is tried again.
    for (int attempt = 0; attempt < 20 && ! drawn; ++attempt)
    {
        ASSERT_TRUE (qxtest::pumpUntil ([&] { return s.f.editor()->getNumCurrentDrags() == 0 && ! desktopAnimator().isAnimating(); }));
        ASSERT_TRUE (leave (s, mouse, which->left)) << caseName;
        auto* window = which->left == DragLeft::imageWithTheButtonDown ? desktopWindowOf ("DragImageComponent")
                                                                       : desktopWindowOf ("ProxyComponent");
        ASSERT_NE (window, nullptr);
        counter.paints = 0;
        window->setLookAndFeel (&counter);
        window->repaint();
        juce::Component::SafePointer<juce::Component> watched (window);
        qxtest::pumpUntil ([&] { return counter.paints > 0 || watched == nullptr || ! watched->isVisible(); }, 10000);
        drawn = counter.paints > 0 && watched != nullptr
                && (which->left == DragLeft::imageWithTheButtonDown || desktopAnimator().isAnimating());
    }
    ASSERT_TRUE (drawn) << caseName;
    s.f.closeEditor();
}
} // namespace

// Whatever a drag has left (a fade or snap-back of its image, with the image still there or
// already gone, or the image of a drag still under way), deleting the editor takes every window
// of it off the desktop and ends every animation of it. Until then the fade runs.
TEST (RackGestures, ClosingTheEditorAfterADragLeavesNothingOnTheDesktop)
{
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    for (const auto& c : dragCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_FALSE (desktopAnimator().isAnimating());
        const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
        {
            OnScreen s;
            {
                qxtest::PeerMouse mouse (*s.f.editor());
                ASSERT_NE (mouse.peer, nullptr);
                ASSERT_TRUE (leave (s, mouse, c.left));
                if (c.left != DragLeft::imageWithTheButtonDown)
                {
                    // The animator's copy shows; the image, while it is still there (until its
                    // timer), hides: in place for a fade, heading for its unit for a snap-back.
                    EXPECT_TRUE (desktopWindowOf ("ProxyComponent")->isVisible());
                    if (auto* image = desktopWindowOf ("DragImageComponent"))
                    {
                        EXPECT_FALSE (image->isVisible());
                        EXPECT_EQ (desktopAnimator().getComponentDestination (image) == image->getBounds(),
                                   c.left == DragLeft::fadeAfterADropOnAUnit);
                    }
                    else
                    {
                        EXPECT_EQ (c.left, DragLeft::snapBackAfterEscape);
                    }
                }
            }
            s.f.closeEditor();
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
            EXPECT_FALSE (desktopAnimator().isAnimating());

            // The button goes up after the editor has gone (through a window of the test's own).
            juce::Component other;
            other.setBounds (0, 0, 40, 40);
            other.addToDesktop (0);
            {
                qxtest::PeerMouse release (other);
                release.at ({ 20.0f, 20.0f });
            }
            qxtest::PanelFixture::settle();
            EXPECT_FALSE (desktopAnimator().isAnimating());
        }
        // Whatever a failed case left ends before the next one starts.
        qxtest::pumpUntil ([] { return ! desktopAnimator().isAnimating(); });
        qxtest::pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == windowsBefore; });
    }
}

// The same at a process's end: in a child process of its own (this test again, with the case in
// its environment), the editor is deleted right after the drag, once the fade's window has been
// drawn on the display, and the test main shuts the framework down at once, as a host that
// unloads the plug-in does. Every run must end with exit status 0.
TEST (RackGestures, ExitRightAfterADragIsClean)
{
    if (const char* caseName = std::getenv (exitCaseVariable))
    {
        leaveAndExit (caseName);
        return;
    }
    if (! displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    constexpr int runsPerCase = 8;
    for (const auto& c : dragCases)
    {
        int failed = 0;
        juce::String firstFailure;
        for (int run = 0; run < runsPerCase; ++run)
        {
            const auto end = qxtest::runThisBinary ("RackGestures.ExitRightAfterADragIsClean", exitCaseVariable, c.name);
            // The child ran the case (a run of no test would end cleanly too).
            if (! end.clean() || ! end.output.contains ("[       OK ] RackGestures.ExitRightAfterADragIsClean"))
            {
                if (failed++ == 0)
                    firstFailure = end.describe();
            }
        }
        EXPECT_EQ (failed, 0) << c.name << ": " << failed << " of " << runsPerCase << " runs failed; the first:\n" << firstFailure;
    }
}
