#include <gtest/gtest.h>

#include <limits>

#include "ModRackFixture.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/Mod_XyPanel.h"

namespace
{
using qxtest::ModRackFixture;
using qxtest::PanelFixture;

Mod_XyPanel& xy (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_XyPanel&> (*p); }

juce::MouseEvent at (juce::Component& c, float x, float y) { return PanelFixture::event (c, { x, y }, juce::ModifierKeys::leftButtonModifier); }
} // namespace

// "XY" from the add menu: X and Y at the centre (shown 0), handles naming both outputs, the
// title bar's own handle hidden, the knobs drawn from the centre.
TEST (XyPanel, NewUnitFromTheAddMenu)
{
    ModRackFixture f;
    auto* added = f.add (15);
    ASSERT_NE (added, nullptr);
    auto& p = xy (added);
    f.settle();
    EXPECT_EQ (f.order(), "MOD:15100");
    EXPECT_EQ (p.xHandle.description, "MA15100");
    EXPECT_EQ (p.yHandle.description, "MA16100");
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    EXPECT_EQ (p.xKnob.knob.getTextFromValue (p.xKnob.knob.getValue()), "0");
    EXPECT_EQ (p.yKnob.dispKey, 1510001);
    EXPECT_EQ (qx::props::getInt (p.yKnob.knob, qx::props::cent, 0), 1);
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 0.5);
}

// A press at the pad's top-left gives X 0 and Y 1; drags beyond the pad clamp; the whole drag is
// one undo step.
TEST (XyPanel, PadDrag)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100));
    auto& pad = p.display;
    ASSERT_EQ (pad.getBounds(), juce::Rectangle<int> (40, 4, 92, 92));
    const int before = f.undoSteps();

    pad.mouseDown (at (pad, 0.0f, 0.0f));
    f.settle();
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 0.0);
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["c0"], 1.0);
    EXPECT_EQ (p.xKnob.knob.getTextFromValue (p.xKnob.knob.getValue()), "-100");
    EXPECT_EQ (p.yKnob.knob.getTextFromValue (p.yKnob.knob.getValue()), "+100");

    pad.mouseDrag (at (pad, 46.0f, 46.0f));
    f.settle();
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 0.5);
    pad.mouseDrag (at (pad, 500.0f, 300.0f));
    pad.mouseDrag (at (pad, 400.0f, 200.0f)); // several moves in a row give one update
    pad.mouseUp (at (pad, 400.0f, 200.0f));
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 1.0);
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["c0"], 0.0);
    EXPECT_EQ (f.undoSteps(), before + 1);

    f.undo();
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 0.5);
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["c0"], 0.5);
}

// The handle sits at the knobs' values with no audio running: a ring when idle, a disc while
// hovered or held.
TEST (XyPanel, Handle)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100, { { "b0", 0.25 }, { "c0", 0.75 } }));
    auto& pad = p.display;
    pad.drawPosCircle();
    const float d = 0.16f * 92.0f;
    EXPECT_NEAR (pad.handleRect.getCentreX(), 0.25f * 92.0f, 1e-3f);
    EXPECT_NEAR (pad.handleRect.getCentreY(), 0.25f * 92.0f, 1e-3f);
    EXPECT_NEAR (pad.handleRect.getWidth(), d, 1e-3f);
    const auto centre = pad.handleRect.getCentre();
    EXPECT_FALSE (pad.handle.getPath().contains (centre)) << "a ring";
    EXPECT_TRUE (pad.handle.getPath().getBounds().expanded (0.6f).contains (pad.handleRect));

    pad.mouseMove (at (pad, centre.x, centre.y));
    EXPECT_TRUE (pad.hovered);
    EXPECT_TRUE (pad.handle.getPath().contains (centre)) << "a disc";
    pad.mouseExit (at (pad, 200.0f, 200.0f));
    EXPECT_FALSE (pad.handle.getPath().contains (centre));

    pad.mouseDown (at (pad, 10.0f, 80.0f));
    f.settle();
    const auto held = pad.handleRect.getCentre();
    EXPECT_TRUE (pad.handle.getPath().contains (held)) << "held";
    pad.mouseUp (at (pad, 10.0f, 80.0f));
    EXPECT_FALSE (pad.handle.getPath().contains (held));

    // A knob turned elsewhere moves the handle a few ms later; a corner keeps it inside the pad.
    p.xKnob.knob.setValue (1.0, juce::sendNotificationSync);
    p.yKnob.knob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_TRUE (qxtest::pumpUntil ([&pad] { return std::abs (pad.handle.getPath().getBounds().getRight() - 92.0f) <= 0.6f; }, 10000));
    EXPECT_NEAR (pad.handle.getPath().getBounds().getRight(), 92.0f, 0.6f);
    EXPECT_GE (pad.handle.getPath().getBounds().getY(), -0.6f);
}

