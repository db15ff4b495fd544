// Cost of the delay panels on the message thread: one response-curve rebuild of the filter
// display (96 magnitudes and the stroked path), one idle frame of its animator, and the build,
// bind, layout and paint of the Simple Delay and Filter Delay panels.

#include <memory>
#include <type_traits>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "gui/effects/FX_FltDlPnl.h"
#include "gui/effects/FX_SmpDlPnl.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// The processor is prepared before a benchmark uses its data and released at the end. The time
// scale comes first among the members so that it covers the processor's whole life.
struct Host
{
    Host() { processor.prepareToPlay (48000.0, 512); }
    ~Host() { processor.releaseResources(); }

    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 };
    AudioPluginAudioProcessor processor;
};

/** A published band-pass section (the Filter Delay's at its middle settings). */
void publish (MasterData& data, int unitId)
{
    // Read as three numerator and then three denominator values, these fit a band-pass: 0.0551 + 0
    // - 0.0551 is 0, so nothing passes at zero frequency, and the fourth value is 1, the
    // normalised leading denominator term.
    const float c[6] = { 0.0551f, 0.0f, -0.0551f, 1.0f, -1.8736f, 0.8898f };
    // The coefficients are written before the value in slot 50, so whoever reacts to that value
    // finds them in place. For unit 12100 the key is 1210050.
    data.fltDispVals.write (unitId, c, 6);
    data.dispVals.set (unitId * 100 + 50, 1.0f);
}

void BM_FilterCurveRebuild (benchmark::State& state)
{
    Host host;
    juce::Component owner;
    FxFilterDispPanel disp (12100, host.processor.masterData);
    owner.addAndMakeVisible (disp);
    disp.setBounds (0, 0, 112, 136);
    for (auto _ : state)
    {
        // Publishes anew before each rebuild, inside the timed loop, so the small cost of writing
        // the values is part of the result.
        publish (host.processor.masterData, 12100);
        // A rebuild that reports false fails the benchmark instead of being counted as a quick
        // one.
        if (! disp.createPath())
            state.SkipWithError ("no rebuild");
    }
}
BENCHMARK (BM_FilterCurveRebuild)->Unit (benchmark::kMicrosecond);

void BM_FilterIdleFrame (benchmark::State& state)
{
    Host host;
    juce::Component owner;
    FxFilterDispPanel disp (12100, host.processor.masterData);
    owner.addAndMakeVisible (disp);
    // Nothing is published in this benchmark, which is what makes the frames idle.
    owner.setVisible (true);
    disp.setBounds (0, 0, 112, 136);
    for (auto _ : state)
        benchmark::DoNotOptimize (disp.anim.tick (0.016));
    // Checked after the loop, so a single rebuild in any of the frames is enough to fail the run.
    if (disp.rebuilds != 0)
        state.SkipWithError ("an idle frame rebuilt");
}
BENCHMARK (BM_FilterIdleFrame)->Unit (benchmark::kNanosecond);

template <typename Panel>
void BM_DelayPanelBuildBindPaint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    // Chosen by panel type: the simple delay gives 10 and id 10100, anything else gives 12 and id
    // 12100. Another panel type would need its own case.
    const int type = std::is_same_v<Panel, FX_SmpDlPnl> ? 10 : 12;
    const int id = type * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    p.masterTree.appendChild (unit, nullptr);
    juce::Image image (juce::Image::ARGB, 383, 200, true);
    for (auto _ : state)
    {
        // Built and destroyed in each pass, so both ends of its life are timed. The unit outlives
        // it, and settings stored by the first pass remain for the following ones.
        Panel panel (id, type == 10 ? "DELAY" : "FILTER DELAY", unit, p.undoManager, p.masterData);
        panel.fillMissingSettings();
        // Binding comes after the missing settings are filled and before the layout and paint, so
        // the painted panel is a bound one.
        panel.setAttaches (unit);
        panel.setBounds (0, 0, panel.getPnlW(), 200);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_DelayPanelBuildBindPaint, FX_SmpDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanelBuildBindPaint, FX_FltDlPnl)->Unit (benchmark::kMicrosecond);

// Times painting alone: the panel is built, bound and sized once before the loop, so subtracting
// this from the build benchmark gives a rough cost of building.
template <typename Panel>
void BM_DelayPanelPaint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    const int type = std::is_same_v<Panel, FX_SmpDlPnl> ? 10 : 12;
    const int id = type * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    p.masterTree.appendChild (unit, nullptr);
    Panel panel (id, "DELAY", unit, p.undoManager, p.masterData);
    panel.fillMissingSettings();
    panel.setAttaches (unit);
    panel.setBounds (0, 0, panel.getPnlW(), 200);
    // One image serves the whole run and is not cleared between passes, so its allocation is not
    // part of the time.
    juce::Image image (juce::Image::ARGB, 383, 200, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_DelayPanelPaint, FX_SmpDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanelPaint, FX_FltDlPnl)->Unit (benchmark::kMicrosecond);
} // namespace
