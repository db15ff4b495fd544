// Cost of the tremolo/pan, wow/flutter and reverb panels on the message thread: one panel built
// and bound to a unit at its defaults; one full paint of a bound panel at scale 1 and 2; one
// refresh of the tremolo/pan display (its two curves of 128 points rebuilt); one frame of the
// wow/flutter display (its dot moved). Times in microseconds.

#include <memory>

#include "BenchSupport.h"
#include "PanelBenchUnit.h"
#include "core/MasterData.h"
#include "gui/effects/TremoloReverbPanels.h"

namespace
{
using Unit = qxbench::PanelUnit;

void BM_TremReverbPanelBuildAndBind (benchmark::State& state)
{
    Unit unit ((int) state.range (0));
    for (auto _ : state)
    {
        auto panel = unit.build();
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_TremReverbPanelBuildAndBind)->Arg (22)->Arg (23)->Arg (41)->Arg (42)->Arg (43)->Unit (benchmark::kMicrosecond);

void BM_TremReverbPanelPaint (benchmark::State& state)
{
    Unit unit ((int) state.range (0));
    const float scale = (float) state.range (1);
    auto panel = unit.build();
    juce::Image image (juce::Image::ARGB, (int) ((float) panel->getWidth() * scale), (int) ((float) panel->getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_TremReverbPanelPaint)
    ->Args ({ 22, 1 })
    ->Args ({ 23, 1 })
    ->Args ({ 41, 1 })
    ->Args ({ 42, 1 })
    ->Args ({ 43, 1 })
    ->Args ({ 22, 2 })
    ->Args ({ 43, 2 })
    ->Unit (benchmark::kMicrosecond);

/** One refresh of the tremolo/pan display: both curves rebuilt (the shape changes each time). */
void BM_TrePanRefresh (benchmark::State& state)
{
    Unit unit (22);
    auto panel = unit.build();
    auto& display = dynamic_cast<FX_TrePanPnl&> (*panel).display;
    float shape = 0.0f;
    for (auto _ : state)
    {
        shape = shape > 0.99f ? 0.0f : shape + 0.013f;
        benchmark::DoNotOptimize (display.rebuildCurves (TrePanWaveDispPanel::sanitised (1.0f, 0.25f, 0.1f, shape, 0.8f)));
    }
}
BENCHMARK (BM_TrePanRefresh)->Unit (benchmark::kMicrosecond);

/** One frame of the wow/flutter display: a new published phase, the dot moved along the curve. */
void BM_WowFlutterFrame (benchmark::State& state)
{
    Unit unit (23);
    auto panel = unit.build();
    auto& display = dynamic_cast<FX_WowFlutterPnl&> (*panel).display;
    const int key = unit.id() * 100 + 50;
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase = phase > 0.99f ? 0.0f : phase + 0.0071f;
        unit.processor.masterData.dispVals.set (key, phase);
        benchmark::DoNotOptimize (display.updatePosPath());
    }
}
BENCHMARK (BM_WowFlutterFrame)->Unit (benchmark::kMicrosecond);
} // namespace
