#include <gtest/gtest.h>

#include <limits>

#include "ModRackFixture.h"
#include "gui/lookandfeel/QxLafProps.h"
#include "gui/modulation/Mod_EnvfPanel.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
using qxtest::ModRackFixture;

Mod_EnvfPanel& envf (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_EnvfPanel&> (*p); }

/** Which of the selector's buttons are on, as "0100". */
juce::String buttonsOn (const EnvFiltButton& sel)
{
    juce::String s;
    for (const auto& b : sel.buttons)
        s << (b.getToggleState() ? "1" : "0");
    return s;
}

bool disabledEverywhere (Mod_EnvfPanel& p)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.titleBar.srcHandle, &p.filterSel, &p.scBtn, &p.dynBtn,
                                                                         &p.inGainKnob, &p.freqKnob, &p.threshKnob, &p.riseKnob, &p.fallKnob })
        if (c->isEnabled())
            return false;
    return true;
}
} // namespace

// A new unit (restored from a state with no settings): the texts of its defaults, no filter,
// "SC" and "DYN" off, "Freq" and "Thresh" disabled; its handle names the source.
TEST (EnvfPanel, Defaults)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100));
    // The panel sets its controls' enablement in a delayed call after it is built: wait for every
    // delayed call (a loaded machine may run them late).
    ASSERT_TRUE (qxtest::pumpUntil ([] { return qx::delayed::numPending() == 0; }, 20000));
    auto text = [] (MKnobPanel& k) { return k.knob.getTextFromValue (k.knob.getValue()); };
    EXPECT_EQ (text (p.inGainKnob), "0.0dB");
    EXPECT_EQ (text (p.freqKnob), "664.1 Hz");
    EXPECT_EQ (text (p.threshKnob), "-7.64 dB");
    EXPECT_EQ (text (p.riseKnob), "0");
    EXPECT_EQ (text (p.fallKnob), "30");
    EXPECT_EQ (buttonsOn (p.filterSel), "1000");
    EXPECT_FALSE (p.scBtn.getToggleState());
    EXPECT_FALSE (p.dynBtn.getToggleState());
    EXPECT_FALSE (p.freqKnob.isEnabled());
    EXPECT_FALSE (p.threshKnob.isEnabled());
    EXPECT_TRUE (p.riseKnob.isEnabled());
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA14100");
    EXPECT_EQ (p.getPnlW(), 200);
    EXPECT_EQ (p.fallKnob.dispKey, 1410003);
    EXPECT_EQ (p.threshKnob.dispKey, 1410004);
    EXPECT_EQ (qx::props::getInt (p.inGainKnob.knob, qx::props::cent, 0), 1);
    EXPECT_EQ (f.undoSteps(), 0);
}

// DYN renames Rise and Fall, swaps their tooltips and enables Thresh; "e" and "f" keep their
// values; switching it off restores everything.
TEST (EnvfPanel, DynamicMode)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100, { { "e0", 0.42 }, { "f0", 0.7 } }));
    EXPECT_EQ (p.riseKnob.knob.getName(), "Rise");
    EXPECT_EQ (p.riseKnob.knob.getTooltip(), "Adjusts the rise time.");
    p.dynBtn.setToggleState (true, juce::sendNotificationSync);
    p.dynBtn.onClick();
    EXPECT_EQ ((int) f.unit (14100)["g"], 1);
    EXPECT_EQ (p.riseKnob.knob.getName(), "Atk/Rel");
    EXPECT_EQ (p.riseKnob.knob.getTooltip(), "Adjusts the attack/release time of the envelope.");
    EXPECT_EQ (p.fallKnob.knob.getName(), "Hold");
    EXPECT_EQ (p.fallKnob.knob.getTooltip(), "Adjusts the hold time to the envelope.");
    EXPECT_TRUE (p.threshKnob.isEnabled());
    EXPECT_DOUBLE_EQ ((double) f.unit (14100)["e0"], 0.42);
    EXPECT_DOUBLE_EQ ((double) f.unit (14100)["f0"], 0.7);

    p.dynBtn.setToggleState (false, juce::sendNotificationSync);
    p.dynBtn.onClick();
    EXPECT_EQ (p.fallKnob.knob.getName(), "Fall");
    EXPECT_EQ (p.fallKnob.knob.getTooltip(), "Adjusts the fall time.");
    EXPECT_FALSE (p.threshKnob.isEnabled());

    // A state with dynamic mode on shows the names at once.
    auto& q = envf (f.restore (14101, { { "g", 1 } }));
    EXPECT_EQ (q.riseKnob.knob.getName(), "Atk/Rel");
    EXPECT_TRUE (q.threshKnob.isEnabled());
}

