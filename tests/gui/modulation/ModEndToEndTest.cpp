/*
 * Checks modulation through the whole program rather than one panel at a time. The first test
 * drives the real editor with simulated mouse events, then runs audio blocks by hand while pumping
 * the message loop, because the result has to travel from the engine back to the knob. The second
 * saves a processor state to a temporary file, passes it to the snapshot tool and reads back the
 * picture and the text layout. The mouse test is skipped when there is no display.
 */
#include <gtest/gtest.h>

#include "../widgets/KnobPanelFixture.h"
#include "../window/MenuTestSupport.h"
#include "core/ScriptedDialogs.h"
#include "gui/PeerMouse.h"
#include "gui/modulation/Mod_LfoPanel.h"
#include "qxsnap/QxSnapshot.h"

namespace
{
using qxtest::KnobPanelFixture;

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

// Keeps the editor in a desktop window for one scope. It only refers to the fixture, so declare it
// after the fixture; it is then destroyed first, while the editor still exists.
struct OnDesktop
{
    explicit OnDesktop (KnobPanelFixture& fixture) : f (fixture)
    {
        f.editor().addToDesktop (0);
        f.editor().setVisible (true);
    }
    ~OnDesktop()
    {
        // Both waits are capped at 1000 ms, so a drag that never ends cannot hang the teardown.
        qxtest::pumpUntil ([this] { return f.editor().getNumCurrentDrags() == 0; }, 1000);
        auto& animator = juce::Desktop::getInstance().getAnimator();
        qxtest::pumpUntil ([&animator] { return ! animator.isAnimating(); }, 1000);
        // The animator belongs to the whole desktop, so leftover animations would outlast this
        // test; false leaves components where they are.
        animator.cancelAllAnimations (false);
        f.editor().removeFromDesktop();
    }
    KnobPanelFixture& f;
};
} // namespace

// End to end: an LFO added from the rack's first add slot is dragged by its handle onto the
// first assign knob of a utility's gain; once the engines run, the LFO moves the gain, and the
// offset the utility's engine publishes reaches the knob's ring.
TEST (ModEndToEnd, AnAddedLfoDroppedOnAnAssignKnobModulatesTheParameter)
{
    if (! qxtest::displayAvailable())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    KnobPanelFixture f;
    auto& rack = f.editor().getMainPanel()->modMainPanel.content;
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return rack.entryIds.size() == qxtest::rackIds().size(); }));

    // Type 10 times 1000 plus the free instance, so instance 100 gives 10100. Read before the
    // insertion, which uses that number up.
    const int newId = 10000 + rack.getUnitIdx (10);
    AddComp::insertChosen (rack.addComps[0].get(), 10);
    auto* lfo = dynamic_cast<Mod_LfoPanel*> (rack.findPanel (newId));
    ASSERT_NE (lfo, nullptr);
    // The trailing space requires another id after the new one, which proves it was saved in first
    // place.
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.fx.processor->masterTree["Z_b"].toString().startsWith ("MOD:" + juce::String (newId) + " "); }));
    f.fx.processor->masterTree.getChildWithName ("M" + juce::String (newId)).setProperty ("f0", 1.0, nullptr); // 20 Hz: it moves within a few blocks
    ASSERT_EQ (lfo->titleBar.srcHandle.description, "MA" + juce::String (newId));

    OnDesktop desk (f);
    qxtest::PeerMouse mouse (f.editor());
    ASSERT_NE (mouse.peer, nullptr);
    auto& handle = lfo->titleBar.srcHandle;
    auto& slot = f.slot (0);
    const auto start = mouse.centreOf (handle);
    mouse.at (start);
    mouse.at (start, leftButton);
    mouse.glide (start, start + juce::Point<float> (5.0f, -5.0f), leftButton, 3);
    ASSERT_EQ (f.editor().getNumCurrentDrags(), 1);
    ASSERT_TRUE (qxtest::pumpUntil ([&] { return f.panel->knobPanel.dragFlag; }));
    const auto target = mouse.centreOf (slot);
    mouse.glide (start + juce::Point<float> (5.0f, -5.0f), target, leftButton, 12);
    // No button is passed here, so this is the release that drops the drag.
    mouse.at (target);
    EXPECT_EQ (f.unit()["b1"].toString(), juce::String (newId));

    slot.depthSlider.setValue (100.0, juce::sendNotificationSync);
    auto& p = *f.fx.processor;
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels(), 2), 512);
    juce::MidiBuffer midi;
    // Reversed extremes let the first block set both, so a spread needs at least two blocks.
    float lo = 1e9f, hi = -1e9f;
    const bool moved = qxtest::pumpUntil (
        [&] {
            buffer.clear();
            p.processBlock (buffer, midi);
            const float v = f.data().dispVals.get (qxtest::gainKey);
            lo = juce::jmin (lo, v);
            hi = juce::jmax (hi, v);
            return hi - lo > 0.05f && f.panel->knobPanel.knob.showsRing();
        },
        20000);
    EXPECT_TRUE (moved) << "offset range " << lo << " .. " << hi;
}

// The snapshot tool draws a state with LFOs, a mod-wheel id and junk tokens in the rack: it
// writes its picture, and its layout lists the LFO panels where the rack put them.
TEST (ModEndToEnd, SnapshotOfARackWithJunk)
{
    qxtest::TempFolder temp;
    AudioPluginAudioProcessor source;
    source.masterTree.setProperty ("Z_b", "MOD:10100 junk 24100 10101 -7 10100 99999", nullptr);
    source.masterTree.appendChild (juce::ValueTree ("M10101").setProperty ("c", 1, nullptr).setProperty ("e", 9, nullptr), nullptr);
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
    auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1276);
    juce::StringArray lines;
    lines.addLines (layout.loadFileAsString());
    EXPECT_TRUE (lines.contains ("Mod_MainPanel - 44 280 1226 200"));
    EXPECT_TRUE (lines.contains ("Mod_LfoPanel 10100 66 286 148 180")) << lines.joinIntoString ("\n");
    // 278 is 66 plus the LFO's 148, two 10-wide add slots, the 24-wide empty entry for 24100 and
    // four gaps of 5; the junk token takes no room.
    EXPECT_TRUE (lines.contains ("Mod_LfoPanel 10101 278 286 148 180"));
}
