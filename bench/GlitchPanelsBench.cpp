// Cost of the glitch-unit panels (Tape Stop, Reverse, Repeat, Env Trig) on the message thread:
// one panel built and bound to a unit at its defaults; one full paint of a bound panel at scale
// 1 and 2; and one rebuild of the Env Trig envelope drawing. Times in microseconds.

#include <memory>

#include "BenchSupport.h"
#include "PanelBenchUnit.h"
#include "core/PluginProcessor.h"
#include "gui/effects/EnvDispPanel.h"
#include "gui/rack/FX_UnitPanelBase.h"
#include "gui/rack/FxPanelTable.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
using GlitchUnit = qxbench::PanelUnit;

void BM_GlitchPanelBuildAndBind (benchmark::State& state)
{
    GlitchUnit unit ((int) state.range (0));
    for (auto _ : state)
    {
        auto panel = unit.build();
        benchmark::DoNotOptimize (panel.get());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_GlitchPanelBuildAndBind)->Arg (44)->Arg (45)->Arg (46)->Arg (47)->Unit (benchmark::kMicrosecond);

void BM_GlitchPanelPaint (benchmark::State& state)
{
    GlitchUnit unit ((int) state.range (0));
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
BENCHMARK (BM_GlitchPanelPaint)
    ->Args ({ 44, 1 })
    ->Args ({ 45, 1 })
    ->Args ({ 46, 1 })
    ->Args ({ 47, 1 })
    ->Args ({ 47, 2 })
    ->Unit (benchmark::kMicrosecond);

void BM_EnvDispCreatePath (benchmark::State& state)
{
    EnvDispPanel display;
    display.setSize (118, 81);
    float v = 0.0f;
    for (auto _ : state)
    {
        v = v > 1.0f ? 0.0f : v + 0.01f;
        display.decay = v;
        display.createPath();
    }
}
BENCHMARK (BM_EnvDispCreatePath)->Unit (benchmark::kMicrosecond);
} // namespace
