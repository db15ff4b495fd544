#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/effects/FX_TrePanPnl.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;

namespace
{
constexpr int unitId = 22100, base = unitId * 100;
const float notANumber = std::numeric_limits<float>::quiet_NaN();

/** A bound TrePan panel of its own (in a parent, so that it may show), with its display. */
struct Disp
{
    explicit Disp (PanelFixture& f) : md (f.data())
    {
        panel = std::make_unique<FX_TrePanPnl> (unitId, "TREPAN", unit, um, md);
        parent.setBounds (0, 0, 300, 300);
        parent.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 200, 202);
        panel->setAttaches (unit);
        for (int k = 50; k <= 55; ++k)
            md.dispVals.set (base + k, 0.0f);
    }
    ~Disp() { parent.removeAllChildren(); }

    TrePanWaveDispPanel& d() { return panel->display; }

    /** Publishes as the engine does: the five values, then the flag. */
    void publish (float wave, float offset, float start, float shape, float depth)
    {
        const float v[] = { wave, offset, start, shape, depth };
        for (int k = 0; k < 5; ++k)
            md.dispVals.set (base + 51 + k, v[k]);
        md.dispVals.set (base + 50, 1.0f);
    }

    /** One tick of timer 0 and one of timer 1, then a paint (which rebuilds). */
    void refresh()
    {
        d().timerCallback (TrePanWaveDispPanel::flagTimerId);
        d().timerCallback (TrePanWaveDispPanel::rebuildTimerId);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, d().getWidth()), juce::jmax (1, d().getHeight()), true);
        juce::Graphics g (image);
        d().paintEntireComponent (g, true);
    }

    juce::Rectangle<float> inner()
    {
        const auto& a = d().drawArea;
        return { a.getX() + 1.0f, a.getY() + 1.0f, a.getWidth() - 2.0f, a.getHeight() - 2.0f };
    }

    MasterData& md;
    juce::ValueTree unit { "F22100" };
    juce::UndoManager um;
    juce::Component parent;
    std::unique_ptr<FX_TrePanPnl> panel;
};

bool near (juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance = 0.01f)
{
    return std::abs (a.getX() - b.getX()) < tolerance && std::abs (a.getY() - b.getY()) < tolerance
           && std::abs (a.getWidth() - b.getWidth()) < tolerance && std::abs (a.getHeight() - b.getHeight()) < tolerance;
}
} // namespace

// (wave 0, offset 0, start 0, shape 0, depth 1) and the flag: after one tick of timer 0 and one
// of timer 1 the flag is lowered, both curves are drawn and coincide, and the base curve fills
// the curve box, which is the whole inner area at full depth and 1 % of it at depth 0. Unchanged
// values do not rebuild.
TEST (TrePanWaveDisp, RefreshChain)
{
    PanelFixture f;
    Disp t (f);
    ASSERT_GT (t.d().getWidth(), 0);
    t.publish (0, 0, 0, 0, 1);
    t.refresh();
    EXPECT_EQ (t.md.dispVals.get (base + 50), 0.0f);
    EXPECT_FALSE (t.d().baseCurve.isEmpty());
    EXPECT_FALSE (t.d().offsetCurve.isEmpty());
    EXPECT_EQ (t.d().baseCurve, t.d().offsetCurve);
    EXPECT_TRUE (near (t.d().baseCurve.getBounds(), t.inner()));
    EXPECT_EQ (t.d().rebuilds, 1);

    // The same values again: the flag and a repaint, but no rebuild.
    t.publish (0, 0, 0, 0, 1);
    t.refresh();
    EXPECT_EQ (t.d().rebuilds, 1);
    EXPECT_EQ (t.md.dispVals.get (base + 50), 0.0f);

    // No flag: timer 1 finds nothing pending, the curves stay marked clean.
    t.md.dispVals.set (base + 55, 0.5f);
    t.refresh();
    EXPECT_EQ (t.d().rebuilds, 1) << "no block since: nothing to follow";

    t.publish (0, 0, 0, 0, 0);
    t.refresh();
    EXPECT_EQ (t.d().rebuilds, 2);
    const auto in = t.inner();
    EXPECT_NEAR (t.d().baseCurve.getBounds().getHeight(), 0.01f * in.getHeight(), 0.01f);
    EXPECT_NEAR (t.d().baseCurve.getBounds().getCentreY(), in.getCentreY(), 0.01f);

    // An offset moves only the offset curve.
    t.publish (0, 0.25f, 0, 0, 1);
    t.refresh();
    EXPECT_NE (t.d().baseCurve, t.d().offsetCurve);
    EXPECT_TRUE (near (t.d().offsetCurve.getBounds(), t.inner()));
}

