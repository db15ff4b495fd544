#include <gtest/gtest.h>

#include <limits>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_RndPanel.h"

namespace
{
using qxtest::ModRackFixture;

Mod_RndPanel& rnd (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_RndPanel&> (*p); }

/** A random panel whose display is held still (no refresh timer), 116 x 40 as in the rack. */
struct RndDisplay
{
    RndDisplay()
    {
        panel = &rnd (f.restore (13100));
        display().handleDispTimer(); // not showing: the refresh stops
    }
    SahDispPanel& display() { return panel->display; }
    void publish (float phase, float level)
    {
        f.data().srcDispVals.set (13100 * 100 + 50, phase);
        f.data().srcDispVals.set (13100 * 100 + 51, level);
    }

    ModRackFixture f;
    qx::modkit::ScopedShowing hidden { false };
    Mod_RndPanel* panel = nullptr;
};
} // namespace

// "RND" from the add menu: a new unit with its defaults, its handle naming the source.
TEST (RndPanel, NewUnitFromTheAddMenu)
{
    ModRackFixture f;
    auto* added = f.add (13);
    ASSERT_NE (added, nullptr);
    auto& p = rnd (added);
    f.settle();
    EXPECT_EQ (f.order(), "MOD:13100");
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA13100");
    EXPECT_EQ (p.getPnlW(), 148);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (p.rateKnob.knob.getValue()), "0.31 Hz");
    EXPECT_EQ (p.smoothKnob.knob.getTextFromValue (p.smoothKnob.knob.getValue()), "0");
    EXPECT_EQ (p.levelKnob.knob.getTextFromValue (p.levelKnob.knob.getValue()), "100");
    for (auto* b : { &p.syncBtn, &p.biBtn, &p.linBtn })
        EXPECT_FALSE (b->getToggleState());
    EXPECT_FALSE (p.centreLine.isVisible());
    EXPECT_EQ (p.levelKnob.dispKey, 1310002);

    p.syncBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) f.unit (13100)["b"], 1);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (0.0), "64");
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (0.3), "3");
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (1.0), "1/64");
}

// Bi shows the centre line across the middle of the display; undo hides it again. initialize()
// puts everything back, with undo.
TEST (RndPanel, CentreLineAndInitialize)
{
    ModRackFixture f;
    auto& p = rnd (f.restore (13100, { { "e0", 0.9 }, { "g1", 20003 }, { "g2", 0.5 }, { "d", 1 } }));
    p.biBtn.setToggleState (true, juce::sendNotificationSync);
    p.biBtn.onClick();
    EXPECT_TRUE (p.centreLine.isVisible());
    EXPECT_EQ (p.centreLine.getPath().getBounds(), juce::Rectangle<float> (28.0f, 24.0f, 116.0f, 1.0f));
    f.undo();
    EXPECT_FALSE (p.centreLine.isVisible());
    EXPECT_EQ ((int) f.unit (13100)["c"], 0);

    std::array<int, 8> used {};
    p.checkMacroAssignState (used);
    EXPECT_EQ (used[3], 1);

    f.um().beginNewTransaction();
    p.initialize();
    f.settle();
    auto unit = f.unit (13100);
    EXPECT_FLOAT_EQ ((float) (double) unit["e0"], 0.3f);
    EXPECT_EQ ((int) unit["g1"], 0);
    EXPECT_EQ ((int) unit["d"], 0);
    f.undo();
    EXPECT_DOUBLE_EQ ((double) f.unit (13100)["e0"], 0.9);
}

// A restored unit gets what its engine plays, without undo; odd values stay.
TEST (RndPanel, RestoredUnitKeepsItsSound)
{
    ModRackFixture f;
    f.restore (13100, { { "e0", std::numeric_limits<double>::quiet_NaN() }, { "g", 0.4 } });
    auto unit = f.unit (13100);
    EXPECT_EQ ((int) unit["a"], 1);
    EXPECT_DOUBLE_EQ ((double) unit["g0"], 0.4);
    EXPECT_DOUBLE_EQ ((double) unit["f0"], 0.0);
    EXPECT_TRUE (std::isnan ((double) unit["e0"]));
    EXPECT_EQ (f.undoSteps(), 0);
}

// Power off disables every control, the handle and the display; the settings stay.
TEST (RndPanel, Power)
{
    ModRackFixture f;
    auto& p = rnd (f.restore (13100));
    const auto before = f.unit (13100).createCopy();
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.titleBar.srcHandle, &p.syncBtn, &p.biBtn, &p.linBtn,
                                                                         &p.rateKnob, &p.smoothKnob, &p.levelKnob })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_FALSE (p.display.traceDrawable.isVisible());
    auto after = f.unit (13100).createCopy();
    after.removeProperty ("a", nullptr);
    auto expected = before.createCopy();
    expected.removeProperty ("a", nullptr);
    EXPECT_TRUE (after.isEquivalentTo (expected));
    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.levelKnob.isEnabled());
    EXPECT_TRUE (p.display.isEnabled());
}

