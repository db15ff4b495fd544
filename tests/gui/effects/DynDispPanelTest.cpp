#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/MasterData.h"
#include "gui/effects/CompDispPanel.h"
#include "gui/effects/GateDispPanel.h"

namespace
{
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
using RF = juce::Rectangle<float>;

bool finite (RF r) { return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight()); }

void expectRect (RF actual, RF expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 0.01f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 0.01f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 0.01f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 0.01f) << what;
}

/** A display of either kind, 200 x 100, over maps of its own (unit 37100 or 38100). */
template <typename Display>
struct Fixture
{
    explicit Fixture (int type, int w = 200, int h = 100) : data (um), disp (type * 1000 + 100, nullptr, data)
    {
        disp.setBounds (0, 0, w, h);
    }

    void publish (std::vector<double> history, float reduction)
    {
        data.dispCurves.write (disp.unitId, history.data(), (int) history.size());
        data.dispVals.set (disp.keyBase + 50, reduction);
    }

    juce::UndoManager um;
    MasterData data;
    Display disp;
};

using CompFixture = Fixture<CompDispPanel>;
using GateFixture = Fixture<GateDispPanel>;
} // namespace

//==============================================================================
// The level axis: -60 dB at 0, +6 dB (compressor) or 0 dB (gate) at 1, held to 0..1; levels
// that are not positive or not finite at 0, an infinite one at 1.
TEST (DynDisp, LevelPosition)
{
    struct Case
    {
        float level, span, position;
    };
    for (const auto& c : { Case { 1.0f, 66.0f, 0.90909f }, Case { 0.001f, 66.0f, 0.0f }, Case { 0.0001f, 66.0f, 0.0f },
                           Case { 0.1f, 66.0f, 0.60606f }, Case { 2.0f, 66.0f, 1.0f }, Case { 10.0f, 66.0f, 1.0f }, Case { 1.0f, 60.0f, 1.0f },
                           Case { 0.1f, 60.0f, 0.66667f }, Case { 0.001f, 60.0f, 0.0f }, Case { 0.0f, 66.0f, 0.0f }, Case { -1.0f, 60.0f, 0.0f },
                           Case { (float) qnan, 66.0f, 0.0f }, Case { (float) inf, 66.0f, 1.0f } })
        EXPECT_NEAR (DynDispPanel::levelPosition (c.level, c.span), c.position, 1e-5f) << c.level << " over " << c.span;
}

