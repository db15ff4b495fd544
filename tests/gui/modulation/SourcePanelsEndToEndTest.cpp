/*
 * Runs source panels inside a whole processor, from input to visible result. The first two tests
 * process audio blocks themselves and pump the message loop after each one, so that panel edits
 * and published values can cross between the two sides. One follows a mouse gesture to a
 * parameter's published offset, the other a tone to a display's trace. The last saves a
 * processor's state to a file, has the snapshot tool load it and searches the layout listing it
 * writes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../widgets/KnobPanelFixture.h"
#include "ModRackFixture.h"
#include "core/ScriptedDialogs.h"
#include "gui/modulation/Mod_EnvfPanel.h"
#include "gui/modulation/Mod_XyPanel.h"
#include "qxsnap/QxSnapshot.h"

namespace
{
// Processes in place: the output overwrites the input, so callers clear or refill the buffer
// before each call.
void runBlock (AudioPluginAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}
} // namespace

// With audio running, dragging an XY pad to its top moves a parameter assigned to its Y output:
// the utility's gain takes source 16100 at full depth, and its published offset follows the pad.
TEST (SourcePanelsEndToEnd, XyPadDragMovesAParameterOnItsYOutput)
{
    qxtest::KnobPanelFixture f;
    auto& rack = f.editor().getMainPanel()->modMainPanel.content;
    // The panel may not exist yet when the editor opens, so messages are pumped until the rack has
    // it.
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return rack.findPanel (15100) != nullptr; }));
    auto* xy = dynamic_cast<Mod_XyPanel*> (rack.findPanel (15100));
    ASSERT_NE (xy, nullptr);
    // The pad is unit 15100, but its Y output is a source with its own id, 16100, which is the one
    // assigned below.
    ASSERT_EQ (xy->yHandle.description, "MA16100");
    f.unit().setProperty ("b1", 16100, nullptr);
    f.slot (0).depthSlider.setValue (100.0, juce::sendNotificationSync);

    auto& p = *f.fx.processor;
    // One buffer carries both input and output, so it needs the larger of the two channel counts.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    // Returns the value after the last of 40 blocks (20480 samples), so values published while a
    // change is still on its way are ignored.
    auto offsetAfterBlocks = [&] {
        float v = 0.0f;
        for (int i = 0; i < 40; ++i)
        {
            buffer.clear();
            runBlock (p, buffer);
            qxtest::pump (1);
            v = f.data().dispVals.get (qxtest::gainKey);
        }
        return v;
    };
    // Measured after the assignment and before the drag, so the check compares two pad positions
    // under the same routing.
    const float centred = offsetAfterBlocks();

    auto& pad = xy->display;
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    pad.mouseDown (qxtest::PanelFixture::event (pad, { 40.0f, 40.0f }, mods));
    // The drag ends 30 px above the pad, so the stored position must be held to exactly 1.
    pad.mouseDrag (qxtest::PanelFixture::event (pad, { 40.0f, -30.0f }, mods));
    pad.mouseUp (qxtest::PanelFixture::event (pad, { 40.0f, -30.0f }, {}));
    EXPECT_DOUBLE_EQ ((double) p.masterTree.getChildWithName ("M15100")["c0"], 1.0);
    const float top = offsetAfterBlocks();
    EXPECT_GT (top - centred, 0.2f) << centred << " -> " << top;
}

// An envelope follower on the side chain: its display's trace rises with a tone on the side
// chain and falls back to the bottom when the tone stops.
TEST (SourcePanelsEndToEnd, EnvelopeTraceFollowsASideChainTone)
{
    qxtest::ModRackFixture f;
    auto* panel = dynamic_cast<Mod_EnvfPanel*> (f.restore (14100, { { "b", 1 }, { "e0", 0.0 }, { "f0", 0.05 } }));
    ASSERT_NE (panel, nullptr);
    auto& disp = panel->display;
    qx::modkit::ScopedShowing hidden (false);
    disp.handleDispTimer();

    auto& p = f.processor();
    // The tone goes into the last input channel. An index of 2 or more keeps it off the first two
    // channels.
    const int sideChannel = p.getTotalNumInputChannels() - 1;
    ASSERT_GE (sideChannel, 2);
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    // Kept outside the lambda so the sine runs on from block to block without a jump.
    double phase = 0.0;
    auto run = [&] (float amplitude, int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / 48000.0)
                buffer.setSample (sideChannel, i, amplitude * (float) std::sin (phase));
            runBlock (p, buffer);
            qxtest::pump (1);
            disp.updatePath();
        }
    };
    // Screen y grows downwards, so the share is turned round: the top of the area gives 1 and the
    // bottom 0.
    auto traceLevel = [&] {
        const auto& area = disp.sweep.area;
        return 1.0f - (disp.sweep.trace.getCurrentPosition().y - area.getY()) / area.getHeight();
    };
    // The host picks the new source up on the message thread, then the engine publishes.
    ASSERT_TRUE (qxtest::pumpUntil (
        [&] {
            // A block runs on each try, because the awaited key, 1410050, appears through audio
            // processing.
            run (0.0f, 1);
            return f.data().srcDispVals.contains (14100 * 100 + 50);
        },
        3000));
    run (0.0f, 20);
    EXPECT_LT (traceLevel(), 0.02f);
    run (0.9f, 60);
    EXPECT_GT (disp.level, 0.2f);
    EXPECT_NEAR (traceLevel(), disp.level, 1e-4f);
    // At 48000 Hz, 200 blocks last about 2.1 s, against 0.64 s of tone, which gives the level time
    // to fall.
    run (0.0f, 200);
    EXPECT_LT (traceLevel(), 0.02f);
}

// qxsnap lists the panels of a state holding each of the four types.
TEST (SourcePanelsEndToEnd, SnapshotListsThePanels)
{
    qxtest::TempFolder temp;
    AudioPluginAudioProcessor source;
    source.masterTree.setProperty ("Z_b", "MOD:13100 14100 15100 11100", nullptr);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    const auto stateFile = temp.file ("state.bin");
    ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));

    qx::delayed::ScopedTimeScale fast (0.2);
    const auto png = temp.file ("rack.png"), layout = temp.file ("rack.txt");
    juce::String err;
    ASSERT_EQ (qx::snap::run ({ "--state", stateFile.getFullPathName(), "--ms", "1500", "--out", png.getFullPathName(), "--layout",
                                layout.getFullPathName() },
                              err),
               0)
        << err;
    juce::StringArray lines;
    lines.addLines (layout.loadFileAsString());
    struct Listed
    {
        const char* start;
        const char* size;
    };
    // The space after each id and before each size makes whole numbers match, so a width of 1148
    // cannot pass for 148.
    for (const auto& l : { Listed { "Mod_RndPanel 13100 ", " 148 180" }, Listed { "Mod_EnvfPanel 14100 ", " 200 180" },
                           Listed { "Mod_XyPanel 15100 ", " 148 180" }, Listed { "Mod_TdLfoPanel 11100 ", " 180 180" } })
    {
        bool found = false;
        for (const auto& line : lines)
            found = found || (line.startsWith (l.start) && line.endsWith (l.size));
        EXPECT_TRUE (found) << l.start << "\n" << lines.joinIntoString ("\n");
    }
}
