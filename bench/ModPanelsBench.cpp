// Cost of the modulation panels on the message thread: build, bind, lay out and paint of each
// panel, a repaint of a bound panel, and one evaluation of each kind of value text.

#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "gui/effects/ModPanelTexts.h"
#include "gui/effects/ModPanels.h"
#include "gui/rack/TimeData.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// Prepares the processor before a benchmark uses it and releases its resources before the members
// are destroyed.
struct Host
{
    Host() { processor.prepareToPlay (48000.0, 512); }
    ~Host() { processor.releaseResources(); }

    // Comes before the processor so that it already applies while the processor is constructed.
    // The benchmarks in this file never run the message loop; all the work they time is called
    // directly.
    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 };
    AudioPluginAudioProcessor processor;
};

// Maps a panel class to the type number its unit id is made from. The primary template is only
// declared, so benchmarking a panel without a specialisation fails to compile instead of running
// with a wrong id.
template <typename Panel>
struct TypeOf;
template <> struct TypeOf<FX_ChorusPnl> { static constexpr int value = 15; };
template <> struct TypeOf<FX_TriChorusPnl> { static constexpr int value = 16; };
template <> struct TypeOf<FX_VibratoPnl> { static constexpr int value = 17; };
template <> struct TypeOf<FX_FlangerPnl> { static constexpr int value = 18; };
template <> struct TypeOf<FX_BbpFlangerPnl> { static constexpr int value = 19; };
template <> struct TypeOf<FX_PhaserPnl> { static constexpr int value = 20; };
template <> struct TypeOf<FX_DualCombPnl> { static constexpr int value = 21; };

// Times a panel's whole life: construction, binding, layout, paint and, since the panel is local
// to the loop body, destruction.
template <typename Panel>
void BM_ModPanelBuildBindPaint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    // For FX_ChorusPnl this is 15 * 1000 + 100 = 15100, and the unit's tree type becomes "F15100".
    const int id = TypeOf<Panel>::value * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    // A ValueTree is a handle to shared data, so the panel and the master tree work on the same
    // unit. It outlives each panel: whatever the first pass writes into it is still there for the
    // later passes.
    p.masterTree.appendChild (unit, nullptr);
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    for (auto _ : state)
    {
        Panel panel (id, "MOD", unit, p.undoManager, p.masterData);
        panel.fillMissingSettings();
        panel.setAttaches (unit);
        // The panel chooses its own width, but the image is 200 pixels wide; anything beyond that
        // is clipped and costs less to draw.
        panel.setBounds (0, 0, panel.getPnlW(), 200);
        juce::Graphics g (image);
        // Paints the panel together with its children. The true argument ignores the component's
        // own alpha level.
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_ChorusPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_TriChorusPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_VibratoPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_FlangerPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_BbpFlangerPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_PhaserPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelBuildBindPaint, FX_DualCombPnl)->Unit (benchmark::kMicrosecond);

// The panel is built and bound once, ahead of the loop, so the difference from
// BM_ModPanelBuildBindPaint is roughly the cost of building, binding and laying out.
template <typename Panel>
void BM_ModPanelPaint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    const int id = TypeOf<Panel>::value * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    p.masterTree.appendChild (unit, nullptr);
    Panel panel (id, "MOD", unit, p.undoManager, p.masterData);
    panel.fillMissingSettings();
    panel.setAttaches (unit);
    panel.setBounds (0, 0, panel.getPnlW(), 200);
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    for (auto _ : state)
    {
        // A new context for each pass, so that no clip, colour or font set by one paint carries
        // over to the next.
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_ModPanelPaint, FX_ChorusPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelPaint, FX_PhaserPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_ModPanelPaint, FX_DualCombPnl)->Unit (benchmark::kMicrosecond);

/** One value text of each kind, at a value that moves through the range. */
void BM_ModValueText (benchmark::State& state)
{
    using namespace qx::modtext;
    // Has to be declared before the table: the synced-rate lambda holds a reference to it, and
    // must not outlive it.
    juce::SharedResourcePointer<TimeData> names;
    const std::function<juce::String (double)> texts[] = {
        percent,
        plainHundred,
        signedPercent,
        signedHundred,
        highPass,
        lowPass,
        signedGain,
        modDelay,
        [] (double v) { return freeRate (v, 2.9, 0.1); },
        [&] (double v) { return syncedRate (v, true, 2.9, 0.1, *names); },
        [] (double v) { return threeRange (20000.0 * v); },
        reverbLowPass,
        reverbHighPass,
        preDelay,
        fineGain,
        releaseTime,
        phaserCentre,
        [] (double v) { return combDelay (v, true); },
    };
    // The benchmark argument is the index into the table: 0 times percent, 17 times combDelay.
    // Every kind is called through std::function, so the results share the same call overhead and
    // can be compared.
    const auto& text = texts[(size_t) state.range (0)];
    double v = 0.0;
    for (auto _ : state)
    {
        // The value drops back to 0.001 once it has passed 0.99, so each call formats a different
        // number from the one before.
        v = v > 0.99 ? 0.001 : v + 0.0137;
        benchmark::DoNotOptimize (text (v));
    }
}
// DenseRange includes both ends, giving 18 runs for the 18 table entries. A text added to the
// table needs the upper bound raised too, or it is never timed.
BENCHMARK (BM_ModValueText)->DenseRange (0, 17)->Unit (benchmark::kNanosecond);
} // namespace
