#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModRackFixture.h"
#include "SourceAudio.h"
#include "core/PluginProcessor.h"
#include "dsp/QxShaperCurve.h"
#include "gui/modulation/Mod_ShaperPanel.h"
#include "gui/rack/TimeData.h"
#include "modulation/QxShaperEngine.h"

namespace
{
using qxtest::ModRackFixture;

Mod_ShaperPanel& shaper (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_ShaperPanel&> (*p); }

/** A unit child holding a curve child with the given point texts. */
juce::ValueTree curveChild (std::initializer_list<const char*> points)
{
    juce::ValueTree curve (ModShaperHandler::curveTreeType);
    int i = 1;
    for (auto* text : points)
        curve.setProperty ("S" + juce::String (i++), text, nullptr);
    return curve;
}

/** A display of w x h on its own, showing the given points. */
struct DispRig
{
    DispRig (int w, int h, std::initializer_list<const char*> points)
    {
        unit.appendChild (curveChild (points), nullptr);
        display.setBounds (0, 0, w, h);
        display.loadStateFromTree();
    }
    juce::UndoManager um;
    MasterData data { um };
    juce::ValueTree unit { "M19100" };
    ShapeDispPanel display { 19100, unit, data, um, juce::Colour (0xff7ecef4) };
};
} // namespace

//==============================================================================
// The free rate tops at 10 Hz; the default 0.3 reads 0.16 Hz.
TEST (ShaperPanel, RateText)
{
    juce::SharedResourcePointer<TimeData> names;
    EXPECT_EQ (qx::modkit::shaperRateText (0.3, false, *names), "0.16 Hz");
    EXPECT_EQ (qx::modkit::shaperRateText (1.0, false, *names), "10.00 Hz");
    EXPECT_EQ (qx::modkit::shaperRateText (1.0, true, *names), "1/64");
}

// The bend: curve 1 gives a steepness of about 50.6, 0.5 about 2.82; the picture's segment
// follows the very curve the engine plays.
TEST (ShaperPanel, SegmentFormulaIsTheEngines)
{
    EXPECT_NEAR (QxShaperCurve::steepnessOf (QxShaperCurve::curveFactor (1.0f)), 50.6f, 0.05f);
    EXPECT_NEAR (QxShaperCurve::steepnessOf (QxShaperCurve::curveFactor (0.5f)), 2.82f, 0.01f);
    EXPECT_FLOAT_EQ (ShapeDispPanel::segmentHeight (50.0f, 0.0f, 10.0f, 100.0f, 30.0f, 0.0005f), 20.0f) << "nearly straight";

    for (float c : { 0.6f, -0.4f, 1.0f, -1.0f })
    {
        std::vector<QxShaperCurve::Point> points { { 0.0f, 0.0f, c }, { 0.5f, 1.0f, -c } };
        QxShaperCurve engine;
        engine.setPoints (points.data(), 2);
        constexpr float W = 1000.0f, H = 1.0f;
        for (float x : { 0.1f, 0.25f, 0.4f, 0.6f, 0.8f, 0.95f })
        {
            const float shown = x < 0.5f ? ShapeDispPanel::segmentHeight (x * W, 0.0f, H, 0.5f * W, 0.0f, c)
                                         : ShapeDispPanel::segmentHeight (x * W, 0.5f * W, 0.0f, W, H, -c);
            EXPECT_NEAR (1.0f - shown, engine.valueAt (x), 2.0e-3f) << "curve " << c << " at " << x;
        }
    }
}

// The default triangle rises from the bottom-left corner to the top at mid-width and falls
// back to the bottom at the right edge; a display 10 px wide or less keeps its old path.
TEST (ShaperPanel, DefaultTrianglePeaksAtMidWidth)
{
    DispRig r (228, 83, {});
    ASSERT_EQ (r.display.dispPoints.size(), 2u);
    EXPECT_FALSE (r.unit.getChildWithName ("edtrvt").hasProperty ("S1")) << "showing the default writes nothing";
    const auto& path = r.display.curvePath.getPath();
    const float W = 220.0f, H = 75.0f;
    EXPECT_TRUE (path.contains (4.0f + W * 0.5f, 4.0f + 0.2f));
    EXPECT_FALSE (path.contains (4.0f + W * 0.25f, 4.0f + 0.2f));
    EXPECT_TRUE (path.contains (4.0f + W * 0.25f, 4.0f + H * 0.5f));
    EXPECT_TRUE (path.contains (4.0f + W * 0.75f, 4.0f + H * 0.5f));
    EXPECT_TRUE (path.contains (4.0f + W - 0.5f, 4.0f + H - 0.3f));
    EXPECT_NEAR (path.getBounds().getX(), 4.0f, 1.5f);
    EXPECT_NEAR (path.getBounds().getRight(), 4.0f + W, 1.5f);

    const auto before = path;
    for (int w : { 18, 10, 0 })
    {
        r.display.setSize (w, 83);
        EXPECT_EQ (r.display.curvePath.getPath(), before) << w;
    }
}

