// Cost of the effect-unit panels on the message thread: eighteen panels built, bound, laid out
// and painted in one lane; the same lane restored from its rack-order string; and a repaint of
// the lane at scale 1 and 2. Times in ms.

#include <memory>

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/rack/FX_BandMainPanel.h"
#include "gui/widgets/QxDelayedCall.h"

namespace
{
// Eighteen units of different widths, as a full lane might hold them.
constexpr int laneTypes[18] = { 10, 15, 24, 31, 37, 41, 48, 11, 12, 20, 29, 33, 42, 44, 45, 46, 47, 26 };

/** A prepared processor whose lane 0 names eighteen units, each with a child at its defaults. */
struct FullLane
{
    FullLane()
    {
        processor.prepareToPlay (48000.0, 512);
        std::vector<int> ids;
        for (int type : laneTypes)
        {
            const int id = type * 1000 + 100;
            ids.push_back (id);
            processor.masterTree.appendChild (juce::ValueTree ("F" + juce::String (id)).setProperty ("a", 1, nullptr), nullptr);
        }
        processor.masterTree.setProperty (qx::order::laneOrderProperty (0), qx::order::writeFx (ids), nullptr);
    }

    ~FullLane() { processor.releaseResources(); }

    std::unique_ptr<FX_BandMainPanel> makeView()
    {
        auto& p = processor;
        auto view = std::make_unique<FX_BandMainPanel> (0, p.apvts, p.masterTree, p.undoManager, p.masterData);
        view->setBounds (0, 0, 1004, 202);
        return view;
    }

    qx::delayed::ScopedTimeScale noRestoreOnItsOwn { 1000.0 }; // the benchmarks restore by hand
    AudioPluginAudioProcessor processor;
};

/** The lane's content painted at a scale, as the editor paints it. */
void paintContent (FX_BandMainPanel& view, juce::Image& image, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.content.paintEntireComponent (g, true);
}

void BM_EighteenPanelsBuildBindLayoutPaint (benchmark::State& state)
{
    FullLane lane;
    auto probe = lane.makeView();
    probe->content.recallModuleState();
    juce::Image image (juce::Image::ARGB, probe->content.getWidth(), probe->content.getHeight(), true);
    probe.reset();
    for (auto _ : state)
    {
        auto view = lane.makeView();
        view->content.recallModuleState(); // builds and binds every panel, then lays the lane out
        paintContent (*view, image, 1.0f);
        if (view->content.unitPanels.size() != 18)
            state.SkipWithError ("not every panel was built");
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EighteenPanelsBuildBindLayoutPaint)->Unit (benchmark::kMillisecond);

void BM_RestoreEighteenUnits (benchmark::State& state)
{
    FullLane lane;
    auto view = lane.makeView();
    for (auto _ : state)
    {
        view->content.recallModuleState();
        state.PauseTiming();
        if (view->content.unitPanels.size() != 18)
            state.SkipWithError ("not every panel was built");
        const auto order = lane.processor.masterTree[qx::order::laneOrderProperty (0)];
        lane.processor.masterTree.setProperty (qx::order::laneOrderProperty (0), "FX:", nullptr);
        view->content.recallModuleState();
        lane.processor.masterTree.setProperty (qx::order::laneOrderProperty (0), order, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RestoreEighteenUnits)->Unit (benchmark::kMillisecond);

void BM_EighteenPanelsRepaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    FullLane lane;
    auto view = lane.makeView();
    view->content.recallModuleState();
    juce::Image image (juce::Image::ARGB, (int) ((float) view->content.getWidth() * scale), (int) ((float) view->content.getHeight() * scale),
                       true);
    for (auto _ : state)
        paintContent (*view, image, scale);
}
BENCHMARK (BM_EighteenPanelsRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