// The shaping gives y(+1) = -Hc and y(-1) = Hc for K = 0 and 0.99; in between the wave itself at
// K = 0 and a squarer one at 0.99.
TEST (TrePanWaveDisp, Shaping)
{
    struct Case
    {
        float u, K, expected;
    };
    const float H = 80.0f;
    for (const auto& c : { Case { 1.0f, 0.0f, -H }, Case { -1.0f, 0.0f, H }, Case { 1.0f, 0.99f, -H }, Case { -1.0f, 0.99f, H },
                           Case { 0.5f, 0.0f, -0.5f * H }, Case { 0.0f, 0.99f, 0.0f }, Case { 0.5f, 0.99f, -(0.5f * 1.99f) / 1.0f * H } })
        EXPECT_NEAR (TrePanWaveDispPanel::shaped (c.u, c.K, H), c.expected, 1.0e-3f) << c.u << " " << c.K;
    EXPECT_NEAR (TrePanWaveDispPanel::shaped (1.0f, 5.0f, H), -H, 1.0e-3f) << "K held to 0.99";
}

// The four wave tables over one cycle.
TEST (TrePanWaveDisp, WaveTables)
{
    PanelFixture f;
    Disp t (f);
    struct Case
    {
        int wave;
        float x, expected;
    };
    for (const auto& c : { Case { 0, 0.25f, 1.0f }, Case { 0, 0.75f, -1.0f }, Case { 0, 0.0f, 0.0f }, Case { 1, 0.0f, -1.0f },
                           Case { 1, 0.5f, 1.0f }, Case { 2, 0.0f, -0.98425f }, Case { 2, 0.5f, 1.0f - 2.0f * (0.5f + 0.99212599f - 1.0f) },
                           Case { 3, 0.5f, 1.0f - 2.0f * (0.5f + 0.99212599f) + 2.0f } })
        EXPECT_NEAR (t.d().table (c.wave).processSampleUnchecked (c.x), c.expected, 0.02f) << c.wave << " " << c.x;
}

// Published junk: a wave of 7, -1 or NaN, a shape of 5, a depth of -2, NaN offsets: the curves are
// finite and drawn, only the flag is written, and nothing reaches the unit's tree.
TEST (TrePanWaveDisp, HostileValues)
{
    PanelFixture f;
    Disp t (f);
    struct Case
    {
        float wave, offset, start, shape, depth;
        int wave_;
        float shape_, depth_;
    };
    const Case cases[] = {
        { 7, 0, 0, 0, 1, 3, 0, 1 },         { -1, 0, 0, 0, 1, 0, 0, 1 },   { notANumber, 0, 0, 0, 1, 0, 0, 1 },
        { 1, 0, 0, 5, 1, 1, 1, 1 },         { 2, 0, 0, 0, -2, 2, 0, 0 },   { 3, notANumber, notANumber, notANumber, notANumber, 3, 0, 0 },
        { 2.9f, 1.0e9f, -3.5f, 0.5f, 0.5f, 2, 0.5f, 0.5f },
    };
    const auto treeBefore = t.unit.createCopy();
    for (const auto& c : cases)
    {
        const auto s = TrePanWaveDispPanel::sanitised (c.wave, c.offset, c.start, c.shape, c.depth);
        EXPECT_EQ (s.wave, c.wave_);
        EXPECT_EQ (s.shape, c.shape_);
        EXPECT_EQ (s.depth, c.depth_);
        EXPECT_TRUE (std::isfinite (s.offset) && std::isfinite (s.start));

        t.publish (c.wave, c.offset, c.start, c.shape, c.depth);
        t.refresh();
        const auto b = t.d().baseCurve.getBounds(), o = t.d().offsetCurve.getBounds();
        for (auto r : { b, o })
        {
            EXPECT_FALSE (t.d().baseCurve.isEmpty());
            EXPECT_TRUE (std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight()));
            EXPECT_TRUE (t.inner().expanded (0.01f).contains (r)) << c.wave << " " << c.shape << " " << c.depth;
        }
        // Only the flag was written: the published values are as they were.
        EXPECT_TRUE (t.md.dispVals.get (base + 54) == c.shape || std::isnan (c.shape));
        EXPECT_EQ (t.md.dispVals.get (base + 50), 0.0f);
    }
    EXPECT_TRUE (t.unit.isEquivalentTo (treeBefore));
    EXPECT_EQ (t.um.getNumActionsInCurrentTransaction() + t.um.getUndoDescriptions().size(), 0);
}

