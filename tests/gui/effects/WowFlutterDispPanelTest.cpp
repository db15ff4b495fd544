#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/effects/WowFlutterDispPanel.h"
#include "gui/rack/PanelFixture.h"

using qxtest::PanelFixture;
using Disp = WowFlutterDispPanel;

namespace
{
/** A display inside an owner whose three knob values the test sets. */
struct Owner : public juce::Component,
               public WowFlutterDispOwner
{
    explicit Owner (MasterData& data) : disp (data, 14100)
    {
        addAndMakeVisible (disp);
        setBounds (0, 0, 110, 79);
        disp.setBounds (0, 0, 110, 79);
    }
    Shape wowFlutterShape() const override { return shape; }

    Shape shape { 0.5f, 0.5f, 0.1f };
    Disp disp;
};

constexpr int phaseKey = 14100 * 100 + 50;
} // namespace

//==============================================================================
// The curve as a pure function: Wow Dep 0 is a flat line at 0.5 whatever the flutter; full wow
// without flutter is one sine period (top at a quarter, bottom at three quarters).
TEST (WowFlutterDisp, CurveTable)
{
    Disp::Table t {};
    for (float s : { 0.0f, 0.4f, 1.0f })
        for (float d : { 0.0f, 0.5f, 1.0f })
        {
            Disp::buildCurve (0.0f, s, d, t);
            for (float v : t)
                ASSERT_FLOAT_EQ (v, 0.5f) << s << " " << d;
        }

    Disp::buildCurve (1.0f, 0.3f, 0.0f, t);
    EXPECT_FLOAT_EQ (t[0], 0.5f);
    EXPECT_NEAR (t[32], 0.99996f, 1e-5f);
    EXPECT_NEAR (t[96], 0.00034f, 1e-5f);

    // Flutter bends the wave; the values stay within 0..1 and finite for hostile input.
    Disp::Table bent {};
    Disp::buildCurve (1.0f, 0.3f, 1.0f, bent);
    EXPECT_GT (std::abs (bent[20] - t[20]), 0.01f);
    Disp::buildCurve (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f, bent);
    for (float v : bent)
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
}

// The flutter cycle count: 6.3333 at Fltr Spd 0 and 33.305 at 1 (what the rational e^x gives).
TEST (WowFlutterDisp, FlutterCycles)
{
    EXPECT_NEAR (Disp::flutterCycles (0.0f), 6.3333f, 1e-4f);
    EXPECT_NEAR (Disp::flutterCycles (1.0f), 33.305f, 1e-3f);
    EXPECT_LT (Disp::flutterCycles (0.5f), Disp::flutterCycles (0.6f));
    EXPECT_NEAR (Disp::padeExp (1.0f), std::exp (1.0f), 1e-4f);
}

// Area and dot radius: margins of 2 % and 12 % (at least 1), the radius a tenth of the area's
// height held to 1..20.
TEST (WowFlutterDisp, Geometry)
{
    EXPECT_FLOAT_EQ (Disp::geometryFor (110.0f, 10.0f).dotRadius, 1.0f);
    EXPECT_FLOAT_EQ (Disp::geometryFor (110.0f, 300.0f).dotRadius, 20.0f);
    const auto g = Disp::geometryFor (110.0f, 79.0f);
    EXPECT_NEAR (g.area.getX(), 2.16f, 1e-4f);
    EXPECT_NEAR (g.area.getY(), 9.48f, 1e-4f);
    EXPECT_NEAR (g.area.getWidth(), 108.0f - 4.32f, 1e-4f);
    EXPECT_NEAR (g.area.getHeight(), 79.0f - 18.96f, 1e-4f);
    EXPECT_NEAR (g.dotRadius, 6.004f, 1e-3f);
    const auto none = Disp::geometryFor (0.0f, 0.0f);
    EXPECT_EQ (none.area.getWidth(), 0.0f);
    EXPECT_EQ (none.area.getHeight(), 0.0f);
    EXPECT_EQ (none.dotRadius, 1.0f);
    EXPECT_EQ (Disp::tableIndex (0.0f), 0);
    EXPECT_EQ (Disp::tableIndex (0.5f), 64);
    EXPECT_EQ (Disp::tableIndex (7.0f), 127);
    EXPECT_EQ (Disp::tableIndex (-1.0f), 0);
    EXPECT_EQ (Disp::tableIndex (std::numeric_limits<float>::quiet_NaN()), 0);
}

