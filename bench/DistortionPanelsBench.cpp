// Cost of the distortion-unit panels (Lo-fi, Clipper, OD/Dist, Fold, Pulse Mod, Ring Mod) on the
// message thread: one panel built and bound to a unit at its defaults; one full paint of a bound
// panel at scale 1 and 2; and one rebuild of each display's drawing (the clipper's curve of 1024
// points, the lo-fi staircase of 512, the fold curve of 128). Times in microseconds.

#include <memory>

#include "BenchSupport.h"
#include "PanelBenchUnit.h"
#include "core/PluginProcessor.h"
#include "gui/effects/DistortionPanels.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
using DistUnit = qxbench::PanelUnit;

void BM_DistPanelBuildAndBind (benchmark::State& state)
{
    DistUnit unit ((int) state.range (0));
    for (auto _ : state)
    {
        auto panel = unit.build();
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_DistPanelBuildAndBind)->DenseRange (29, 34)->Unit (benchmark::kMicrosecond);

void BM_DistPanelPaint (benchmark::State& state)
{
    DistUnit unit ((int) state.range (0));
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
BENCHMARK (BM_DistPanelPaint)
    ->Args ({ 29, 1 })
    ->Args ({ 30, 1 })
    ->Args ({ 31, 1 })
    ->Args ({ 32, 1 })
    ->Args ({ 33, 1 })
    ->Args ({ 34, 1 })
    ->Args ({ 30, 2 })
    ->Args ({ 29, 2 })
    ->Unit (benchmark::kMicrosecond);

void BM_ClipCurve1024 (benchmark::State& state)
{
    const juce::Rectangle<float> r (62, 5, 133, 109);
    int mode = 0;
    for (auto _ : state)
    {
        auto path = FX_ClipPnl::curvePath (mode, r);
        benchmark::DoNotOptimize (path);
        mode = (mode + 1) & 3;
    }
}
BENCHMARK (BM_ClipCurve1024)->Unit (benchmark::kMicrosecond);

void BM_LofiStaircase512 (benchmark::State& state)
{
    juce::dsp::LookupTableTransform<float> wave ([] (float x) { return 1.0f - (0.5f * std::sin (juce::MathConstants<float>::twoPi * x) + 0.5f); },
                                                 0.0f, 1.0f, 128);
    int step = 1;
    for (auto _ : state)
    {
        auto path = LofiDispPanel::staircase (192, 107, step, 128.0, 2.14f, wave);
        benchmark::DoNotOptimize (path);
        step = step % 128 + 1;
    }
}
BENCHMARK (BM_LofiStaircase512)->Unit (benchmark::kMicrosecond);

void BM_FoldCurve128 (benchmark::State& state)
{
    DistUnit unit (32);
    auto panel = unit.build();
    auto& fold = dynamic_cast<FX_FoldPnl&> (*panel);
    float drive = 0.0f;
    for (auto _ : state)
    {
        drive = drive > 1.0f ? 0.0f : drive + 0.01f;
        auto path = fold.curvePath (fold.displayRect, drive);
        benchmark::DoNotOptimize (path);
    }
}
BENCHMARK (BM_FoldCurve128)->Unit (benchmark::kMicrosecond);
} // namespace
