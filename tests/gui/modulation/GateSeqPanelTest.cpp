#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ModRackFixture.h"
#include "gui/modulation/Mod_GateSeqPanel.h"

namespace
{
using qxtest::ModRackFixture;
using qxtest::PanelFixture;

Mod_GateSeqPanel& gate (Mod_UnitPanelBase* p) { return dynamic_cast<Mod_GateSeqPanel&> (*p); }

juce::Point<float> centreOf (int cell) { return GateSeqGridPanel::cellBounds (cell).getCentre().toFloat(); }

/** The cells' states as a 16-character string of 0 and 1, from the tree. */
juce::String cellsInTree (const juce::ValueTree& unit)
{
    juce::String s;
    for (int i = 0; i < 16; ++i)
        s << ((int) unit[juce::Identifier (Mod_GateSeqPanel::cellProperty (i))] != 0 ? "1" : "0");
    return s;
}

/** The unit's properties other than the cells, as text. */
juce::String nonCellProperties (const juce::ValueTree& unit)
{
    juce::String s;
    for (int i = 0; i < unit.getNumProperties(); ++i)
    {
        const auto name = unit.getPropertyName (i).toString();
        if (name.startsWith ("g") && name.length() == 3)
            continue;
        s << name << "=" << unit[unit.getPropertyName (i)].toString() << ";";
    }
    return s;
}
} // namespace

//==============================================================================
// The cells sit on a fixed 21-px raster from (4, 4), row by row.
TEST (GateSeqGrid, CellPlaces)
{
    struct Case
    {
        int index;
        juce::Rectangle<int> bounds;
    };
    for (const auto& c : { Case { 0, { 4, 4, 21, 21 } }, Case { 3, { 67, 4, 21, 21 } }, Case { 4, { 4, 25, 21, 21 } },
                           Case { 6, { 46, 25, 21, 21 } }, Case { 15, { 67, 67, 21, 21 } } })
        EXPECT_EQ (GateSeqGridPanel::cellBounds (c.index), c.bounds) << c.index;
}

// Texts: the size box shows the steps (value + 1), Prob floors to whole percent, the free rate
// runs 0.01 to 20 Hz and a synced one shows note values.
TEST (GateSeqPanel, Texts)
{
    EXPECT_EQ (Mod_GateSeqPanel::sizeText (15.0), "16");
    EXPECT_EQ (Mod_GateSeqPanel::sizeText (1.0), "2");
    EXPECT_EQ (Mod_GateSeqPanel::sizeText (7.9), "8");
    EXPECT_EQ (Mod_GateSeqPanel::sizeText (1e9), "16");
    EXPECT_EQ (Mod_GateSeqPanel::sizeText (0.0), "2");
    EXPECT_EQ (Mod_GateSeqPanel::probText (0.999), "99%");
    EXPECT_EQ (Mod_GateSeqPanel::probText (1.0), "100%");
    EXPECT_EQ (Mod_GateSeqPanel::probText (std::numeric_limits<double>::quiet_NaN()), "100%");
    EXPECT_EQ (Mod_GateSeqPanel::freeRateText (0.0), "0.01 Hz");
    EXPECT_EQ (Mod_GateSeqPanel::freeRateText (1.0), "20.00 Hz");
    EXPECT_EQ (Mod_GateSeqPanel::freeRateText (0.5), "1.10 Hz");

    ModRackFixture f;
    auto& p = gate (f.add (18));
    EXPECT_TRUE (p.syncBtn.getToggleState());
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (0.0), "64");
    EXPECT_EQ (p.sizeBox.getTextFromValue (p.sizeBox.getValue()), "16");
    p.syncBtn.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (p.rateKnob.knob.getTextFromValue (1.0), "20.00 Hz");
    EXPECT_EQ (p.probKnob.knob.getTextFromValue (p.probKnob.knob.getValue()), "100%");
}

// A new unit: the defaults written, the handle naming the source, the display keys.
TEST (GateSeqPanel, NewUnit)
{
    ModRackFixture f;
    auto& p = gate (f.add (18));
    auto unit = f.unit (18100);
    EXPECT_EQ (p.getTitle(), "GATESQ1");
    EXPECT_EQ ((int) unit["a"], 1);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_EQ ((int) unit["d"], 1);
    EXPECT_FLOAT_EQ ((float) (double) unit["e0"], 0.85f);
    EXPECT_FLOAT_EQ ((float) (double) unit["f0"], 1.0f);
    EXPECT_FLOAT_EQ ((float) (double) unit["h0"], 15.0f);
    EXPECT_EQ (cellsInTree (unit), "0000000000000000");
    EXPECT_EQ (p.titleBar.srcHandle.description, "MA18100");
    EXPECT_EQ (p.rateKnob.dispKey, 1810000);
    EXPECT_EQ (p.probKnob.dispKey, 1810001);
    EXPECT_EQ (p.getPnlW(), 148);
    EXPECT_EQ (p.barColour.getARGB(), qx::modkit::barColourOf (juce::Colour (0xff2cb4ad)).getARGB());
}