// Freq is enabled iff the power is on and a filter is chosen; power off disables everything,
// whatever the filter and the mode.
TEST (EnvfPanel, Enablement)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100, { { "g", 1 } }));
    for (int type : { 1, 2, 3, 0, 2 })
    {
        qxtest::PanelFixture::click (p.filterSel.buttons[(size_t) type]);
        EXPECT_EQ (p.freqKnob.isEnabled(), type != 0) << type;
        EXPECT_EQ ((int) f.unit (14100)["i"], type);
    }
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (disabledEverywhere (p));
    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.freqKnob.isEnabled());
    EXPECT_TRUE (p.threshKnob.isEnabled());

    // A change of "a" from outside (a redo) is applied by undoRedoTrigged.
    f.um().beginNewTransaction();
    f.unit (14100).setProperty ("a", 0, &f.um());
    f.refresh();
    EXPECT_TRUE (disabledEverywhere (p));
    f.undo();
    EXPECT_TRUE (p.freqKnob.isEnabled());
    EXPECT_TRUE (p.fallKnob.isEnabled());
}

// The selector: four buttons 9 high at y 1, 11, 21, 31 in 41 px; clicking the button that is on
// writes nothing; an undo of "i" from 2 to 0 switches the buttons at the next turn of the loop.
TEST (EnvfPanel, FilterSelector)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100));
    auto& sel = p.filterSel;
    sel.setSize (55, 41);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (sel.buttons[(size_t) n].getBounds(), juce::Rectangle<int> (5, 1 + 10 * n, 45, 9));
    EXPECT_EQ (sel.buttons[0].getButtonText(), "--");
    EXPECT_EQ (sel.buttons[3].getButtonText(), "HP");

    f.um().beginNewTransaction();
    qxtest::PanelFixture::click (sel.buttons[2]);
    f.settle();
    EXPECT_EQ ((int) f.unit (14100)["i"], 2);
    EXPECT_EQ (buttonsOn (sel), "0010");
    const int steps = f.undoSteps();
    f.um().beginNewTransaction();
    qxtest::PanelFixture::click (sel.buttons[2]);
    f.settle();
    EXPECT_EQ (f.undoSteps(), steps) << "the button that is on writes nothing";
    EXPECT_EQ (buttonsOn (sel), "0010");

    f.um().undo();
    EXPECT_EQ ((int) f.unit (14100)["i"], 0);
    EXPECT_EQ (buttonsOn (sel), "0010") << "not yet";
    f.settle();
    EXPECT_EQ (buttonsOn (sel), "1000");
    EXPECT_EQ (sel.currentType, 0);
}

// Stored filter types outside 0..3 or no number show clamped, and nothing is written back.
TEST (EnvfPanel, OddFilterTypes)
{
    struct Case
    {
        juce::var stored;
        const char* shown;
    };
    for (const auto& c : { Case { 7, "0001" }, Case { -1, "1000" }, Case { std::numeric_limits<double>::quiet_NaN(), "1000" },
                           Case { 2.9, "0010" }, Case { "junk", "1000" } })
    {
        ModRackFixture f;
        auto& p = envf (f.restore (14100, { { "i", c.stored } }));
        f.settle();
        EXPECT_EQ (buttonsOn (p.filterSel), c.shown) << c.stored.toString();
        EXPECT_EQ (f.unit (14100)["i"].toString(), c.stored.toString());
        EXPECT_EQ (f.undoSteps(), 0);
    }
}

// In the rack's 180-px row (0.333333 x 168 truncates to 55).
TEST (EnvfPanel, Layout)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100));
    ASSERT_EQ (p.getBounds().getWidth(), 200);
    ASSERT_EQ (p.getBounds().getHeight(), 180);
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (28, 4, 168, 40));
    EXPECT_EQ (p.filterSel.getBounds(), juce::Rectangle<int> (28, 70, 55, 52));
    EXPECT_EQ (p.freqKnob.getBounds(), juce::Rectangle<int> (85, 70, 53, 52));
    EXPECT_EQ (p.inGainKnob.getBounds(), juce::Rectangle<int> (140, 70, 56, 52));
    EXPECT_EQ (p.threshKnob.getBounds(), juce::Rectangle<int> (28, 124, 53, 52));
    EXPECT_EQ (p.riseKnob.getBounds(), juce::Rectangle<int> (83, 124, 53, 52));
    EXPECT_EQ (p.fallKnob.getBounds(), juce::Rectangle<int> (140, 124, 56, 52));
    EXPECT_EQ (p.scBtn.getBounds(), juce::Rectangle<int> (28, 45, 83, 20));
    EXPECT_EQ (p.dynBtn.getBounds(), juce::Rectangle<int> (112, 45, 84, 20));

    // Folding disables the display and moves nothing.
    p.foldButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.display.isEnabled());
    EXPECT_EQ (p.fallKnob.getBounds(), juce::Rectangle<int> (140, 124, 56, 52));

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (30, 10), juce::Point<int> (60, 60) })
    {
        p.foldButton.setToggleState (false, juce::sendNotificationSync);
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}

