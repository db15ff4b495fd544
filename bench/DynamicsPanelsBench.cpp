// Cost of the dynamics panels (Compressor, Gate, Env Shaper, Limiter) on the message thread: one
// compressor display frame over a full published history (512 values, the level moving every
// frame so the dot and bar are redrawn); one rebuild of the transfer curve and crosshair; one
// panel built and bound at its unit's defaults; one full paint of a bound panel at scale 1 and 2.
// Times in microseconds.

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "gui/effects/CompDispPanel.h"
#include "gui/effects/DynamicsPanels.h"
#include "gui/effects/GateDispPanel.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// Holds a processor with one effect unit in its state and builds panels for that unit. A panel
// keeps using the processor and the tree, so benchmarks declare this first and their panel after
// it, which destroys the panel first.
struct DynUnit
{
    explicit DynUnit (int t) : type (t)
    {
        processor.prepareToPlay (48000.0, 512);
        // The tree name comes from id(), which reads type; type is the first member and so is
        // already set. Type 37 gives "F37100".
        unit = juce::ValueTree ("F" + juce::String (id()));
        processor.masterTree.appendChild (unit, nullptr);
    }

    ~DynUnit() { processor.releaseResources(); }

    int id() const { return type * 1000 + 100; }

    // Finds the table row for the type, lets the row's maker create the panel, then fills
    // settings, binds, sizes and finally updates the display. The type has to be one the table has
    // a row for, because the row is used at once.
    std::unique_ptr<FX_UnitPanelBase> build()
    {
        const auto* row = qx::fxpanels::rowOf (type);
        auto panel = qx::fxpanels::makerOf (*row) (*row, id(), unit, processor.undoManager, processor.masterData, nullptr);
        panel->fillMissingSettings();
        panel->setAttaches (panel->unitTree);
        panel->setBounds (0, 0, panel->getPnlW(), 202);
        // The cast gives null for other panels, so just the compressor and gate push to a display.
        // This comes after binding and sizing, so the display is updated from a panel that has
        // both.
        if (auto* comp = dynamic_cast<FX_CompPnl*> (panel.get()))
            comp->pushToDisplay();
        if (auto* gate = dynamic_cast<FX_GatePnl*> (panel.get()))
            gate->pushToDisplay();
        return panel;
    }

    const int type;
    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 }; // nothing scheduled runs during a measurement
    AudioPluginAudioProcessor processor;
    juce::ValueTree unit;
};

void BM_CompDispFrame (benchmark::State& state)
{
    juce::UndoManager um;
    // The data object is built on the undo manager, so the manager is declared first and destroyed
    // last.
    MasterData data (um);
    CompDispPanel display (37100, nullptr, data);
    display.setBounds (0, 0, 139, 130);
    display.setThreshAndRatio (0.5f, 0.5f);
    std::vector<double> history (512);
    // The values swing between 0.1 and 0.5, a moving history instead of a flat line.
    for (size_t i = 0; i < history.size(); ++i)
        history[i] = 0.3 + 0.2 * std::sin ((double) i * 0.1);
    float level = 0.2f;
    for (auto _ : state)
    {
        // Publishing the new history and level happens while the clock is stopped, so the
        // display's own frame is what gets timed.
        state.PauseTiming();
        level = level > 0.9f ? 0.2f : level + 0.01f; // a new peak every frame
        // The last entry carries the level plus 1: at a level of 0.21 it is 1.21, well outside the
        // range of the other 511 values.
        history[511] = level + 1.0;
        data.dispCurves.write (37100, history.data(), (int) history.size());
        // The key is the unit id times 100 plus 50, written out for 37100, so it must change along
        // with the id.
        data.dispVals.set (3710050, level);
        state.ResumeTiming();
        benchmark::DoNotOptimize (display.onFrame());
    }
}
BENCHMARK (BM_CompDispFrame)->Unit (benchmark::kMicrosecond);

void BM_DynDispCurve (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    std::unique_ptr<DynDispPanel> display;
    // Argument 37 picks the compressor display and any other value the gate's; the loop then
    // drives both through their common base.
    if (state.range (0) == 37)
        display = std::make_unique<CompDispPanel> (37100, nullptr, data);
    else
        display = std::make_unique<GateDispPanel> (38100, nullptr, data);
    display->setBounds (0, 0, 139, 130);
    float v = 0.0f;
    for (auto _ : state)
    {
        // The two settings move in opposite directions, 0.01 and 0.99 on the first pass, so no
        // call repeats the values of the one before.
        v = v > 1.0f ? 0.0f : v + 0.01f;
        display->setThreshAndRatio (v, 1.0f - v);
    }
}
BENCHMARK (BM_DynDispCurve)->Arg (37)->Arg (38)->Unit (benchmark::kMicrosecond);

void BM_DynamicsPanelBuildAndBind (benchmark::State& state)
{
    DynUnit unit ((int) state.range (0));
    for (auto _ : state)
    {
        auto panel = unit.build();
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        // The panel is destroyed with the clock stopped, so this figure covers building and
        // binding without teardown.
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_DynamicsPanelBuildAndBind)->Arg (37)->Arg (38)->Arg (39)->Arg (40)->Unit (benchmark::kMicrosecond);

void BM_DynamicsPanelPaint (benchmark::State& state)
{
    DynUnit unit ((int) state.range (0));
    const float scale = (float) state.range (1);
    auto panel = unit.build();
    // The image grows with the scale, so the whole panel fits: the height of 202 becomes 404 at
    // scale 2, with four times the pixels.
    juce::Image image (juce::Image::ARGB, (int) ((float) panel->getWidth() * scale), (int) ((float) panel->getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        // The Graphics is new in each pass, so the scale is applied once and does not build up
        // over the run.
        g.addTransform (juce::AffineTransform::scale (scale));
        panel->paintEntireComponent (g, true);
    }
}
// The pairs are unit type and scale. Types 39 and 40 are painted at scale 1 only, so they have no
// figure for scale 2.
BENCHMARK (BM_DynamicsPanelPaint)
    ->Args ({ 37, 1 })
    ->Args ({ 37, 2 })
    ->Args ({ 38, 1 })
    ->Args ({ 38, 2 })
    ->Args ({ 39, 1 })
    ->Args ({ 40, 1 })
    ->Unit (benchmark::kMicrosecond);
} // namespace
