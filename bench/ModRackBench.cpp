// Cost of the modulation rack on the message thread: the whole editor painted with eight LFO
// panels in its rack, a full rebuild of a rack of 300 units, and one frame of an LFO display's
// marker. Times in ms (the marker frame in us).

#include <memory>

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "gui/modulation/Mod_LfoPanel.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"

namespace
{
// Points the settings paths at a folder in the temp directory. The static is there only to run the
// lambda once per process, however often the benchmark function is entered.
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

/** An order of count LFOs, each with a child. */
void putLfos (AudioPluginAudioProcessor& p, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
    {
        ids.push_back (10100 + i);
        // setProperty returns the tree itself, which lets the new child be filled and appended in
        // one expression. The first child is "M10100".
        p.masterTree.appendChild (juce::ValueTree ("M" + juce::String (10100 + i)).setProperty ("a", 1, nullptr), nullptr);
    }
    // Written after the children: tree listeners are called synchronously, so whatever reacts to
    // the new order finds every listed unit already in the tree.
    p.masterTree.setProperty (qx::order::modOrderProperty(), qx::order::writeMod (ids), nullptr);
}

// Handles messages for the full time given; unlike the waiting loops that test a condition, it
// never returns early.
void pumpFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// Builds a real editor, waits for its rack, then times only the paint. The benchmark argument is
// the window scale, 1 or 2.
void BM_WholeEditorPaintEightLfos (benchmark::State& state)
{
    redirectSettings();
    const float scale = (float) state.range (0);
    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    putLfos (processor, 8);
    processor.windowScale = scale;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    // Waits for the main panel and for all eight rack entries. The null test has to stay first, as
    // the second half dereferences the panel. After 5 s the wait ends either way.
    while ((e->getMainPanel() == nullptr || e->getMainPanel()->modMainPanel.content.entryIds.size() < 8)
           && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    // Gives 1276 x 836 at scale 1 and 2552 x 1672 at scale 2, four times the pixels.
    e->setSize ((int) (1276.0f * scale), (int) (836.0f * scale));
    // Lets messages posted by the resize be handled before timing starts, so they are not left
    // pending.
    pumpFor (50);
    // The wait may have ended by timeout, so the result is checked again. After SkipWithError the
    // timed loop does not run, but control still reaches the teardown below.
    if (e->getMainPanel() == nullptr || e->getMainPanel()->modMainPanel.content.entryIds.size() != 8)
        state.SkipWithError ("the rack was not built");
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }
    // The processor must drop its pointer to the editor before the editor is deleted, and the
    // editor goes before the processor it uses.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    processor.releaseResources();
}
BENCHMARK (BM_WholeEditorPaintEightLfos)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_FullRebuildThreeHundredUnits (benchmark::State& state)
{
    qx::delayed::ScopedTimeScale noRecallOnItsOwn { 1000.0 };
    AudioPluginAudioProcessor processor;
    putLfos (processor, 300);
    // The rack section is built on its own, without an editor around it, so that only the rack's
    // work is measured.
    Mod_MainPanel section (processor.masterTree, processor.undoManager, processor.masterData);
    section.setBounds (0, 0, 1226, 200);
    for (auto _ : state)
    {
        section.content.recallModuleState (true);
        // Checked in every pass, since a rebuild that left panels out would look faster than it
        // is. The comparison itself is negligible beside 300 panels.
        if (section.content.modPanels.size() != 300)
            state.SkipWithError ("not every panel was built");
    }
}
// The count is fixed at 3 because a pass is long; otherwise the library would choose the number of
// passes itself.
BENCHMARK (BM_FullRebuildThreeHundredUnits)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_LfoMarkerFrame (benchmark::State& state)
{
    qx::delayed::ScopedTimeScale noRecallOnItsOwn { 1000.0 };
    AudioPluginAudioProcessor processor;
    putLfos (processor, 1);
    Mod_MainPanel section (processor.masterTree, processor.undoManager, processor.masterData);
    section.setBounds (0, 0, 1226, 200);
    section.content.recallModuleState (false);
    // The cast gives null both when no panel has this id and when the panel is of another class,
    // so one test covers both.
    auto* panel = dynamic_cast<Mod_LfoPanel*> (section.content.findPanel (10100));
    if (panel == nullptr)
    {
        state.SkipWithError ("no LFO panel");
        return;
    }
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase = phase > 0.99f ? 0.0f : phase + 0.01f; // a new phase every frame: the marker is rebuilt
        // Display keys are the unit id times 100 plus a slot: 10100 gives 1010050 for the moving
        // phase and 1010051 for the second value, which stays at 0.5. They are set before
        // refreshMarker so that the frame sees the new phase.
        processor.masterData.srcDispVals.set (10100 * 100 + 50, phase);
        processor.masterData.srcDispVals.set (10100 * 100 + 51, 0.5f);
        panel->display.refreshMarker();
    }
}
BENCHMARK (BM_LfoMarkerFrame)->Unit (benchmark::kMicrosecond);
} // namespace