// Timers 0 and 1 run while the display shows; hiding the panel stops timers 0 to 2, showing it
// starts 0 and 1 again; folding or switching the unit off stops them at the next watch tick.
TEST (TrePanWaveDisp, Timers)
{
    PanelFixture f;
    Disp t (f);
    auto& d = t.d();
    auto running = [&] (int id) { return d.isTimerRunning (id); };
    EXPECT_TRUE (running (TrePanWaveDispPanel::watchTimerId));
    EXPECT_TRUE (running (0) && running (1));
    EXPECT_EQ (d.getTimerInterval (0), 60);
    t.publish (0, 0, 0, 0, 1);
    d.timerCallback (0);
    EXPECT_TRUE (running (2));
    EXPECT_EQ (d.getTimerInterval (2), 50);

    t.panel->setVisible (false);
    EXPECT_FALSE (d.isVisible());
    EXPECT_FALSE (running (0) || running (1) || running (2));
    t.panel->setVisible (true);
    EXPECT_TRUE (running (0) && running (1));

    t.panel->foldButton.setToggleState (true, juce::dontSendNotification);
    d.timerCallback (TrePanWaveDispPanel::watchTimerId);
    EXPECT_FALSE (running (0) || running (1));
    t.panel->foldButton.setToggleState (false, juce::dontSendNotification);
    d.timerCallback (TrePanWaveDispPanel::watchTimerId);
    EXPECT_TRUE (running (0) && running (1));

    // Unit off: the panel disables the display; it draws nothing and stops.
    t.panel->titleBar.powerButton.setToggleState (false, juce::dontSendNotification);
    t.panel->pwrStateChanged();
    EXPECT_FALSE (d.isEnabled());
    EXPECT_FALSE (running (0) || running (1));
    t.md.dispVals.set (base + 50, 1.0f);
    d.timerCallback (0);
    EXPECT_EQ (t.md.dispVals.get (base + 50), 1.0f) << "no write while it may not show";
    juce::Image image (juce::Image::ARGB, d.getWidth(), d.getHeight(), true);
    {
        juce::Graphics g (image);
        d.paintEntireComponent (g, true);
    }
    EXPECT_FALSE (PanelFixture::isDrawn (image));
}

// Through the real processor: the display draws what the unit plays within two refreshes of a
// knob change (the depth halves the curve's height).
TEST (TrePanWaveDisp, FollowsTheUnit)
{
    PanelFixture f;
    auto* p = dynamic_cast<FX_TrePanPnl*> (f.add (22));
    ASSERT_NE (p, nullptr);
    auto& d = p->display;
    const int flag = p->unitId * 100 + 50;
    for (int i = 0; i < 200 && ! (f.data().dispVals.get (flag) > 0.0f); ++i)
    {
        f.runAudio (1);
        PanelFixture::settle (1);
    }
    ASSERT_GT (f.data().dispVals.get (flag), 0.0f) << "the unit runs";
    auto refreshed = [&] {
        f.runAudio (2);
        d.timerCallback (0);
        d.timerCallback (1);
        juce::Image image (juce::Image::ARGB, d.getWidth(), d.getHeight(), true);
        juce::Graphics g (image);
        d.paintEntireComponent (g, true);
        return d.baseCurve.getBounds().getHeight();
    };
    const float full = refreshed();
    ASSERT_GT (full, 0.0f);
    p->knobs[1]->knob.setValue (0.5, juce::sendNotificationSync);
    PanelFixture::settle (5);
    const float half = refreshed();
    EXPECT_NEAR (half, 0.5f * full, 0.01f * full);
    EXPECT_EQ (f.data().dispVals.get (p->unitId * 100 + 55), 0.5f);
}