// Layout in the rack's 180-px row at 148 wide.
TEST (GateSeqPanel, Layout)
{
    ModRackFixture f;
    auto& p = gate (f.add (18));
    ASSERT_EQ (p.getWidth(), 148);
    ASSERT_EQ (p.getHeight(), 180);
    EXPECT_EQ (p.grid.getBounds(), juce::Rectangle<int> (40, 4, 92, 92));
    EXPECT_EQ (p.orderSel.getBounds(), juce::Rectangle<int> (54, 98, 35, 21));
    EXPECT_EQ (p.syncBtn.getBounds(), juce::Rectangle<int> (28, 97, 24, 23));
    EXPECT_EQ (p.sizeBox.getBounds(), juce::Rectangle<int> (91, 97, 24, 23));
    EXPECT_EQ (p.diceBtn.getBounds(), juce::Rectangle<int> (116, 97, 28, 23));
    EXPECT_EQ (p.rateKnob.getBounds().getY() + p.rateKnob.getHeight(), p.probKnob.getBottom());
    EXPECT_EQ (p.rateKnob.getX(), 28);
    EXPECT_EQ (p.probKnob.getRight(), 144);
    EXPECT_EQ (p.grid.cells[15].getBounds(), juce::Rectangle<int> (67, 67, 21, 21));

    // A very small panel: nothing negative.
    p.setSize (10, 10);
    for (auto* c : p.getChildren())
        EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
}

