// Cost of the filter and EQ panels (Biquad, Ladder, 3-band EQ, Formant, Tilt EQ) on the message
// thread: one three-band EQ curve rebuild from a published response; one tilt EQ display frame
// with a new curve; one handle drag step of the three-band EQ (constrain, convert, write both
// knobs through their bindings); one panel built and bound at its unit's defaults; one full paint
// of a bound panel at scale 1 and 2. Times in microseconds.

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "gui/effects/FilterPanels.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// One unit of a given type in a processor of its own, from which build() can make a bound panel
// repeatedly. The unit's node joins the master tree before a panel is built on it.
struct FilterUnit
{
    explicit FilterUnit (int t) : type (t)
    {
        processor.prepareToPlay (48000.0, 512);
        unit = juce::ValueTree ("F" + juce::String (id()));
        processor.masterTree.appendChild (unit, nullptr);
    }

    ~FilterUnit() { processor.releaseResources(); }

    // Type 26 gives 26100, so its node is named F26100.
    int id() const { return type * 1000 + 100; }

    std::unique_ptr<FX_UnitPanelBase> build()
    {
        // The type must have a row in the panel table, since the result is dereferenced to find
        // the maker.
        const auto* row = qx::fxpanels::rowOf (type);
        auto panel = qx::fxpanels::makerOf (*row) (*row, id(), unit, processor.undoManager, processor.masterData, nullptr);
        // The node starts with no properties, so missing settings are filled in before the
        // controls are attached to it.
        panel->fillMissingSettings();
        panel->setAttaches (panel->unitTree);
        panel->setBounds (0, 0, panel->getPnlW(), 202);
        return panel;
    }

    const int type;
    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 }; // nothing scheduled runs during a measurement
    AudioPluginAudioProcessor processor;
    juce::ValueTree unit;
};

// Eighty linear gains tracing one cycle of a sine in decibels, a boost and then a cut of up to
// lift dB. With a lift of 9, entry 0 is 0 dB (gain 1.0) and entry 20 is about +9 dB (gain 2.82).
std::vector<double> response (double lift)
{
    std::vector<double> v (80);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = std::pow (10.0, lift * std::sin ((double) i * 0.08) / 20.0);
    return v;
}

void BM_EqCurveRebuild (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    EqDispPanel display (26100, data);
    display.setBounds (0, 0, 166, 79);
    auto values = response (9.0);
    // The response is written once, before the loop, so publishing it is not timed.
    data.dispCurves.write (26100, values.data(), (int) values.size());
    for (auto _ : state)
    {
        // The key is the unit id times 100 plus 50, here 26100 to 2610050. It is set anew before
        // each rebuild, inside the timed part.
        data.dispVals.set (2610050, 1.0f);
        benchmark::DoNotOptimize (display.createPath());
    }
}
BENCHMARK (BM_EqCurveRebuild)->Unit (benchmark::kMicrosecond);

void BM_TiltFrame (benchmark::State& state)
{
    juce::UndoManager um;
    MasterData data (um);
    TiltEqDispPanel display (28100, data);
    display.setBounds (0, 0, 164, 107);
    auto values = response (12.0);
    data.dispCurves.write (28100, values.data(), (int) values.size());
    float centre = 0.0f;
    for (auto _ : state)
    {
        // Climbs in steps of 0.01 until it passes 1, then returns to 0, so that successive frames
        // get different values.
        centre = centre > 1.0f ? 0.0f : centre + 0.01f;
        data.dispVals.set (2810051, centre);
        data.dispVals.set (2810050, 1.0f);
        benchmark::DoNotOptimize (display.refreshCurve());
    }
}
BENCHMARK (BM_TiltFrame)->Unit (benchmark::kMicrosecond);

void BM_EqHandleDragStep (benchmark::State& state)
{
    FilterUnit unit (26);
    auto panel = unit.build();
    auto& eq = dynamic_cast<FX_3BndEQPnl&> (*panel);
    auto& d = eq.display;
    auto& handle = *d.bandHandles[1];
    int x = 0;
    for (auto _ : state)
    {
        // As 7 and 200 share no factor, x takes all 200 values before repeating. The requested y
        // falls from 90 at x = 0 to -9 at x = 199, so the constraint also meets positions above
        // the top edge.
        x = (x + 7) % 200;
        handle.setBounds (MyConstrainer3::constrain ({ x, 90 - x / 2, 14, 14 }, d.bandRegions[1], 14));
        // No mouse is involved: the dragged band is set by hand to match bandHandles[1], and the
        // update is called directly, so the knob writes finish inside the iteration instead of
        // waiting for the message loop.
        d.draggedBand = 1;
        d.handleAsyncUpdate();
        state.PauseTiming();
        // Cleared off the clock, so that no step starts with the undo history of the steps before
        // it.
        unit.processor.undoManager.clearUndoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EqHandleDragStep)->Unit (benchmark::kMicrosecond);

void BM_FilterPanelBuildAndBind (benchmark::State& state)
{
    FilterUnit unit ((int) state.range (0));
    for (auto _ : state)
    {
        auto panel = unit.build();
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        // Destroyed while the timer is paused, so the figure covers building and binding only.
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_FilterPanelBuildAndBind)->Arg (24)->Arg (25)->Arg (26)->Arg (27)->Arg (28)->Unit (benchmark::kMicrosecond);

void BM_FilterPanelPaint (benchmark::State& state)
{
    FilterUnit unit ((int) state.range (0));
    const float scale = (float) state.range (1);
    auto panel = unit.build();
    // The panel keeps its logical size and the transform below enlarges the drawing, so the image
    // must be scaled to match: a height of 202 becomes 404 at scale 2.
    juce::Image image (juce::Image::ARGB, (int) ((float) panel->getWidth() * scale), (int) ((float) panel->getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_FilterPanelPaint)
    ->Args ({ 24, 1 })
    ->Args ({ 24, 2 })
    ->Args ({ 25, 1 })
    ->Args ({ 25, 2 })
    ->Args ({ 26, 1 })
    ->Args ({ 26, 2 })
    ->Args ({ 27, 1 })
    ->Args ({ 27, 2 })
    ->Args ({ 28, 1 })
    ->Args ({ 28, 2 })
    ->Unit (benchmark::kMicrosecond);
} // namespace