// Curved segments bend as the engine plays them; a last point at x 1 closes with a vertical
// line at the right edge; points of junk, empty or 10 000 entries draw without writing.
TEST (ShaperPanel, CurvesAndOddLists)
{
    DispRig bent (228, 83, { "0.,0.,1.", "0.5,1.,0.", "-1.,-1.,-1." });
    const auto& path = bent.display.curvePath.getPath();
    const float W = 220.0f, H = 75.0f;
    // Curve 1 rises late: at a quarter of the width the curve is still at the bottom.
    EXPECT_TRUE (path.contains (4.0f + W * 0.25f, 4.0f + H - 0.3f));
    EXPECT_FALSE (path.contains (4.0f + W * 0.25f, 4.0f + H * 0.5f));

    DispRig closing (228, 83, { "0.,0.2,0.", "1.,1.,0.", "-1.,-1.,-1." });
    EXPECT_TRUE (closing.display.curvePath.getPath().contains (4.0f + W - 0.3f, 4.0f + H * 0.5f)) << "vertical closing line";

    juce::ValueTree big (ModShaperHandler::curveTreeType);
    for (int i = 1; i <= 10000; ++i)
        big.setProperty ("S" + juce::String (i), juce::String (i / 10000.0) + ",0.5,0.3", nullptr);
    for (auto child : { juce::ValueTree(), juce::ValueTree (ModShaperHandler::curveTreeType), curveChild ({ "junk", "", "9,9,9" }), big })
    {
        juce::UndoManager um;
        MasterData data (um);
        juce::ValueTree unit ("M19100");
        if (child.isValid())
            unit.appendChild (child, nullptr);
        const auto text = unit.toXmlString();
        ShapeDispPanel d (19100, unit, data, um, juce::Colours::white);
        d.setBounds (0, 0, 228, 83);
        d.loadStateFromTree();
        EXPECT_GE (d.dispPoints.size(), 2u);
        EXPECT_FALSE (d.curvePath.getPath().isEmpty());
        EXPECT_EQ (unit.toXmlString(), text);
        EXPECT_FALSE (um.canUndo());
    }
}

//==============================================================================
// A new unit: defaults written, the default triangle written as the curve, texts, handle, keys.
TEST (ShaperPanel, NewUnit)
{
    ModRackFixture f;
    auto& p = shaper (f.add (19));
    f.settle();
    auto unit = f.unit (19100);
    EXPECT_EQ (p.getTitle(), "SHAPER1");
    EXPECT_EQ ((int) unit["b"], 0);
    EXPECT_EQ ((int) unit["c"], 0);
    EXPECT_FLOAT_EQ ((float) (double) unit["d0"], 0.3f);
    EXPECT_DOUBLE_EQ ((double) unit["g0"], 1.0);
    auto curve = unit.getChildWithName ("edtrvt");
    EXPECT_EQ (curve["S1"].toString(), "0.,0.,0.");
    EXPECT_EQ (curve["S2"].toString(), "0.5,1.,0.");
    EXPECT_EQ (curve["S3"].toString(), "-1.,-1.,-1.");
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA19100");
    EXPECT_EQ (p.rateKnob.dispKey, 1910000);
    EXPECT_EQ (p.jitterKnob.dispKey, 1910001);
    EXPECT_EQ (p.smoothKnob.dispKey, 1910002);
    EXPECT_EQ (p.levelKnob.dispKey, 1910003);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (p.rateKnob.knob.getValue()), "0.16 Hz");
    EXPECT_EQ (p.smoothKnob.knob.getTextFromValue (0.257), "25");
}

