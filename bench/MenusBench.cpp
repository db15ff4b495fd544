// Cost of the editor's commands and bars on the message thread: rebuilding the interface after a
// load (command 1000) with a 300-unit modulation rack, one poll of the tooltip line, and building
// the main menu and the preset menu of a folder of 1000 presets.

#include <memory>

#include "BenchSupport.h"
#include "core/PluginProcessor.h"
#include "core/QxPresetOperations.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"

namespace
{
// The static initialiser runs once per process; later calls just return the folder. The folder is
// not deleted at the end, so files written there are found again by the next run.
juce::File benchHome()
{
    static const auto home = [] {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qx-bench-home");
        dir.createDirectory();
        qx::Paths::setOverrideRoot (dir);
        return dir;
    }();
    return home;
}

/** A processor with its editor opened and its main panel built. */
struct OpenEditor
{
    // Creating the editor does not yet give a main panel, so the constructor runs the message loop
    // in 1 ms slices until one appears, for at most 5 s. The window scale is set first because the
    // editor is created from the processor's state.
    OpenEditor()
    {
        benchHome();
        processor.prepareToPlay (48000.0, 512);
        processor.windowScale = 1.0f;
        holder.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<AudioPluginAudioProcessorEditor*> (holder.get());
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while (editor->getMainPanel() == nullptr && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The processor keeps its own pointer to the active editor, so it has to be told before the
    // editor is deleted. The editor is also reset here by hand, while the processor it refers to
    // is still alive.
    ~OpenEditor()
    {
        processor.editorBeingDeleted (holder.get());
        holder.reset();
    }

    // Declared before the processor: members are built in order and destroyed in reverse, so the
    // time scale is in force for the processor's and editor's whole life.
    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> holder;
    AudioPluginAudioProcessorEditor* editor = nullptr;
};

void BM_Command1000With300Units (benchmark::State& state)
{
    OpenEditor open;
    juce::String order ("MOD:");
    // Gives "MOD: 10100 10101 ... 10399", one id for each of the 300 units.
    for (int i = 0; i < 300; ++i)
        order << " " << (10100 + i);
    open.processor.masterTree.setProperty ("Z_b", order, nullptr);
    // The handler is called directly rather than through the message queue, so its work falls
    // inside the timed pass.
    for (auto _ : state)
        open.editor->handleCommandMessage (1000);
}
BENCHMARK (BM_Command1000With300Units)->Unit (benchmark::kMillisecond);

void BM_TooltipPoll (benchmark::State& state)
{
    OpenEditor open;
    auto& main = *open.editor->getMainPanel();
    auto& line = main.tooltipPanel.tooltipLabel;
    juce::Component* targets[] = { &main.menuPanel.saveButton, &main.menuPanel.undoButton };
    // The lowest bit of the counter picks the target: 0 gives the save button, 1 the undo button,
    // 2 the save button again.
    int i = 0;
    // Alternating between two widgets: every poll changes the text.
    line.componentUnderMouse = [&] { return targets[(i++) & 1]; };
    for (auto _ : state)
        line.timerCallback();
}
BENCHMARK (BM_TooltipPoll)->Unit (benchmark::kMicrosecond);

void BM_MainMenu (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (AudioPluginAudioProcessorEditor::createMainMenu());
}
BENCHMARK (BM_MainMenu)->Unit (benchmark::kMicrosecond);

void BM_PresetMenuOf1000 (benchmark::State& state)
{
    auto folder = benchHome().getChildFile ("presets-1000");
    // Files are written in ascending order, so the presence of the last one, p0999, shows that an
    // earlier run wrote the whole set. Preset 7 becomes p0007: the padding to four digits keeps
    // name order equal to number order.
    if (! folder.getChildFile ("p0999.qxzelmarfr").existsAsFile())
    {
        folder.createDirectory();
        AudioPluginAudioProcessor source;
        // The state is captured once and written to every file, so the presets differ in name
        // only.
        auto xml = source.getXmlStateForSaveingPreset ("p");
        for (int i = 0; i < 1000; ++i)
            QxPresetOperations::writePresetFile (*xml, folder.getChildFile ("p" + juce::String (i).paddedLeft ('0', 4) + ".qxzelmarfr"));
    }
    QxMainMenuHandler menus;
    auto path = folder.getFullPathName();
    juce::String current = folder.getChildFile ("p0500.qxzelmarfr").getFullPathName();
    for (auto _ : state)
        benchmark::DoNotOptimize (menus.getMyPresetPopupMenu (path, current));
    // Reports how many presets the handler counted, so a time taken over an incomplete folder can
    // be recognised.
    state.counters["items"] = (double) menus.numPresets();
}
BENCHMARK (BM_PresetMenuOf1000)->Unit (benchmark::kMillisecond);
} // namespace
