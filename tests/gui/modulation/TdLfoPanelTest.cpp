#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_TdLfoPanel.h"
#include "modulation/QxTwodLfoEngine.h"

namespace
{
using qxtest::ModRackFixture;

Mod_TdLfoPanel& tdlfo (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_TdLfoPanel&> (*p); }

/** A 2-D LFO panel with a figure, shape and size; its display held still. */
struct Figure
{
    Figure (juce::var figure, double shape, double size)
    {
        panel = &tdlfo (f.restore (11100, { { "c", figure }, { "e0", shape }, { "f0", size } }));
        display().handleDispTimer();
    }
    TdLfoDispPanel& display() { return panel->display; }

    /** A display point back in figure units (x right, y up, -1..1). */
    juce::Point<float> unitsOf (juce::Point<float> p)
    {
        const auto plot = display().plotArea;
        return { (p.x - plot.getX()) / plot.getWidth() * 2.0f - 1.0f, 1.0f - (p.y - plot.getY()) / plot.getHeight() * 2.0f };
    }

    ModRackFixture f;
    qx::modkit::ScopedShowing hidden { false };
    Mod_TdLfoPanel* panel = nullptr;
};
} // namespace

// Figure 5: Shape 0.25 draws the line y = -x; Shape 0 and 0.5 a circle of radius Size.
TEST (TdLfoDisplay, FigureFive)
{
    {
        Figure fig (5, 0.25, 1.0);
        for (const auto& p : fig.display().points)
        {
            const auto u = fig.unitsOf (p);
            EXPECT_NEAR (u.y, -u.x, 1e-3f);
        }
    }
    for (double shape : { 0.0, 0.5 })
    {
        Figure fig (5, shape, 0.6);
        for (const auto& p : fig.display().points)
        {
            const auto u = fig.unitsOf (p);
            EXPECT_NEAR (u.x * u.x + u.y * u.y, 0.36f, 2e-3f) << shape;
        }
    }
}

// Figure 1 starts at (Size sin(3.14 Shape), 0); Size 0 puts every point in the centre; the line
// holds 101 points from phase 0 to 1 and is stroked.
TEST (TdLfoDisplay, FigureOneAndSizeZero)
{
    Figure fig (1, 0.3, 0.8);
    const auto start = fig.unitsOf (fig.display().points[0]);
    EXPECT_NEAR (start.x, 0.8f * std::sin (3.14f * 0.3f), 1e-3f);
    EXPECT_NEAR (start.y, 0.0f, 1e-3f);
    EXPECT_FALSE (fig.display().figurePath.getPath().isEmpty());

    fig.panel->sizeKnob.knob.setValue (0.0, juce::sendNotificationSync);
    for (const auto& p : fig.display().points)
        EXPECT_EQ (p, fig.display().plotArea.getCentre());
}

// Every point is the engine's own: figurePoint at p = 0.01 i with b = shapeScale(n) x Shape,
// times Size; figures 0 and 9 and no number draw what the engine plays (1, 6, 1).
TEST (TdLfoDisplay, SameFormulaAsTheEngine)
{
    struct Case
    {
        juce::var stored;
        int plays;
    };
    for (const auto& c : { Case { 2, 2 }, Case { 3, 3 }, Case { 4, 4 }, Case { 6, 6 }, Case { 0, 1 }, Case { 9, 6 },
                           Case { std::numeric_limits<double>::quiet_NaN(), 1 }, Case { -2, 1 } })
    {
        Figure fig (c.stored, 0.37, 0.9);
        EXPECT_EQ (TdLfoDispPanel::figureToPlay (c.stored), c.plays);
        const bool offered = c.stored.isInt() && (int) c.stored >= 1 && (int) c.stored <= 6;
        EXPECT_EQ (fig.panel->figureSel.comboBox.getSelectedId(), offered ? (int) c.stored : 0) << "the selector shows no item for it";
        float t = 0.0f;
        for (size_t i = 0; i < fig.display().points.size(); ++i, t += 0.01f)
        {
            float x, y;
            QxTwodLfoEngine::figurePoint (c.plays, t, QxTwodLfoEngine::shapeScale (c.plays) * 0.37f, x, y);
            const auto expected = fig.display().toPlot (0.9f * x, 0.9f * y);
            EXPECT_NEAR (fig.display().points[i].x, expected.x, 1e-4f) << c.stored.toString() << " " << i;
            EXPECT_NEAR (fig.display().points[i].y, expected.y, 1e-4f);
        }
        EXPECT_EQ (fig.f.unit (11100)["c"].toString(), c.stored.toString()) << "nothing written back";
    }
}