// The compressor's ratio from the Pade exponential: 1 at 0 (the diagonal), 9.9906 at 1 (the
// approximant, not exactly 10); the gate's 9 x + 1 with a vertical lower segment above 9.9.
TEST (DynDisp, Ratios)
{
    EXPECT_NEAR (CompDispPanel::padeExp (0.0), 1.0, 1e-12);
    EXPECT_NEAR (CompDispPanel::padeExp (1.0), std::exp (1.0), 1e-5);
    EXPECT_DOUBLE_EQ (CompDispPanel::ratioValue (0.0f), 1.0);
    EXPECT_NEAR (CompDispPanel::ratioValue (1.0f), 9.9906, 1e-4);
    EXPECT_NEAR (CompDispPanel::ratioValue (0.552f), 1.0 + 9.0 * (std::pow (20.0, 0.552) - 1.0) / 19.0, 1e-3);
    EXPECT_DOUBLE_EQ (CompDispPanel::ratioValue (5.0f), CompDispPanel::ratioValue (1.0f)) << "held to 0..1";
    EXPECT_DOUBLE_EQ (CompDispPanel::ratioValue ((float) qnan), 1.0);

    GateFixture g (38);
    EXPECT_FLOAT_EQ (g.disp.slopeFor (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (g.disp.slopeFor (0.5f), 1.0f / 5.5f);
    EXPECT_FLOAT_EQ (g.disp.slopeFor (0.98f), 1.0f / 9.82f);
    EXPECT_FLOAT_EQ (g.disp.slopeFor (0.99f), 1.0e-8f);
    EXPECT_FLOAT_EQ (GateDispPanel::ratioValue (-3.0f), 1.0f);
    CompFixture c (37);
    EXPECT_FLOAT_EQ (c.disp.slopeFor (0.0f), 1.0f);
    EXPECT_NEAR (c.disp.slopeFor (1.0f), 1.0f / 9.9906f, 1e-5f);
}

// At 200 x 100: stroke 1.5, margin 7, the compressor's plot (7, 7, 159.96, 86) and bar frame at
// x 174.97, 16.02 wide; the gate's plot 167.4 wide; the dot 11.16 across. Degenerate sizes give
// finite rectangles of no negative size.
TEST (DynDisp, Geometry)
{
    const auto comp = DynDispPanel::geometryFor (200.0f, 100.0f, CompDispPanel::compKind.barFactor);
    EXPECT_FLOAT_EQ (comp.thickness, 1.5f);
    EXPECT_FLOAT_EQ (comp.margin, 7.0f);
    expectRect (comp.plot, { 7.0f, 7.0f, 159.96f, 86.0f }, "plot");
    expectRect (comp.barFrame, { 174.97f, 7.0f, 16.02f, 86.0f }, "bar frame");
    expectRect (comp.barArea, { 174.97f, 17.32f, 16.02f, 75.68f }, "bar area");
    EXPECT_NEAR (comp.dot.getWidth(), 11.16f, 1e-4f);
    const auto gate = DynDispPanel::geometryFor (200.0f, 100.0f, GateDispPanel::gateKind.barFactor);
    EXPECT_NEAR (gate.plot.getWidth(), 167.4f, 1e-3f);
    EXPECT_NEAR (gate.dot.getWidth(), 11.16f, 1e-4f);
    EXPECT_FLOAT_EQ (DynDispPanel::geometryFor (200.0f, 400.0f, 0.1f).thickness, 4.0f);

    for (const auto& [w, h] : { std::pair { 0.0f, 0.0f }, std::pair { 3.0f, 1.0f }, std::pair { -5.0f, 20.0f }, std::pair { (float) qnan, (float) inf } })
    {
        const auto g = DynDispPanel::geometryFor (w, h, 0.14f);
        for (auto r : { g.plot, g.barFrame, g.barArea, g.dot })
        {
            EXPECT_TRUE (finite (r)) << w << " x " << h;
            EXPECT_GE (r.getWidth(), 0.0f);
            EXPECT_GE (r.getHeight(), 0.0f);
        }
    }
}

// The compressor's level falls a tenth of the way per read and rises at once; the reduction is
// the mean of the published and the cached value, the published one held to 0..1.
TEST (DynDisp, FallAndReduction)
{
    EXPECT_FLOAT_EQ (DynDispPanel::fall (0.5f, 1.0f), 0.95f);
    EXPECT_FLOAT_EQ (DynDispPanel::fall (2.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ (DynDispPanel::fall (0.0f, 0.0f), 0.0f);
    struct Case
    {
        float published, cached, next;
    };
    for (const auto& c : { Case { 0.6f, 0.2f, 0.4f }, Case { 0.0f, 1.0f, 0.5f }, Case { (float) qnan, 0.2f, 0.1f }, Case { -1.0f, 0.2f, 0.1f },
                           Case { 5.0f, 0.2f, 0.6f }, Case { (float) inf, 0.0f, 0.0f } })
        EXPECT_FLOAT_EQ (DynDispPanel::nextReduction (c.published, c.cached), c.next) << c.published;
}

// The level taken from a history: largest or smallest finite entry, the first of equals, NaN
// skipped, infinities and negatives held to 0..1000, nothing from an empty or all-NaN history.
TEST (DynDisp, PickLevel)
{
    struct Case
    {
        std::vector<double> h;
        bool largest;
        std::optional<float> level;
    };
    const Case cases[] = {
        { { 0.1, 0.5, 0.3 }, true, 0.5f },  { { 0.1, 0.5, 0.3 }, false, 0.1f }, { {}, true, std::nullopt },
        { { qnan, qnan }, false, std::nullopt }, { { qnan, 0.2 }, true, 0.2f }, { { inf, 0.2 }, true, 1000.0f },
        { { -inf, 0.2 }, false, 0.0f },     { { -3.0, -1.0 }, true, 0.0f },     { { 0.7 }, false, 0.7f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DynDispPanel::pickLevel (c.h.data(), (int) c.h.size(), c.largest), c.level) << c.h.size();
}

//==============================================================================
// The compressor's curve: ratio 0 draws the diagonal; the knee and its crosshair sit at the
// threshold; threshold 1 puts the knee at the top-right corner, 0 at the bottom-left.
TEST (DynDisp, CompressorCurve)
{
    CompFixture f (37);
    auto& d = f.disp;
    const auto p = d.geo.plot;
    d.setThreshAndRatio (0.5f, 0.0f);
    const auto& path = d.curve.getPath();
    for (float x : { 0.1f, 0.3f, 0.7f, 0.9f })
        EXPECT_TRUE (path.contains (p.getX() + x * p.getWidth() - 0.75f, p.getY() + (1.0f - x) * p.getHeight())) << "diagonal at " << x;
    const auto knee = d.kneePoint();
    EXPECT_NEAR (knee.x, p.getX() + 0.5f * p.getWidth() - 0.75f, 1e-4f);
    EXPECT_NEAR (knee.y, p.getY() + 0.5f * p.getHeight(), 1e-4f);
    const auto cross = d.cross.getPath().getBounds();
    EXPECT_NEAR (cross.getCentreX(), knee.x, 0.5f) << "crosshair through the knee";
    EXPECT_NEAR (cross.getX(), p.getX(), 0.3f);
    EXPECT_NEAR (cross.getBottom(), p.getBottom(), 0.3f + 0.05f * p.getHeight());
    EXPECT_FALSE (d.cross.getPath().contains (knee.x, p.getY() + 0.075f * p.getHeight())) << "dashed: a gap after the first dash";

    // Ratio 1 (R 9.9906): the second segment ends at out = thr + (1 - thr) / R.
    d.setThreshAndRatio (0.5f, 1.0f);
    const float out = 0.5f + 0.5f / 9.9906f;
    EXPECT_NEAR (d.curve.getPath().getBounds().getY(), p.getY() + (1.0f - out) * p.getHeight() - 0.75f, 0.05f);
    EXPECT_NEAR (d.curve.getPath().getBounds().getRight(), p.getRight(), 1.2f);

    d.setThreshAndRatio (1.0f, 0.5f);
    EXPECT_NEAR (d.kneePoint().x, p.getRight() - 0.75f, 1e-4f);
    EXPECT_NEAR (d.kneePoint().y, p.getY(), 1e-4f);
    d.setThreshAndRatio (0.0f, 0.5f);
    EXPECT_NEAR (d.kneePoint().x, p.getX() - 0.75f, 1e-4f);
    EXPECT_NEAR (d.kneePoint().y, p.getBottom(), 1e-4f);
    EXPECT_EQ (d.numCurveBuilds, 4) << "each push builds once, in place";
}

// The gate's curve: from the top-right corner to the knee, then down to the bottom edge R times
// steeper; a ratio of .99 draws the lower segment as a vertical line at the knee.
TEST (DynDisp, GateCurve)
{
    GateFixture f (38);
    auto& d = f.disp;
    const auto p = d.geo.plot;
    d.setThreshAndRatio (0.5f, 0.0f);
    const auto knee = d.kneePoint();
    EXPECT_TRUE (d.curve.getPath().contains (p.getRight() - 1.0f, p.getY() + 1.0f)) << "from the top-right corner";
    EXPECT_TRUE (d.curve.getPath().contains (knee.x - 0.25f * p.getWidth(), p.getBottom() - 0.25f * p.getHeight()))
        << "slope 1 below the threshold";

    d.setThreshAndRatio (0.5f, 0.99f);
    EXPECT_NEAR (d.curve.getPath().getBounds().getX(), knee.x - 0.5f * d.geo.thickness, 0.05f) << "vertical at the knee";
    EXPECT_NEAR (d.curve.getPath().getBounds().getBottom(), p.getBottom(), 1.0f);
}

// The dot and bar from the published history and reduction; an empty history keeps the level;
// an unchanged publication redraws nothing; the compressor falls smoothly, the gate does not.
TEST (DynDisp, DotAndBar)
{
    CompFixture f (37);
    auto& d = f.disp;
    d.setThreshAndRatio (0.5f, 0.0f);
    const auto p = d.geo.plot;
    EXPECT_TRUE (d.dot.getPath().isEmpty());
    EXPECT_TRUE (d.bar.getPath().isEmpty());

    f.publish ({ 0.1, 1.0, 0.3 }, 0.5f);
    ASSERT_TRUE (d.readEngine());
    EXPECT_FLOAT_EQ (d.cachedLevel, 1.0f);
    EXPECT_FLOAT_EQ (d.cachedReduction, 0.25f);
    d.redrawDotAndBar();
    const float x0 = 60.0f / 66.0f, y0 = x0; // slope 1: the output is the input
    EXPECT_NEAR (d.dot.getPath().getBounds().getCentreX(), p.getX() + x0 * p.getWidth(), 1e-3f);
    EXPECT_NEAR (d.dot.getPath().getBounds().getCentreY(), p.getY() + (1.0f - y0) * p.getHeight(), 1e-3f);
    EXPECT_NEAR (d.dot.getPath().getBounds().getWidth(), 11.16f, 1e-3f);
    expectRect (d.bar.getPath().getBounds(), d.geo.barArea.withHeight (0.25f * d.geo.barArea.getHeight()), "bar hangs from the top");

    const int redraws = d.numRedraws;
    f.publish ({ 1.0 }, 0.25f);
    EXPECT_FALSE (d.readEngine()) << "nothing moved";
    EXPECT_EQ (d.numRedraws, redraws);

    f.publish ({}, 0.25f);
    EXPECT_FALSE (d.readEngine()) << "an empty history keeps the level";
    EXPECT_FLOAT_EQ (d.cachedLevel, 1.0f);

    f.publish ({ 0.5 }, 0.25f);
    ASSERT_TRUE (d.readEngine());
    EXPECT_FLOAT_EQ (d.cachedLevel, 0.95f) << "a tenth of the way down";

    f.publish ({ 0.00001 }, 1.0f);
    for (int i = 0; i < 200; ++i)
        d.readEngine();
    EXPECT_EQ (d.cachedLevel, 0.0f) << "below 0.00005 the level is 0";
    EXPECT_NEAR (d.cachedReduction, 1.0f, 1e-6f);
    d.redrawDotAndBar();
    EXPECT_TRUE (d.dot.getPath().isEmpty());
    expectRect (d.bar.getPath().getBounds(), d.geo.barArea, "full reduction fills the bar area");

    GateFixture g (38);
    g.disp.setThreshAndRatio (0.5f, 0.5f);
    g.publish ({ 1.0, 0.1, 0.5 }, 0.0f);
    ASSERT_TRUE (g.disp.readEngine());
    EXPECT_FLOAT_EQ (g.disp.cachedLevel, 0.1f) << "the smallest entry";
    g.publish ({ 0.01 }, 0.0f);
    ASSERT_TRUE (g.disp.readEngine());
    EXPECT_FLOAT_EQ (g.disp.cachedLevel, 0.01f) << "taken at once";
    g.disp.redrawDotAndBar();
    const auto gp = g.disp.geo.plot;
    const float gx0 = 20.0f / 60.0f; // -40 dB, below the threshold: on the steeper segment
    const float gx = gp.getX() + gp.getWidth() * (0.5f + (gx0 - 0.5f) / 5.5f);
    EXPECT_NEAR (g.disp.dot.getPath().getBounds().getCentreX(), gx, 1e-3f);
    EXPECT_NEAR (g.disp.dot.getPath().getBounds().getCentreY(), gp.getY() + (1.0f - gx0) * gp.getHeight(), 1e-3f);
    EXPECT_TRUE (g.disp.bar.getPath().isEmpty()) << "no reduction, no bar";
    g.disp.clearLevel();
    EXPECT_TRUE (g.disp.dot.getPath().isEmpty());
}

// Hostile publications: the drawing stays finite and inside the display, and the display writes
// nothing to the maps.
TEST (DynDisp, BadPublications)
{
    struct Case
    {
        const char* label;
        std::vector<double> history;
        float reduction;
    };
    std::vector<double> big (1024, 0.2);
    big[700] = 1.5; // past what the compressor reads (512)
    const Case cases[] = {
        { "nan", { qnan, qnan }, qnan },  { "inf", { inf, 0.5 }, (float) inf }, { "negatives", { -1.0, -inf }, -1.0f },
        { "zero", { 0.0 }, 5.0f },        { "one", { 0.3 }, 0.5f },             { "1024 values", big, 0.2f },
        { "empty", {}, 0.0f },
    };
    for (int type : { 37, 38 })
    {
        for (const auto& c : cases)
        {
            juce::UndoManager um;
            MasterData data (um);
            std::unique_ptr<DynDispPanel> d;
            if (type == 37)
                d = std::make_unique<CompDispPanel> (37100, nullptr, data);
            else
                d = std::make_unique<GateDispPanel> (38100, nullptr, data);
            d->setBounds (0, 0, 139, 130);
            d->setThreshAndRatio ((float) qnan, 7.0f);
            data.dispCurves.write (d->unitId, c.history.data(), (int) c.history.size());
            data.dispVals.set (d->keyBase + 50, c.reduction);
            for (int i = 0; i < 3; ++i)
                if (d->readEngine())
                    d->redrawDotAndBar();
            const auto inside = d->getLocalBounds().toFloat().expanded (0.5f);
            for (const juce::Path* path : { &d->curve.getPath(), &d->cross.getPath(), &d->dot.getPath(), &d->bar.getPath(), &d->grid.getPath() })
            {
                const auto b = path->getBounds();
                EXPECT_TRUE (finite (b)) << type << " " << c.label;
                EXPECT_TRUE (path->isEmpty() || inside.contains (b)) << type << " " << c.label << " " << b.toString();
            }
            EXPECT_TRUE (d->cachedLevel >= 0.0f && d->cachedLevel <= 1000.0f) << c.label;
            EXPECT_TRUE (d->cachedReduction >= 0.0f && d->cachedReduction <= 1.0f) << c.label;
            EXPECT_LE (d->historyLength, d->kind.historyCapacity);
            if (type == 37 && c.history.size() == 1024)
                EXPECT_FLOAT_EQ (d->cachedLevel, 0.2f) << "only the first 512 are read";
            // Only the publication's own keys exist: the display added none.
            EXPECT_TRUE (data.dispVals.contains (d->keyBase + 50));
            for (int k : { 0, 1, 51, 60 })
                EXPECT_FALSE (data.dispVals.contains (d->keyBase + k)) << c.label;
            EXPECT_EQ (data.dispCurves.length (d->unitId), (int) juce::jmin ((int) c.history.size(), MasterData::maxCurveLength));
        }
    }
}

// More curve-publishing units than the map has slots: the later units have no entry, so their
// displays stay empty (and read nothing into the map).
TEST (DynDisp, MapWithoutSlotLeavesTheDisplayEmpty)
{
    juce::UndoManager um;
    MasterData data (um);
    const double level[] = { 0.5 };
    for (int i = 0; i < 64; ++i)
        data.dispCurves.write (37000 + i, level, 1);
    CompDispPanel d (37100, nullptr, data);
    d.setBounds (0, 0, 139, 130);
    data.dispCurves.write (37100, level, 1); // no slot left
    EXPECT_FALSE (data.dispCurves.contains (37100));
    EXPECT_FALSE (d.readEngine());
    d.redrawDotAndBar();
    EXPECT_TRUE (d.dot.getPath().isEmpty());
    EXPECT_FALSE (data.dispCurves.contains (37100));
}

//==============================================================================
// The compressor's refresh: the check starts the animator only while the display may run (forced
// here, as no window shows it); each frame reads once and redraws only what moved.
TEST (DynDisp, CompressorRefresh)
{
    CompFixture f (37);
    auto& d = f.disp;
    {
        QxFrameAnimator::ScopedActivity hidden (false);
        d.timerCallback (DynDispPanel::checkTimer);
        EXPECT_FALSE (d.anim.isRunning());
        EXPECT_FALSE (d.anim.tick (1.0 / 60.0)) << "no frame while hidden";
        EXPECT_EQ (d.numReads, 0);
    }
    QxFrameAnimator::ScopedActivity showing (true);
    d.timerCallback (DynDispPanel::checkTimer);
    EXPECT_TRUE (d.anim.isRunning());
    f.publish ({ 0.4 }, 0.3f);
    const int redraws = d.numRedraws;
    ASSERT_TRUE (d.anim.tick (1.0 / 60.0));
    EXPECT_EQ (d.numReads, 1);
    EXPECT_EQ (d.numRedraws, redraws + 1);
    EXPECT_FALSE (d.dot.getPath().isEmpty());
    EXPECT_TRUE (d.anim.tick (1.0 / 60.0));
    EXPECT_TRUE (d.anim.tick (1.0 / 60.0));
    EXPECT_EQ (d.numReads, 3);
    EXPECT_EQ (d.numRedraws, redraws + 3) << "the reduction still moves half the way per frame";
    for (int i = 0; i < 40; ++i)
        d.anim.tick (1.0 / 60.0);
    const int settled = d.numRedraws;
    d.anim.tick (1.0 / 60.0);
    EXPECT_EQ (d.numRedraws, settled) << "an unchanged history redraws nothing";
    d.anim.stop();
}

// The gate's refresh: the check runs timers 1 and 2 at 60 ms only while the display may run;
// timer 1 reads and raises the flag, timer 2 redraws once per raised flag and not while disabled.
TEST (DynDisp, GateRefresh)
{
    GateFixture f (38);
    auto& d = f.disp;
    {
        QxFrameAnimator::ScopedActivity hidden (false);
        d.timerCallback (DynDispPanel::checkTimer);
        EXPECT_FALSE (d.isTimerRunning (GateDispPanel::readTimer));
        EXPECT_FALSE (d.isTimerRunning (GateDispPanel::redrawTimer));
    }
    QxFrameAnimator::ScopedActivity showing (true);
    d.timerCallback (DynDispPanel::checkTimer);
    EXPECT_TRUE (d.isTimerRunning (GateDispPanel::readTimer));
    EXPECT_EQ (d.getTimerInterval (GateDispPanel::readTimer), 60);
    EXPECT_EQ (d.getTimerInterval (GateDispPanel::redrawTimer), 60);

    f.publish ({ 0.5 }, 0.0f);
    d.redrawFlag = false;
    d.timerCallback (GateDispPanel::readTimer);
    EXPECT_TRUE (d.redrawFlag);
    const int redraws = d.numRedraws;
    d.timerCallback (GateDispPanel::redrawTimer);
    d.timerCallback (GateDispPanel::redrawTimer);
    EXPECT_EQ (d.numRedraws, redraws + 1);
    d.timerCallback (GateDispPanel::readTimer);
    EXPECT_FALSE (d.redrawFlag) << "an unchanged history raises nothing";

    d.setEnabled (false);
    EXPECT_FALSE (d.dot.isVisible());
    EXPECT_TRUE (d.grid.isVisible());
    d.redrawFlag = true;
    d.timerCallback (GateDispPanel::redrawTimer);
    EXPECT_EQ (d.numRedraws, redraws + 1) << "disabled: no redraw";
    d.setEnabled (true);
    EXPECT_TRUE (d.curve.isVisible());
}