// In the rack's 180-px row: display, switches and knobs; a tiny panel clamps at 0 and gives the
// switches no height once the band above the knobs is below 6.
TEST (RndPanel, Layout)
{
    ModRackFixture f;
    auto& p = rnd (f.restore (13100));
    ASSERT_EQ (p.getBounds().getHeight(), 180);
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (28, 4, 116, 40));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (28, 45, 38, 20));
    EXPECT_EQ (p.biBtn.getBounds(), juce::Rectangle<int> (67, 45, 38, 20));
    EXPECT_EQ (p.linBtn.getBounds(), juce::Rectangle<int> (106, 45, 38, 20));
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 70, 56, 52));
    EXPECT_EQ (p.smoothKnob.getBounds(), juce::Rectangle<int> (88, 70, 56, 52));
    EXPECT_EQ (p.levelKnob.getBounds(), juce::Rectangle<int> (88, 124, 56, 52));

    // The backdrop is drawn behind the display, in theme colour 7.
    auto image = qxtest::PanelFixture::paint (p, 1.0f);
    EXPECT_EQ (image.getPixelAt (30, 30).getARGB(), p.colorTheme->colours[7].getARGB());

    // Content height 160: r = 160 - 8 - 41 - 52 - 2 - 52 = 5.
    p.setSize (148, 160);
    EXPECT_EQ (p.syncBtn.getHeight(), 0);
    EXPECT_EQ (p.linBtn.getHeight(), 0);
    EXPECT_GT (p.rateKnob.getHeight(), 0);
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (30, 10), juce::Point<int> (60, 60) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}

// The display draws nothing until the clock's phase moves; then one point per refresh, 127 to a
// sweep; while the phase stands still the level is not read again and the trace runs flat.
TEST (RndDisplay, SweepsOnlyOnceTheClockRuns)
{
    RndDisplay d;
    auto& disp = d.display();
    const auto area = disp.sweep.area;
    ASSERT_TRUE (area.getX() == 2.32f && std::abs (area.getY() - 4.8f) < 1e-5f && std::abs (area.getWidth() - 111.36f) < 1e-4f
                 && std::abs (area.getHeight() - 30.4f) < 1e-5f)
        << area.toString();
    for (int i = 0; i < 5; ++i)
        disp.updatePath();
    EXPECT_FALSE (disp.hasData);
    EXPECT_TRUE (disp.traceDrawable.getPath().isEmpty());
    EXPECT_FALSE (d.f.data().srcDispVals.contains (13100 * 100 + 50)) << "reading adds no key";

    d.publish (0.25f, 0.75f);
    disp.updatePath();
    EXPECT_TRUE (disp.hasData);
    EXPECT_EQ (disp.sweep.pointsInSweep, 1) << "a new sweep at the left edge";
    EXPECT_NEAR (disp.sweep.trace.getBounds().getY(), area.getY() + 0.25f * area.getHeight(), 1e-4f);

    // Frozen phase, new level: still drawn at the old level.
    d.publish (0.25f, 0.0f);
    int most = 0;
    for (int i = 0; i < 200; ++i) // with the first point: a sweep of 127, then 74 of the next
    {
        disp.updatePath();
        most = juce::jmax (most, disp.sweep.pointsInSweep);
    }
    EXPECT_EQ (most, 127);
    EXPECT_EQ (disp.sweep.pointsInSweep, 74);
    EXPECT_FLOAT_EQ (disp.sweep.trace.getBounds().getHeight(), 0.0f);
    EXPECT_FALSE (disp.traceDrawable.getPath().isEmpty());

    // A level that is no number adds no point.
    d.publish (0.5f, std::numeric_limits<float>::quiet_NaN());
    const int before = disp.sweep.pointsInSweep;
    disp.updatePath();
    EXPECT_EQ (disp.sweep.pointsInSweep, before);
}

// Level 0 runs along the bottom edge; a resize or becoming visible starts a new sweep; hidden or
// disabled, the refresh stops and the trace is hidden.
TEST (RndDisplay, EdgesRestartAndActivity)
{
    RndDisplay d;
    auto& disp = d.display();
    d.publish (0.1f, 0.0f);
    disp.updatePath();
    disp.updatePath();
    EXPECT_FLOAT_EQ (disp.sweep.trace.getBounds().getBottom(), disp.sweep.area.getBottom());
    disp.setSize (100, 40);
    disp.updatePath();
    EXPECT_EQ (disp.sweep.pointsInSweep, 1);

    EXPECT_FALSE (disp.isTimerRunning (SahDispPanel::refreshTimerId));
    {
        qx::modkit::ScopedShowing shown (true);
        disp.sweep.x = 0.5f;
        disp.handleDispTimer();
        EXPECT_TRUE (disp.isTimerRunning (SahDispPanel::refreshTimerId));
        EXPECT_TRUE (disp.traceDrawable.isVisible());
        EXPECT_FLOAT_EQ (disp.sweep.x, 1.1f) << "the next point starts a new sweep";
        d.panel->titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (disp.isTimerRunning (SahDispPanel::refreshTimerId));
        EXPECT_FALSE (disp.traceDrawable.isVisible());
    }
}