// The output point follows +50/+51 (0..1), drawn at the edge beyond it; a pair that is no number
// changes nothing; reading adds no key.
TEST (XyPanel, OutputPoint)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100));
    auto& pad = p.display;
    const int key = 15100 * 100;
    ASSERT_FALSE (f.data().srcDispVals.contains (key + 50));
    pad.updatePath();
    EXPECT_FALSE (f.data().srcDispVals.contains (key + 50));
    f.data().srcDispVals.set (key + 50, 0.5f);
    f.data().srcDispVals.set (key + 51, 0.5f);
    pad.updatePath();
    EXPECT_NEAR (pad.outputPoint.getPath().getBounds().getCentreX(), 46.0f, 1e-3f);
    f.data().srcDispVals.set (key + 50, 7.0f);
    f.data().srcDispVals.set (key + 51, -3.0f);
    pad.updatePath();
    const auto edge = pad.outputPoint.getPath().getBounds();
    EXPECT_NEAR (edge.getRight(), 92.0f, 1e-3f);
    EXPECT_NEAR (edge.getBottom(), 92.0f, 1e-3f);
    f.data().srcDispVals.set (key + 50, std::numeric_limits<float>::quiet_NaN());
    pad.updatePath();
    EXPECT_EQ (pad.outputPoint.getPath().getBounds(), edge);
}

// Stored X or Y of 1e9 or no number show clamped or at the default and are not written back.
TEST (XyPanel, OddValues)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100, { { "b0", 1e9 }, { "c0", std::numeric_limits<double>::quiet_NaN() } }));
    f.settle();
    EXPECT_DOUBLE_EQ (p.xKnob.knob.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (p.yKnob.knob.getValue(), 0.5);
    EXPECT_EQ ((double) f.unit (15100)["b0"], 1e9);
    EXPECT_TRUE (std::isnan ((double) f.unit (15100)["c0"]));
    EXPECT_EQ (f.undoSteps(), 0);
}

// Power off: the pad ignores the mouse, knobs and handles are disabled, the letters hidden; the
// title bar's handle stays hidden.
TEST (XyPanel, Power)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100));
    EXPECT_TRUE (p.letters.isVisible());
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.xKnob, &p.yKnob, &p.xHandle, &p.yHandle })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_FALSE (p.letters.isVisible());
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    p.display.mouseDown (at (p.display, 0.0f, 0.0f));
    f.settle();
    EXPECT_DOUBLE_EQ ((double) f.unit (15100)["b0"], 0.5);
    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.yHandle.isEnabled());
    EXPECT_TRUE (p.letters.isVisible());
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
}

// In the rack's 180-px row: pad, handles, knobs, letters within their boxes.
TEST (XyPanel, Layout)
{
    ModRackFixture f;
    auto& p = xy (f.restore (15100));
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (40, 4, 92, 92));
    EXPECT_EQ (p.xHandle.getBounds(), juce::Rectangle<int> (60, 100, 23, 17));
    EXPECT_EQ (p.yHandle.getBounds(), juce::Rectangle<int> (118, 100, 23, 17));
    EXPECT_EQ (p.xKnob.getBounds(), juce::Rectangle<int> (28, 124, 56, 52));
    EXPECT_EQ (p.yKnob.getBounds(), juce::Rectangle<int> (88, 124, 56, 52));
    const auto letters = p.letters.getPath().getBounds();
    EXPECT_FALSE (letters.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (28.0f, 97.0f, 116.0f, 23.0f).contains (letters));
    const auto cross = p.crosshair.getPath().getBounds();
    EXPECT_NEAR (cross.getCentreX(), 40.0f + 46.0f, 0.5f);
    EXPECT_NEAR (cross.getCentreY(), 4.0f + 46.0f, 0.5f);
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (30, 10), juce::Point<int> (60, 60) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}