// initialize(): defaults, no filter, SC and DYN off (names back), with undo.
TEST (EnvfPanel, Initialize)
{
    ModRackFixture f;
    auto& p = envf (f.restore (14100, { { "b", 1 }, { "g", 1 }, { "i", 3 }, { "c0", 0.9 }, { "h0", 0.1 } }));
    f.um().beginNewTransaction();
    p.initialize();
    f.settle();
    auto unit = f.unit (14100);
    EXPECT_EQ ((int) unit["b"], 0);
    EXPECT_EQ ((int) unit["g"], 0);
    EXPECT_EQ ((int) unit["i"], 0);
    EXPECT_DOUBLE_EQ ((double) unit["c0"], 0.5);
    EXPECT_NEAR ((double) unit["h0"], 0.8728, 1e-6);
    EXPECT_EQ (buttonsOn (p.filterSel), "1000");
    EXPECT_EQ (p.riseKnob.knob.getName(), "Rise");
    EXPECT_FALSE (p.freqKnob.isEnabled());
    f.undo();
    EXPECT_EQ ((int) f.unit (14100)["i"], 3);
}

//==============================================================================
namespace
{
/** An envelope panel whose display is held still (no animator). */
struct EnvfDisplay
{
    EnvfDisplay()
    {
        panel = &envf (f.restore (14100));
        display().handleDispTimer();
    }
    EnvfDispPanel& display() { return panel->display; }
    void publish (float level) { f.data().srcDispVals.set (14100 * 100 + 50, level); }

    ModRackFixture f;
    qx::modkit::ScopedShowing hidden { false };
    Mod_EnvfPanel* panel = nullptr;
};
} // namespace

// 254 points a sweep; level 0 on the bottom edge, 1 on the top; a resize restarts at the left
// edge; a level that is no number adds no point, one beyond the range is drawn at the edge.
TEST (EnvfDisplay, Sweep)
{
    EnvfDisplay d;
    auto& disp = d.display();
    const auto area = disp.sweep.area;
    ASSERT_TRUE (std::abs (area.getX() - 3.36f) < 1e-5f && std::abs (area.getY() - 4.8f) < 1e-5f && std::abs (area.getWidth() - 161.28f) < 1e-4f
                 && std::abs (area.getHeight() - 30.4f) < 1e-5f)
        << area.toString();
    EXPECT_FALSE (disp.animator.isRunning());
    d.publish (0.0f);
    int most = 0;
    for (int i = 0; i < 600; ++i)
    {
        disp.updatePath();
        most = juce::jmax (most, disp.sweep.pointsInSweep);
    }
    EXPECT_EQ (most, 254);
    EXPECT_FLOAT_EQ (disp.sweep.trace.getBounds().getY(), area.getBottom());

    disp.setSize (100, 40);
    d.publish (1.5f);
    disp.updatePath();
    EXPECT_EQ (disp.sweep.pointsInSweep, 1);
    EXPECT_EQ (disp.sweep.trace.getBounds().getTopLeft(), disp.sweep.area.getTopLeft());

    d.publish (std::numeric_limits<float>::infinity());
    disp.updatePath();
    EXPECT_EQ (disp.sweep.pointsInSweep, 1);
}

// The animator runs exactly while the display is showing and enabled; hiding it keeps the sweep
// where it was.
TEST (EnvfDisplay, Activity)
{
    EnvfDisplay d;
    auto& disp = d.display();
    d.publish (0.5f);
    for (int i = 0; i < 10; ++i)
        disp.updatePath();
    {
        qx::modkit::ScopedShowing shown (true);
        disp.handleDispTimer();
        EXPECT_TRUE (disp.animator.isRunning());
        EXPECT_TRUE (disp.traceDrawable.isVisible());
        EXPECT_EQ (disp.sweep.pointsInSweep, 10);
        d.panel->titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (disp.animator.isRunning());
        EXPECT_FALSE (disp.traceDrawable.isVisible());
        d.panel->titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (disp.animator.isRunning());
        EXPECT_EQ (disp.sweep.pointsInSweep, 10) << "resumes where it was";
    }
    disp.timerCallback (EnvfDispPanel::watchdogTimerId);
    EXPECT_FALSE (disp.animator.isRunning());
}