// The margin is 0.05 H held to 1..20; (1, 1) maps to the plot's top-right corner, (0, 0) to its
// centre; values beyond the range are drawn at the edge, values that are no number move nothing.
TEST (TdLfoDisplay, GeometryAndDot)
{
    Figure fig (1, 0.0, 1.0);
    auto& disp = fig.display();
    ASSERT_EQ (disp.getBounds(), juce::Rectangle<int> (28, 29, 83, 83));
    for (auto [h, b] : { std::pair<int, float> { 10, 1.0f }, std::pair<int, float> { 100, 5.0f }, std::pair<int, float> { 1000, 20.0f } })
    {
        disp.setSize (h, h);
        EXPECT_FLOAT_EQ (disp.margin, b) << h;
        EXPECT_EQ (disp.plotArea, juce::Rectangle<float> (b, b, (float) h - 2 * b, (float) h - 2 * b));
    }
    auto& map = fig.f.data().srcDispVals;
    const int key = 11100 * 100;
    disp.updateCirclePath();
    EXPECT_EQ (disp.dotPath.getPath().getBounds().getCentre(), disp.plotArea.getCentre()) << "missing keys read 0";
    EXPECT_FALSE (map.contains (key + 50));
    map.set (key + 50, 1.0f);
    map.set (key + 51, 1.0f);
    disp.updateCirclePath();
    const auto corner = disp.dotPath.getPath().getBounds();
    EXPECT_NEAR (corner.getCentreX(), disp.plotArea.getRight(), 1e-3f);
    EXPECT_NEAR (corner.getCentreY(), disp.plotArea.getY(), 1e-3f);
    EXPECT_NEAR (corner.getWidth(), 2 * disp.margin, 1e-3f);
    map.set (key + 50, 50.0f);
    disp.updateCirclePath();
    EXPECT_EQ (disp.dotPath.getPath().getBounds(), corner);
    map.set (key + 51, std::numeric_limits<float>::quiet_NaN());
    disp.updateCirclePath();
    EXPECT_EQ (disp.dotPath.getPath().getBounds(), corner);
}

// The dot runs on the drawn line while the engine plays the figure through the processor.
TEST (TdLfoDisplay, DotRunsOnTheLine)
{
    Figure fig (3, 0.2, 0.8);
    auto& p = fig.f.processor();
    fig.f.unit (11100).setProperty ("d0", 0.6, nullptr);
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    auto& disp = fig.display();
    auto& map = fig.f.data().srcDispVals;
    // The host picks the new source up on the message thread, then the engine publishes.
    ASSERT_TRUE (qxtest::pumpUntil (
        [&] {
            buffer.clear();
            p.processBlock (buffer, midi);
            return map.contains (11100 * 100 + 50);
        },
        3000));
    int checked = 0;
    juce::Point<float> last;
    for (int block = 0; block < 400 && checked < 20; ++block)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        disp.updateCirclePath();
        const auto dot = disp.dotPath.getPath().getBounds().getCentre();
        if (block < 10 || dot == last)
            continue;
        last = dot;
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < disp.points.size(); ++i)
        {
            juce::Point<float> onLine;
            nearest = juce::jmin (nearest, juce::Line<float> (disp.points[i], disp.points[i + 1]).getDistanceFromPoint (dot, onLine));
        }
        EXPECT_LT (nearest, 1.0f) << "block " << block;
        ++checked;
    }
    EXPECT_GE (checked, 20) << "the dot moved";
}

//==============================================================================
// A restored unit: figure 1, Rate 0.3, Shape 0, Size 100, sync off; handles name both outputs;
// the title bar's handle is hidden.
TEST (TdLfoPanel, RestoredUnit)
{
    ModRackFixture f;
    auto& p = tdlfo (f.restore (11100));
    f.settle();
    auto unit = f.unit (11100);
    EXPECT_EQ ((int) unit["c"], 1);
    EXPECT_EQ (p.figureSel.comboBox.getSelectedId(), 1);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (p.rateKnob.knob.getValue()), "0.31 Hz");
    EXPECT_EQ (p.shapeKnob.knob.getTextFromValue (p.shapeKnob.knob.getValue()), "0");
    EXPECT_EQ (p.sizeKnob.knob.getTextFromValue (p.sizeKnob.knob.getValue()), "100");
    EXPECT_FALSE (p.syncBtn.getToggleState());
    EXPECT_EQ (p.xHandle.description, "MA11100");
    EXPECT_EQ (p.yHandle.description, "MA12100");
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    EXPECT_EQ (p.sizeKnob.dispKey, 1110002);
    EXPECT_EQ (f.undoSteps(), 0);
    EXPECT_EQ (p.getPnlW(), 180);
}