// At 262 x 180: display box, picture, position bar, buttons and knobs.
TEST (ShaperPanel, Layout)
{
    ModRackFixture f;
    auto& p = shaper (f.restore (19100));
    ASSERT_EQ (p.getBounds().getWidth(), 262);
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (29, 5, 228, 83));
    EXPECT_EQ (p.posBar.getBounds(), juce::Rectangle<int> (32, 89, 222, 5));
    EXPECT_EQ (p.decoPath.getPath().getBounds(), juce::Rectangle<float> (28.0f, 4.0f, 230.0f, 92.0f));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (28, 97, 56, 22));
    EXPECT_EQ (p.openBtn.getBounds(), juce::Rectangle<int> (199, 97, 59, 22));
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (28, 124, 56, 52));
    EXPECT_EQ (p.jitterKnob.getBounds(), juce::Rectangle<int> (86, 124, 56, 52));
    EXPECT_EQ (p.smoothKnob.getBounds(), juce::Rectangle<int> (144, 124, 56, 52));
    EXPECT_EQ (p.levelKnob.getBounds(), juce::Rectangle<int> (202, 124, 56, 52));

    // The position bar: half at 0.5, all at 1.
    f.data().srcDispVals.set (19100 * 100 + 50, 0.5f);
    p.posBar.updatePath();
    EXPECT_FLOAT_EQ (p.posBar.bar.getPath().getBounds().getWidth(), 110.0f);
    f.data().srcDispVals.set (19100 * 100 + 50, 1.0f);
    p.posBar.updatePath();
    EXPECT_FLOAT_EQ (p.posBar.bar.getPath().getBounds().getWidth(), 220.0f);

    // Painted: the box in theme colour 7 between the picture's frame and the panel edge.
    auto image = qxtest::PanelFixture::paint (p, 1.0f);
    EXPECT_EQ (image.getPixelAt (28, 50).getARGB(), p.colorTheme->colours[7].getARGB());
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (262, 50), juce::Point<int> (40, 100) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}

// The centre line follows the Bi switch (50 ms after a click, and after undo), not the
// engine's flag.
TEST (ShaperPanel, CentreLineFollowsBi)
{
    ModRackFixture f;
    auto& p = shaper (f.restore (19100));
    const auto frameArea = [&p] { return p.display.framePath.getPath(); };
    const float midY = 4.0f + p.display.area.getHeight() * 0.5f;
    const float midX = 4.0f + p.display.area.getWidth() * 0.5f;
    EXPECT_FALSE (frameArea().contains (midX, midY));
    f.um().beginNewTransaction();
    p.biBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (f.data().srcFlags.get (19100), 0) << "no audio ran: the engine's flag is stale";
    qxtest::pumpUntil ([&] { return frameArea().contains (midX, midY); }, 500);
    EXPECT_TRUE (frameArea().contains (midX, midY));
    f.undo();
    EXPECT_FALSE (frameArea().contains (midX, midY));
}

// A restored shaper without its curve shows the default and writes nothing: no curve child,
// no "Z" flip, no undo step; odd curves are shown as read.
TEST (ShaperPanel, RestoredUnitWritesNoCurve)
{
    ModRackFixture f;
    auto& p = shaper (f.restore (19100));
    auto unit = f.unit (19100);
    EXPECT_FALSE (unit.getChildWithName ("edtrvt").isValid());
    EXPECT_DOUBLE_EQ ((double) unit["d0"], 0.5) << "what the engine plays";
    EXPECT_EQ (p.display.dispPoints.size(), 2u);
    EXPECT_EQ (f.undoSteps(), 0);

    const auto before = f.tree().toXmlString();
    f.rack().recallModuleState (true);
    for (auto& q : f.rack().modPanels)
        q->presetChanged();
    f.refresh();
    f.settle (50);
    EXPECT_EQ (f.tree().toXmlString(), before);
    EXPECT_EQ (f.undoSteps(), 0);
}

// Dice writes a random curve in one undo step; the engine plays it after one block; undo brings
// the old curve back to the picture.
TEST (ShaperPanel, DiceIsOneStepAndPlays)
{
    ModRackFixture f (true);
    auto& p = shaper (f.add (19));
    f.settle();
    auto& proc = f.processor();
    ASSERT_TRUE (qxtest::runUntilSourceRuns (proc, 19100));
    const auto oldPath = p.display.curvePath.getPath();
    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    p.diceBtn.setToggleState (true, juce::sendNotificationSync); // a click (the button does not toggle by itself)
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), before + 1);
    const auto stored = ModShaperHandler::readPoints (f.unit (19100).getChildWithName ("edtrvt"));
    ASSERT_GE (stored.size(), 2u);
    EXPECT_EQ (p.display.dispPoints.size(), stored.size());

    f.settle(); // the engine's coalesced read of the curve
    qxtest::runBlock (proc);
    const QxShaperEngine* engine = nullptr;
    auto& mods = proc.getEngine().getModEngine();
    for (int i = 0; mods.getActiveSource (i) != nullptr; ++i)
        if (auto* e = dynamic_cast<const QxShaperEngine*> (mods.getActiveSource (i)))
            engine = e;
    ASSERT_NE (engine, nullptr);
    const auto& curve = engine->getCurve();
    ASSERT_EQ (curve.getNumPoints(), (int) stored.size());
    for (int i = 0; i < curve.getNumPoints(); ++i)
    {
        EXPECT_NEAR (curve.getPoint (i).x, std::get<0> (stored[(size_t) i]), 1.0e-4f) << i;
        EXPECT_NEAR (curve.getPoint (i).y, std::get<1> (stored[(size_t) i]), 1.0e-4f) << i;
    }

    f.undo();
    EXPECT_EQ (p.display.dispPoints.size(), 2u);
    EXPECT_EQ (p.display.curvePath.getPath(), oldPath);
}