// A press toggles the cell under it and a drag paints every further cell with that state; the
// start cell is not toggled again when the drag comes back to it. One gesture, one undo step.
TEST (GateSeqPanel, PaintDrag)
{
    ModRackFixture f;
    auto& p = gate (f.add (18));
    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    auto& g = p.grid;
    g.mouseDown (PanelFixture::event (g, centreOf (0), juce::ModifierKeys::leftButtonModifier));
    for (int cell : { 1, 2, 1, 0, 6 })
        g.mouseDrag (PanelFixture::event (g, centreOf (cell), juce::ModifierKeys::leftButtonModifier));
    g.mouseUp (PanelFixture::event (g, centreOf (6)));
    EXPECT_EQ (cellsInTree (f.unit (18100)), "1110001000000000");
    EXPECT_EQ (f.undoSteps(), before + 1);

    // Starting on an on cell clears every cell crossed.
    g.mouseDown (PanelFixture::event (g, centreOf (1), juce::ModifierKeys::leftButtonModifier));
    g.mouseDrag (PanelFixture::event (g, centreOf (2), juce::ModifierKeys::leftButtonModifier));
    g.mouseDrag (PanelFixture::event (g, centreOf (3), juce::ModifierKeys::leftButtonModifier));
    g.mouseUp (PanelFixture::event (g, centreOf (3)));
    EXPECT_EQ (cellsInTree (f.unit (18100)), "1000001000000000");
    EXPECT_EQ (f.undoSteps(), before + 2);

    f.undo();
    EXPECT_EQ (cellsInTree (f.unit (18100)), "1110001000000000");
    EXPECT_TRUE (p.grid.cells[2].getToggleState()) << "the cells follow the tree";

    // Outside the raster (the grid's right margin) nothing happens.
    g.mouseDown (PanelFixture::event (g, { 90.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (cellsInTree (f.unit (18100)), "1110001000000000");
}

// Power off: the grid ignores presses, the marker hides, every control and the handle are off.
TEST (GateSeqPanel, PowerOff)
{
    ModRackFixture f;
    auto& p = gate (f.add (18));
    p.titleBar.powerButton.setToggleState (false, juce::sendNotificationSync);
    p.pwrStateChanged();
    EXPECT_FALSE (p.grid.isEnabled());
    EXPECT_FALSE (p.diceBtn.isEnabled());
    EXPECT_FALSE (p.rateKnob.isEnabled());
    EXPECT_FALSE (p.titleBar.srcHandle.isVisible());
    p.grid.mouseDown (PanelFixture::event (p.grid, centreOf (5), juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (cellsInTree (f.unit (18100)), "0000000000000000");
    EXPECT_FALSE (p.grid.marker.isVisible());
}

// The dice: a cell is on exactly when its draw is above 0.55; only the cells are written, all
// sixteen whatever the size, in one undo step.
TEST (GateSeqPanel, DiceWithInjectedGenerator)
{
    ModRackFixture f;
    auto& p = gate (f.restore (18100, { { "h0", 3.0 }, { "d", 4 }, { "e0", 0.2 } }));
    const std::vector<float> draws { 0.56f, 0.55f, 0.0f, 0.99f, 0.9f, 0.1f, 0.551f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.4f, 0.95f, 0.5f, 1.0f };
    size_t next = 0;
    p.grid.draw = [&] { return draws[next++ % draws.size()]; };
    const auto others = nonCellProperties (f.unit (18100));
    f.um().beginNewTransaction();
    const int before = f.undoSteps();
    p.diceBtn.triggerClick();
    f.settle();
    EXPECT_EQ (next, 16u);
    EXPECT_EQ (cellsInTree (f.unit (18100)), "1001101101010101");
    EXPECT_EQ (nonCellProperties (f.unit (18100)), others);
    EXPECT_EQ (f.undoSteps(), before + 1);
}

// Initialize clears the cells and resets size, sync, order and knobs, with undo.
TEST (GateSeqPanel, InitializeResets)
{
    ModRackFixture f;
    auto& p = gate (f.restore (18100, { { "b", 0 }, { "d", 7 }, { "e0", 0.1 }, { "e1", 20101 }, { "f0", 0.3 }, { "h0", 4.0 }, { "g12", 1 }, { "g25", 1 } }));
    f.um().beginNewTransaction();
    p.initialize();
    f.settle();
    auto unit = f.unit (18100);
    EXPECT_EQ (cellsInTree (unit), "0000000000000000");
    EXPECT_FLOAT_EQ ((float) (double) unit["h0"], 15.0f);
    EXPECT_EQ ((int) unit["b"], 1);
    EXPECT_EQ ((int) unit["d"], 1);
    EXPECT_FLOAT_EQ ((float) (double) unit["e0"], 0.85f);
    EXPECT_EQ ((int) unit["e1"], 0);
    EXPECT_EQ (p.sizeBox.getTextFromValue (p.sizeBox.getValue()), "16");
    f.undo();
    EXPECT_EQ ((int) f.unit (18100)["g25"], 1);
}

// The marker follows the published step: hidden before the first step (-1) and while nothing
// is published, clamped to the last cell above 15, hidden while the grid is disabled.
TEST (GateSeqPanel, MarkerFollowsTheEngine)
{
    ModRackFixture f;
    auto& p = gate (f.add (18));
    auto& g = p.grid;
    const int key = 18100 * 100 + 50;
    g.updateMarker();
    EXPECT_EQ (g.markerCell(), -1);
    EXPECT_FALSE (g.marker.isVisible());
    struct Case
    {
        float published;
        int cell;
    };
    for (const auto& c : { Case { 5.0f, 5 }, Case { -1.0f, -1 }, Case { 99.0f, 15 }, Case { 0.0f, 0 },
                           Case { std::numeric_limits<float>::quiet_NaN(), -1 }, Case { 15.0f, 15 } })
    {
        f.data().srcDispVals.set (key, c.published);
        g.updateMarker();
        EXPECT_EQ (g.markerCell(), c.cell) << c.published;
        EXPECT_EQ (g.marker.isVisible(), c.cell >= 0) << c.published;
        if (c.cell >= 0)
            EXPECT_EQ (g.marker.getDrawableBounds().toNearestInt(), GateSeqGridPanel::cellBounds (c.cell).reduced (1));
    }
    g.setEnabled (false);
    EXPECT_FALSE (g.marker.isVisible());
    g.setEnabled (true);
    EXPECT_TRUE (g.marker.isVisible());

    // The poll runs only while the grid is showing and enabled.
    {
        qx::modkit::ScopedShowing showing (true);
        g.updateActivity();
        EXPECT_TRUE (g.isTimerRunning (GateSeqGridPanel::pollTimer));
        g.setEnabled (false);
        EXPECT_FALSE (g.isTimerRunning (GateSeqGridPanel::pollTimer));
    }
}

// Outside input: odd sizes, cells and knob values draw and bind without writing anything but the
// missing settings (at what the engine plays), without undo; a restored unit plays rate 0.5.
TEST (GateSeqPanel, BadInputWritesNothing)
{
    for (const auto& size : { juce::var (0.0), juce::var (1e9), juce::var ("text"), juce::var (std::numeric_limits<double>::quiet_NaN()) })
    {
        ModRackFixture f;
        f.restore (18100, { { "h0", size }, { "g10", std::numeric_limits<double>::infinity() }, { "g11", "x" }, { "d", 99 } });
        f.settle();
        auto unit = f.unit (18100);
        auto& p = gate (f.panel (18100));
        EXPECT_EQ (f.undoSteps(), 0);
        EXPECT_TRUE (unit["h0"].equalsWithSameType (size) || (size.isDouble() && std::isnan ((double) size)));
        EXPECT_EQ ((int) unit["d"], 99);
        EXPECT_FLOAT_EQ ((float) (double) unit["e0"], 0.5f);
        EXPECT_FLOAT_EQ ((float) (double) unit["f0"], 1.0f);
        const auto text = p.sizeBox.getTextFromValue (p.sizeBox.getValue());
        EXPECT_TRUE (text == "2" || text == "16") << text;
        p.setSize (148, 180);
        EXPECT_TRUE (PanelFixture::isDrawn (PanelFixture::paint (p, 1.0f)));
    }
}
