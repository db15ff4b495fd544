// Cost of the gate sequencer, MIDI and macro panels on the message thread: one tick of the gate
// grid's step marker, a gate panel's build, bind and paint, and the macro panel's 500-ms check
// over a rack of 300 modulation units and three lanes of eight effect panels. Times in us (the
// macro check in us, the build in ms).

#include <memory>

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "engine/FxTypes.h"
#include "gui/modulation/MacroPanel.h"
#include "gui/modulation/Mod_GateSeqPanel.h"
#include "gui/modulation/Mod_MainPanel.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxPaths.h"

namespace
{
// The lambda runs on the first call only; later calls leave the override as it is.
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

void BM_GateMarkerTick (benchmark::State& state)
{
    qx::delayed::ScopedTimeScale noRecallOnItsOwn { 1000.0 };
    AudioPluginAudioProcessor processor;
    processor.masterTree.appendChild (juce::ValueTree ("M18100").setProperty ("a", 1, nullptr), nullptr);
    // The order lists the one unit appended just above, so the rack has a single gate panel to
    // build.
    processor.masterTree.setProperty (qx::order::modOrderProperty(), "MOD:18100", nullptr);
    Mod_MainPanel section (processor.masterTree, processor.undoManager, processor.masterData);
    section.setBounds (0, 0, 1226, 200);
    // No message loop runs in this benchmark, so the rack is built by a direct call; findPanel
    // below depends on it.
    section.content.recallModuleState (false);
    auto* panel = dynamic_cast<Mod_GateSeqPanel*> (section.content.findPanel (18100));
    if (panel == nullptr)
    {
        state.SkipWithError ("no gate panel");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        // Counts 1, 2, ... 15, 0, 1, so the step stays within 0 to 15.
        step = (step + 1) % 16; // a new step every tick: the marker moves
        // Unit 18100 publishes its step under 18100 * 100 + 50 = 1810050. The value is stored
        // before updateMarker is called, so each tick has a change to show.
        processor.masterData.srcDispVals.set (18100 * 100 + 50, (float) step);
        panel->grid.updateMarker();
    }
}
BENCHMARK (BM_GateMarkerTick)->Unit (benchmark::kMicrosecond);

void BM_GatePanelBuildBindPaint (benchmark::State& state)
{
    qx::delayed::ScopedTimeScale noDelayedCalls { 1000.0 };
    AudioPluginAudioProcessor processor;
    // The unit starts without properties and is shared by all passes, so settings written to it by
    // the first panel are already there for the next ones.
    juce::ValueTree unit ("M18100");
    processor.masterTree.appendChild (unit, nullptr);
    juce::Image image (juce::Image::ARGB, 148, 180, true);
    for (auto _ : state)
    {
        // Local to the loop body, so the panel's destruction is part of the measured time as well.
        Mod_GateSeqPanel panel (18100, "GATESQ", unit, processor.undoManager, processor.masterData);
        panel.fillMissingSettings();
        panel.setAttaches (unit);
        panel.setBounds (0, 0, 148, 180);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_GatePanelBuildBindPaint)->Unit (benchmark::kMillisecond);

/** 300 LFOs in the modulation rack, each with a source in its first Rate slot, and eight clippers
    in each lane. */
void putHeavyRacks (AudioPluginAudioProcessor& p)
{
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i)
    {
        ids.push_back (10100 + i);
        juce::ValueTree unit ("M" + juce::String (10100 + i));
        // The source ids run through 20100 to 20107: LFO 0 gets 20100, LFO 9 gets 20101. With 300
        // LFOs the first four sources are used 38 times each and the last four 37 times.
        unit.setProperty ("a", 1, nullptr).setProperty ("f1", 20100 + i % 8, nullptr).setProperty ("f2", 50, nullptr);
        p.masterTree.appendChild (unit, nullptr);
    }
    p.masterTree.setProperty (qx::order::modOrderProperty(), qx::order::writeMod (ids), nullptr);
    for (int lane = 0; lane < 3; ++lane)
    {
        std::vector<int> fx;
        for (int i = 0; i < 8; ++i)
        {
            // The lane offset keeps ids unique across the racks: lane 0 ends in 100 to 107, lane 1
            // in 108 to 115 and lane 2 in 116 to 123.
            const int id = qx::fx::Clip * 1000 + 100 + lane * 8 + i;
            fx.push_back (id);
            p.masterTree.appendChild (juce::ValueTree ("F" + juce::String (id)), nullptr);
        }
        // Each lane has its own order property, written once its eight units are in the tree.
        p.masterTree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (fx), nullptr);
    }
}

// The check is timed against a complete editor, because it is reached through the main panel's
// routing panel and needs the racks filled.
void BM_MacroCheckHeavyRacks (benchmark::State& state)
{
    redirectSettings();
    qx::delayed::ScopedTimeScale fast { 0.0 };
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    putHeavyRacks (processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* e = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get());
    // True once the main panel exists, the modulation rack holds 300 panels and every effect lane
    // holds 8. It is safe to call before the main panel appears, and is used both to end the wait
    // and to test its outcome.
    auto built = [e] {
        auto* main = e->getMainPanel();
        if (main == nullptr || main->modMainPanel.content.modPanels.size() < 300)
            return false;
        for (auto& lane : main->fxMainPanel.bandMainPanels)
            if (lane.content.unitPanels.size() < 8)
                return false;
        return true;
    };
    // The limit is 20 s because several hundred panels have to be built; the loop leaves as soon
    // as they are there.
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    while (! built() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    // Returns here because the code below dereferences the main panel, which may still be null.
    // The editor is then deleted on leaving the scope, before the processor, as it was declared
    // later.
    if (! built())
    {
        state.SkipWithError ("the racks were not built");
        processor.editorBeingDeleted (editor.get());
        return;
    }
    auto& macros = e->getMainPanel()->routingPanel.macros;
    // Calls the check directly instead of waiting for its 500 ms interval, so passes follow each
    // other without idle time.
    for (auto _ : state)
        macros.checkActiveMacro();
    // Confirms that the timed check did real work: the last of the eight macros must have been
    // found in use, which the rack's 37 assignments of 20107 provide for.
    if (! macros.units[7]->isActive())
        state.SkipWithError ("the check found no macro");
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    processor.releaseResources();
}
BENCHMARK (BM_MacroCheckHeavyRacks)->Unit (benchmark::kMicrosecond);
} // namespace