//==============================================================================
// The dot: built from the published phase, only when it changed; a negative or missing-number
// phase empties it; a phase beyond 1 stays on the display at the curve's last step.
TEST (WowFlutterDisp, DotFollowsThePhase)
{
    juce::UndoManager um;
    MasterData data (um);
    Owner o (data);
    auto& d = o.disp;
    ASSERT_TRUE (d.updatePath());

    EXPECT_FALSE (d.updatePosPath()) << "a missing key reads 0, as shown at the start";
    data.dispVals.set (phaseKey, 0.25f);
    ASSERT_TRUE (d.updatePosPath());
    const int builds = d.dotBuilds;
    const auto first = d.dot.getPath().getBounds();
    const auto& a = d.geometry.area;
    EXPECT_NEAR (first.getCentreX(), a.getX() + 0.25f * a.getWidth(), 0.05f);
    EXPECT_NEAR (first.getCentreY(), a.getY() + (1.0f - d.table[32]) * a.getHeight(), 0.05f);
    EXPECT_NEAR (first.getWidth(), 2.0f * d.geometry.dotRadius, 0.05f);
    EXPECT_FALSE (d.updatePosPath()) << "an unchanged phase builds nothing";
    EXPECT_EQ (d.dotBuilds, builds);

    struct Case
    {
        float phase;
        bool drawn;
    };
    for (const auto& c : { Case { -1.0f, false }, Case { 7.0f, true }, Case { std::numeric_limits<float>::quiet_NaN(), false },
                           Case { 0.9f, true }, Case { -0.001f, false }, Case { std::numeric_limits<float>::infinity(), false } })
    {
        data.dispVals.set (phaseKey, c.phase);
        d.updatePosPath();
        const auto bounds = d.dot.getPath().getBounds();
        EXPECT_EQ (! d.dot.getPath().isEmpty(), c.drawn) << c.phase;
        if (c.drawn) // on the curve's area, a phase beyond 1 at its right end
            EXPECT_TRUE (a.expanded (0.05f).contains (bounds.getCentre())) << c.phase << " " << bounds.toString();
        if (c.drawn && c.phase > 1.0f)
            EXPECT_NEAR (bounds.getCentreY(), a.getY() + (1.0f - d.table[127]) * a.getHeight(), 0.05f);
    }
}

// The curve follows the owner's knobs, drawn over the area; a disabled display empties it and
// retries every 200 ms until it is enabled again.
TEST (WowFlutterDisp, CurveAndRetry)
{
    juce::UndoManager um;
    MasterData data (um);
    Owner o (data);
    auto& d = o.disp;
    o.shape = { 0.0f, 0.0f, 0.0f };
    ASSERT_TRUE (d.updatePath());
    const auto flat = d.curve.getPath().getBounds();
    EXPECT_NEAR (flat.getCentreY(), d.geometry.area.getCentreY(), 0.05f);
    EXPECT_LT (flat.getHeight(), 2.0f);
    EXPECT_EQ (d.curve.getFill().colour, juce::Colour (0xffb7b7b7));

    o.shape = { 1.0f, 0.0f, 0.0f };
    ASSERT_TRUE (d.updatePath());
    const auto full = d.curve.getPath().getBounds();
    EXPECT_NEAR (full.getY(), d.geometry.area.getY(), 1.0f);
    EXPECT_NEAR (full.getBottom(), d.geometry.area.getBottom(), 1.0f);

    o.setEnabled (false);
    EXPECT_FALSE (d.updatePath());
    EXPECT_TRUE (d.curve.getPath().isEmpty());
    EXPECT_FALSE (d.curve.isVisible());
    ASSERT_TRUE (d.isTimerRunning (Disp::retryTimerId));
    EXPECT_EQ (d.getTimerInterval (Disp::retryTimerId), 200);
    d.timerCallback (Disp::retryTimerId);
    EXPECT_TRUE (d.isTimerRunning (Disp::retryTimerId)) << "still disabled: again in 200 ms";
    o.setEnabled (true);
    const int builds = d.curveBuilds;
    d.timerCallback (Disp::retryTimerId);
    EXPECT_FALSE (d.isTimerRunning (Disp::retryTimerId));
    EXPECT_EQ (d.curveBuilds, builds + 1);
    EXPECT_FALSE (d.curve.getPath().isEmpty());

    // No width: empty and retried, no crash.
    d.setBounds (0, 0, 0, 0);
    EXPECT_TRUE (d.curve.getPath().isEmpty());
    EXPECT_TRUE (d.isTimerRunning (Disp::retryTimerId));
}

// The animation: the check starts it while the display may animate and stops it otherwise; each
// frame reads the phase once; the check timer starts 300 ms after construction.
TEST (WowFlutterDisp, AnimationFollowsTheCheck)
{
    qx::delayed::ScopedTimeScale fast (0.02);
    juce::UndoManager um;
    MasterData data (um);
    Owner o (data);
    auto& d = o.disp;
    d.updatePath();
    EXPECT_TRUE (qxtest::pumpUntil ([&] { return d.isTimerRunning (Disp::checkTimerId); }, 1000));
    EXPECT_EQ (d.getTimerInterval (Disp::checkTimerId), 500);
    {
        QxFrameAnimator::ScopedActivity showing (true);
        d.timerCallback (Disp::checkTimerId);
        EXPECT_TRUE (d.anim.isRunning());
        data.dispVals.set (phaseKey, 0.5f);
        ASSERT_TRUE (d.anim.tick (0.016));
        EXPECT_EQ (d.dotBuilds, 1);
        ASSERT_TRUE (d.anim.tick (0.016));
        EXPECT_EQ (d.dotBuilds, 1) << "the same phase";
    }
    {
        QxFrameAnimator::ScopedActivity hidden (false);
        d.timerCallback (Disp::checkTimerId);
        EXPECT_FALSE (d.anim.isRunning());
        data.dispVals.set (phaseKey, 0.6f);
        EXPECT_FALSE (d.anim.tick (0.016)) << "no frames while hidden";
        EXPECT_EQ (d.dotBuilds, 1);
    }
}