// Power off disables sync, knobs, selector, display and both handles, hides the letters and
// empties both paths; the title bar's handle stays hidden in both states; on again rebuilds.
TEST (TdLfoPanel, Power)
{
    ModRackFixture f;
    auto& p = tdlfo (f.restore (11100));
    ASSERT_FALSE (p.display.figurePath.getPath().isEmpty());
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &p.display, &p.syncBtn, &p.rateKnob, &p.shapeKnob, &p.sizeKnob,
                                                                         &p.figureSel, &p.xHandle, &p.yHandle })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_FALSE (p.letters.isVisible());
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    EXPECT_TRUE (p.display.figurePath.getPath().isEmpty());
    EXPECT_TRUE (p.display.dotPath.getPath().isEmpty());
    p.titleBar.powerButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.letters.isVisible());
    EXPECT_TRUE (p.xHandle.isEnabled());
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    EXPECT_FALSE (p.display.figurePath.getPath().isEmpty());
}

// Layout in the rack's 180-px row; the letters lie in their boxes above the handles; the
// initialize() defaults with undo; a tiny panel clamps at 0.
TEST (TdLfoPanel, LayoutAndInitialize)
{
    ModRackFixture f;
    auto& p = tdlfo (f.restore (11100, { { "c", 4 }, { "b", 1 }, { "e0", 0.7 } }));
    EXPECT_EQ (p.display.getBounds(), juce::Rectangle<int> (28, 29, 83, 83));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (82, 4, 29, 24));
    EXPECT_EQ (p.figureSel.getBounds(), juce::Rectangle<int> (29, 5, 51, 22));
    EXPECT_EQ (p.xHandle.getBounds(), juce::Rectangle<int> (33, 146, 31, 22));
    EXPECT_EQ (p.yHandle.getBounds(), juce::Rectangle<int> (75, 146, 31, 22));
    EXPECT_EQ (p.sizeKnob.getBounds(), juce::Rectangle<int> (114, 123, 60, 52));
    EXPECT_EQ (p.shapeKnob.getBounds(), juce::Rectangle<int> (114, 65, 60, 52));
    EXPECT_EQ (p.rateKnob.getBounds(), juce::Rectangle<int> (114, 7, 60, 52));
    const auto letters = p.letters.getPath().getBounds();
    EXPECT_FALSE (letters.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (28.0f, 113.0f, 83.0f, 25.0f).contains (letters));

    f.um().beginNewTransaction();
    p.initialize();
    f.settle();
    EXPECT_EQ ((int) f.unit (11100)["c"], 1);
    EXPECT_EQ ((int) f.unit (11100)["b"], 0);
    EXPECT_DOUBLE_EQ ((double) f.unit (11100)["e0"], 0.0);
    f.undo();
    EXPECT_EQ ((int) f.unit (11100)["c"], 4);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (30, 10), juce::Point<int> (60, 60) })
    {
        p.setSize (size.x, size.y);
        for (auto* c : p.getChildren())
            EXPECT_GE (juce::jmin (c->getWidth(), c->getHeight()), 0) << size.toString();
    }
}

// Choosing a figure in the selector stores it and redraws the figure; undo brings the old one
// back after the editor's refresh.
TEST (TdLfoPanel, ChoosingAFigureRedraws)
{
    Figure fig (1, 0.0, 1.0);
    auto& p = *fig.panel;
    const auto first = fig.display().points;
    fig.f.um().beginNewTransaction();
    p.figureSel.comboBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ ((int) fig.f.unit (11100)["c"], 5);
    for (const auto& pt : fig.display().points)
    {
        const auto u = fig.unitsOf (pt);
        EXPECT_NEAR (u.x * u.x + u.y * u.y, 1.0f, 2e-3f) << "figure 5 at Shape 0: the circle";
    }
    fig.f.undo();
    EXPECT_EQ ((int) fig.f.unit (11100)["c"], 1);
    EXPECT_EQ (fig.display().points, first);
}
