// Cost of the grain, mod and tape delay panels on the message thread: one wow/flutter curve
// build (128 steps, rounded and stroked), one frame of the dot with a new phase, and the build,
// bind, layout and paint of each panel.

#include <memory>
#include <type_traits>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "gui/effects/FX_GrnDlPnl.h"
#include "gui/effects/FX_ModDlPnl.h"
#include "gui/effects/FX_TapeDlPnl.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// Keeps a prepared processor alive for one benchmark. The time scale is declared before the
// processor, so it is already in force while the processor is built and still in force while it is
// destroyed.
struct Host
{
    Host() { processor.prepareToPlay (48000.0, 512); }
    ~Host() { processor.releaseResources(); }

    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 };
    AudioPluginAudioProcessor processor;
};

/** A display inside an owner with the tape knobs' defaults. */
struct Owner : public juce::Component,
               public WowFlutterDispOwner
{
    // The display gets its data and unit id directly, and the owner and display share one size, so
    // the curve is built for 110 x 79.
    explicit Owner (MasterData& data) : disp (data, 14100)
    {
        addAndMakeVisible (disp);
        setBounds (0, 0, 110, 79);
        disp.setBounds (0, 0, 110, 79);
    }
    // Constant values, so each curve build starts from the same shape and the timings are
    // comparable.
    Shape wowFlutterShape() const override { return { 0.5f, 0.5f, 0.1f }; }
    WowFlutterDispPanel disp;
};

void BM_WowCurveBuild (benchmark::State& state)
{
    Host host;
    Owner owner (host.processor.masterData);
    // A false result marks the run as failed, so a call that built nothing cannot pass as a very
    // fast build.
    for (auto _ : state)
        if (! owner.disp.updatePath())
            state.SkipWithError ("no curve");
}
BENCHMARK (BM_WowCurveBuild)->Unit (benchmark::kMicrosecond);

void BM_WowDotFrame (benchmark::State& state)
{
    Host host;
    Owner owner (host.processor.masterData);
    // The curve is built once, untimed, so the loop measures the dot without it.
    owner.disp.updatePath();
    float phase = 0.0f;
    for (auto _ : state)
    {
        // The phase climbs by 0.003 and restarts at 0.001 once above 0.99, so it differs from the
        // previous frame on each pass, the wrap included.
        phase = phase > 0.99f ? 0.001f : phase + 0.003f;
        // The key is the unit id times 100 plus a slot number: 14100 and slot 50 give 1410050.
        host.processor.masterData.dispVals.set (14100 * 100 + 50, phase);
        if (! owner.disp.updatePosPath())
            state.SkipWithError ("no dot");
    }
}
BENCHMARK (BM_WowDotFrame)->Unit (benchmark::kMicrosecond);

template <typename Panel>
constexpr int typeOf()
{
    // The type number is picked at compile time. Any panel other than the first two falls through
    // to 14, so a new panel type needs its own branch here.
    return std::is_same_v<Panel, FX_GrnDlPnl> ? 11 : (std::is_same_v<Panel, FX_ModDlPnl> ? 13 : 14);
}

template <typename Panel>
void BM_DelayPanel2BuildBindPaint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    // Type 11 becomes id 11100 and the tree name "F11100"; the panel gets the same id, so the two
    // must agree.
    const int id = typeOf<Panel>() * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    p.masterTree.appendChild (unit, nullptr);
    juce::Image image (juce::Image::ARGB, 383, 200, true);
    for (auto _ : state)
    {
        // The panel lives for one pass, so its destruction is timed as well. The unit tree lives
        // outside the loop, so whatever the first pass stores in it is already there for later
        // ones.
        Panel panel (id, "DELAY", unit, p.undoManager, p.masterData);
        // Missing settings are filled before the attachments are made, so binding meets a complete
        // unit; the bounds follow, since painting needs a size.
        panel.fillMissingSettings();
        panel.setAttaches (unit);
        panel.setBounds (0, 0, panel.getPnlW(), 200);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_DelayPanel2BuildBindPaint, FX_GrnDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanel2BuildBindPaint, FX_ModDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanel2BuildBindPaint, FX_TapeDlPnl)->Unit (benchmark::kMicrosecond);

// The same setup as the build benchmark, but done once before the loop, so what remains timed is
// the creation of a Graphics and one full paint.
template <typename Panel>
void BM_DelayPanel2Paint (benchmark::State& state)
{
    Host host;
    auto& p = host.processor;
    const int id = typeOf<Panel>() * 1000 + 100;
    juce::ValueTree unit ("F" + juce::String (id));
    p.masterTree.appendChild (unit, nullptr);
    Panel panel (id, "DELAY", unit, p.undoManager, p.masterData);
    panel.fillMissingSettings();
    panel.setAttaches (unit);
    // The panel names its own width. The image is 383 wide, so a wider panel would be clipped and
    // its paint would look cheaper.
    panel.setBounds (0, 0, panel.getPnlW(), 200);
    juce::Image image (juce::Image::ARGB, 383, 200, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK_TEMPLATE (BM_DelayPanel2Paint, FX_GrnDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanel2Paint, FX_ModDlPnl)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_DelayPanel2Paint, FX_TapeDlPnl)->Unit (benchmark::kMicrosecond);
} // namespace