// Open hides the picture and disables Dice and the position bar (its polling stops) and opens
// the curve editor of the unit; closing it switches Open off and reloads the picture.
TEST (ShaperPanel, OpenAndClose)
{
    ModRackFixture f (true);
    auto& p = shaper (f.add (19));
    f.settle();
    auto* main = p.findParentComponentOfClass<Plugin_MainPanel>();
    ASSERT_NE (main, nullptr);
    qx::modkit::ScopedShowing shown (true);
    p.posBar.checkActivity();
    ASSERT_TRUE (p.posBar.animator.isRunning());

    p.openBtn.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (p.display.isVisible());
    EXPECT_FALSE (p.diceBtn.isEnabled());
    EXPECT_FALSE (p.posBar.isEnabled());
    EXPECT_FALSE (p.posBar.animator.isRunning()) << "disabling stops the polling";
    ASSERT_TRUE (qxtest::pumpUntil ([main] { return main->routingPanel.getShaperAdvPanel() != nullptr; }, 2000));
    EXPECT_EQ (main->routingPanel.getShaperAdvPanel()->getUnitId(), 19100);

    // The curve changes while the window is open; closing it shows the new curve.
    auto curve = f.unit (19100).getChildWithName ("edtrvt");
    curve.setProperty ("S2", "0.25,1.,0.", &f.um());
    main->closeShaperAdvPanel (19100);
    ASSERT_TRUE (qxtest::pumpUntil ([&p] { return ! p.openBtn.getToggleState(); }, 1000));
    EXPECT_TRUE (p.display.isVisible());
    EXPECT_TRUE (p.diceBtn.isEnabled());
    EXPECT_TRUE (p.posBar.animator.isRunning());
    EXPECT_FLOAT_EQ (std::get<0> (p.display.dispPoints[1]), 0.25f);
    EXPECT_EQ (main->routingPanel.getShaperAdvPanel(), nullptr);

    // Power off disables the bar, the picture and the controls.
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (p.posBar.animator.isRunning());
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.titleBar.srcHandle, &p.syncBtn, &p.biBtn, &p.diceBtn,
                                                                         &p.openBtn, &p.rateKnob, &p.levelKnob })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_FALSE (p.display.curvePath.isVisible());
}

// initialize() is one undo step: defaults, empty slots and the default triangle.
TEST (ShaperPanel, InitializeIsOneStep)
{
    ModRackFixture f;
    f.tree().appendChild (juce::ValueTree ("M19100").setProperty ("b", 1, nullptr).setProperty ("d0", 0.9, nullptr).setProperty ("d1", 20100, nullptr),
                          nullptr);
    f.unit (19100).appendChild (curveChild ({ "0.,0.3,0.", "0.3,0.9,0.5", "0.7,0.1,0.", "-1.,-1.,-1." }), nullptr);
    auto& p = shaper (f.restore (19100, {}, false));
    EXPECT_EQ (p.display.dispPoints.size(), 3u);
    f.um().beginNewTransaction();
    p.initialize();
    f.um().beginNewTransaction();
    EXPECT_EQ (f.undoSteps(), 1);
    auto unit = f.unit (19100);
    EXPECT_EQ ((int) unit["b"], 0);
    EXPECT_FLOAT_EQ ((float) (double) unit["d0"], 0.3f);
    EXPECT_EQ ((int) unit["d1"], 0);
    EXPECT_EQ (p.display.dispPoints.size(), 2u);
    EXPECT_EQ (unit.getChildWithName ("edtrvt")["S3"].toString(), "-1.,-1.,-1.");
    f.undo();
    EXPECT_EQ (p.display.dispPoints.size(), 3u);
    EXPECT_DOUBLE_EQ ((double) f.unit (19100)["d0"], 0.9);
}

// A macro in a slot of one of the four knobs is reported.
TEST (ShaperPanel, MacroAssignState)
{
    ModRackFixture f;
    auto& p = shaper (f.restore (19100, { { "g1", 20007 }, { "g2", 0 } }));
    std::array<int, 8> used {};
    p.checkMacroAssignState (used);
    EXPECT_EQ (used, (std::array<int, 8> { 0, 0, 0, 0, 0, 0, 0, 1 }));
}
