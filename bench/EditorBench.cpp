// Cost of the editor on the message thread: building the shell and the main panel, painting the
// whole editor at scale 1 and 2, and blurring a snapshot of the largest window. Times in ms.

#include <memory>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "gui/window/QxStackBlur.h"
#include "platform/QxPaths.h"

namespace
{
/** Keeps the editor's settings writes away from the user's own file. */
void redirectSettings()
{
    // The initialiser of a static runs on the first call only, so callers can repeat this freely
    // and the root is set once per process.
    static const auto home = [] {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-bench-home");
        dir.createDirectory();
        qx::Paths::setOverrideRoot (dir);
        return dir;
    }();
    juce::ignoreUnused (home);
}

// Member order matters here: the time scale takes effect before the processor and editor are
// built, and outlives both.
struct OpenEditor
{
    explicit OpenEditor (float scale)
    {
        redirectSettings();
        processor.prepareToPlay (48000.0, 512);
        processor.windowScale = scale;
        editor.reset (processor.createEditorIfNeeded());
        auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        // The main panel may not exist yet when createEditorIfNeeded returns, so the message loop
        // has to turn until it appears. The 5 s limit keeps a panel that never comes from hanging
        // the run.
        while (e->getMainPanel() == nullptr && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        e->setSize ((int) (1276.0f * scale), (int) (836.0f * scale));
    }

    ~OpenEditor()
    {
        // The processor remembers its active editor, and createEditorIfNeeded hands that one back,
        // so it must be told before the editor is deleted.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The message loop is not run between iterations, so work the editor posts for later is not in the
// figure; deleting the editor is.
void BM_EditorShellConstruction (benchmark::State& state)
{
    redirectSettings();
    AudioPluginAudioProcessor processor;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        processor.editorBeingDeleted (editor.get());
    }
}
BENCHMARK (BM_EditorShellConstruction)->Unit (benchmark::kMillisecond);

void BM_MainPanelConstruction (benchmark::State& state)
{
    redirectSettings();
    AudioPluginAudioProcessor processor;
    for (auto _ : state)
    {
        Plugin_MainPanel panel (processor.apvts, processor.masterData, processor.masterTree, processor.undoManager,
                                processor.presetNameValue, processor.inLevTracker, processor.outLevTracker);
        panel.setBounds (0, 0, 1276, 836);
    }
}
BENCHMARK (BM_MainPanelConstruction)->Unit (benchmark::kMillisecond);

void BM_WholeEditorPaint (benchmark::State& state)
{
    const float scale = (float) state.range (0);
    OpenEditor open (scale);
    auto& editor = *open.editor;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_WholeEditorPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_Blur5104x3344 (benchmark::State& state)
{
    // 1276 x 836 at scale 4, about 17 million pixels. It need not be cleared, as the gradient
    // fills all of it.
    juce::Image source (juce::Image::ARGB, 5104, 3344, false);
    {
        juce::Graphics g (source);
        g.setGradientFill (juce::ColourGradient (juce::Colours::darkgrey, 0.0f, 0.0f, juce::Colours::orange, 5104.0f, 3344.0f, false));
        g.fillAll();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        // A plain juce::Image copy would share the source's pixels and the blurs could pile up, so
        // each iteration gets a deep copy, made off the clock.
        auto image = source.createCopy();
        state.ResumeTiming();
        qx::stackBlur (image);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (BM_Blur5104x3344)->Unit (benchmark::kMillisecond);
} // namespace
