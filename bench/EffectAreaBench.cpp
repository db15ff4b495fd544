// Cost of the effect area on the message thread: the editor opened on a state with six units in
// each lane (and with 300 in each), the three lanes rebuilt after a load, a change of the
// focused lane, and the area painted at scale 1 and 2. The startup delays are run at once.
// Times in ms.

#include <memory>

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"

namespace
{
void redirectSettings()
{
    static const auto home = [] {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-bench-home");
        dir.createDirectory();
        qx::Paths::setOverrideRoot (dir);
        return dir;
    }();
    juce::ignoreUnused (home);
}

/** Names units in every lane: perLane units of the lane's types in turn. */
void putUnits (AudioPluginAudioProcessor& p, int perLane)
{
    // Six types per lane; a lane of 300 holds light units of its last type (Utility, Ring Mod,
    // Tilt EQ), so that the figure is the interface's, not the engines' memory.
    constexpr int types[3][6] = { { 10, 15, 24, 31, 37, 48 }, { 41, 20, 29, 33, 42, 34 }, { 40, 17, 22, 26, 49, 28 } };
    for (int lane = 0; lane < 3; ++lane)
    {
        std::vector<int> ids;
        for (int i = 0; i < perLane; ++i)
        {
            const int type = types[lane][perLane <= 6 ? i : 5];
            const int id = type * 1000 + 100 + (perLane <= 6 ? 0 : i);
            ids.push_back (id);
            p.masterTree.appendChild (juce::ValueTree ("F" + juce::String (id)), nullptr);
        }
        p.masterTree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
    }
}

/** Runs the message loop until the effect area has restored its lanes and applied the focus. */
bool waitForArea (AudioPluginAudioProcessorEditor& editor, size_t unitsPerLane)
{
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (auto* main = editor.getMainPanel())
        {
            bool done = true;
            for (auto& v : main->fxMainPanel.bandMainPanels)
                done = done && v.content.unitPanels.size() == unitsPerLane && ! v.content.addComps.empty();
            if (done && qx::delayed::numPending() == 0)
                return true;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return false;
}

/** Opening: the shell, the main panel, the three lanes restored, the focus, one full paint. */
void openAndPaint (benchmark::State& state, int perLane)
{
    redirectSettings();
    qx::delayed::ScopedTimeScale fast (0.0);
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.windowScale = 1.0f;
    putUnits (processor, perLane);
    juce::Image image (juce::Image::ARGB, 1276, 836, true);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
        if (! waitForArea (*e, (size_t) perLane))
            state.SkipWithError ("the effect area did not restore its lanes");
        e->setSize (1276, 836);
        {
            juce::Graphics g (image);
            e->paintEntireComponent (g, true);
        }
        state.PauseTiming();
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        state.ResumeTiming();
    }
    processor.releaseResources();
}

void BM_EditorOpenThreeBySixUnits (benchmark::State& state) { openAndPaint (state, 6); }
BENCHMARK (BM_EditorOpenThreeBySixUnits)->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_EditorOpenThreeBy300Units (benchmark::State& state) { openAndPaint (state, 300); }
BENCHMARK (BM_EditorOpenThreeBy300Units)->Unit (benchmark::kMillisecond)->Iterations (2);

/** An open editor at a scale with six units per lane, lanes restored. */
struct OpenArea
{
    explicit OpenArea (float scale = 1.0f)
    {
        redirectSettings();
        processor.prepareToPlay (48000.0, 512);
        processor.windowScale = scale;
        putUnits (processor, 6);
        editor.reset (processor.createEditorIfNeeded());
        e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
        ok = waitForArea (*e, 6);
        e->setSize ((int) (1276.0f * scale), (int) (836.0f * scale));
    }

    ~OpenArea()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        processor.releaseResources();
    }

    FX_MainPanel& area() { return e->getMainPanel()->fxMainPanel; }

    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    AudioPluginAudioProcessorEditor* e = nullptr;
    bool ok = false;
};

void BM_PresetChangedThreeLanes (benchmark::State& state)
{
    OpenArea open;
    if (! open.ok)
        state.SkipWithError ("the effect area did not restore its lanes");
    for (auto _ : state)
        for (auto& view : open.area().bandMainPanels)
            view.presetChanged();
}
BENCHMARK (BM_PresetChangedThreeLanes)->Unit (benchmark::kMillisecond);

void BM_FocusChange (benchmark::State& state)
{
    OpenArea open;
    if (! open.ok)
        state.SkipWithError ("the effect area did not restore its lanes");
    int lane = 0;
    for (auto _ : state)
    {
        lane = (lane + 1) % 3;
        open.area().setCurFocusedBandIdx (lane); // three list rebuilds and a layout
    }
}
BENCHMARK (BM_FocusChange)->Unit (benchmark::kMillisecond);

void BM_EffectAreaPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    OpenArea open (scale);
    if (! open.ok)
        state.SkipWithError ("the effect area did not restore its lanes");
    auto& area = open.area();
    juce::Image image (juce::Image::ARGB, (int) ((float) area.getWidth() * scale), (int) ((float) area.getHeight() * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        area.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EffectAreaPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
