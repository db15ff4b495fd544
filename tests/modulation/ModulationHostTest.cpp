#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModRig.h"
#include "TestSignals.h"
#include "modulation/QxLfoEngine.h"

using namespace qxtest;

namespace
{
constexpr int lfoId = 10100, rndId = 13100, xyId = 15100;

/** Times (in samples) at which a sequence sampled every blockSize samples rises through level,
    interpolated between blocks. */
std::vector<double> risingCrossings (const std::vector<float>& v, float level, int blockSize)
{
    std::vector<double> at;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < level && v[i] >= level)
            at.push_back (((double) i - 1.0 + (level - v[i - 1]) / (v[i] - v[i - 1])) * blockSize);
    return at;
}
} // namespace

//==============================================================================
struct RigCase
{
    double sampleRate;
    int blockSize;
};

class LfoEndToEnd : public ::testing::TestWithParam<RigCase>
{
};

TEST_P (LfoEndToEnd, LfoAt1HzMovesAnAssignedParameterAtItsRateAndDepth)
{
    // A unipolar triangle (shape 5) at 1 Hz, assigned at depth 50: the parameter's offset runs
    // from 0 to 0.5 and back once a second.
    const auto c = GetParam();
    ModRig rig (c.sampleRate, c.blockSize);
    rig.addSource (lfoId, { { "d", 5 }, { "f0", lfoRateValue (1.0) } });
    auto probe = rig.makeProbe (lfoId, 50.0f);
    rig.setRack ({ lfoId });
    ASSERT_EQ (rig.host().activeSourceIds(), std::vector<int> { lfoId });

    std::vector<float> offsets;
    const int blocks = (int) (8.0 * c.sampleRate / c.blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        rig.block();
        offsets.push_back (probe->offset());
        ASSERT_NEAR (probe->offset(), 0.5f * rig.value (lfoId), 1.0e-6f);
    }
    const auto crossings = risingCrossings (offsets, 0.25f, c.blockSize);
    ASSERT_GE (crossings.size(), 7u);
    const double period = (crossings.back() - crossings.front()) / (double) (crossings.size() - 1);
    EXPECT_NEAR (period / c.sampleRate, 1.0, 0.003);

    // The 128-point table's triangle peaks at 126/127 (its top lies between two points); the
    // offset moves by 1 per second, sampled once a block.
    const auto [lo, hi] = std::minmax_element (offsets.begin() + (long) (offsets.size() / 4), offsets.end());
    const float slack = (float) c.blockSize / (float) c.sampleRate + 1.0e-4f;
    EXPECT_NEAR (*hi, 0.5f * 126.0f / 127.0f, slack);
    EXPECT_NEAR (*lo, 0.0f, slack);
}

INSTANTIATE_TEST_SUITE_P (ModulationHost, LfoEndToEnd,
                          ::testing::Values (RigCase { 48000.0, 128 }, RigCase { 22050.0, 37 }, RigCase { 192000.0, 512 }));

TEST (ModulationHost, BipolarLfoMovesTheParameterBothWays)
{
    ModRig rig;
    rig.addSource (lfoId, { { "c", 1 }, { "d", 5 }, { "f0", lfoRateValue (4.0) } });
    auto probe = rig.makeProbe (lfoId, -50.0f);
    rig.setRack ({ lfoId });
    float lo = 1.0f, hi = -1.0f;
    for (int b = 0; b < 3 * 48000 / 128; ++b)
    {
        rig.block();
        lo = std::min (lo, probe->offset());
        hi = std::max (hi, probe->offset());
    }
    EXPECT_NEAR (lo, -0.25f, 0.01f);
    EXPECT_NEAR (hi, 0.25f, 0.01f);
    EXPECT_EQ (rig.data().srcFlags.get (lfoId), 1);
}

TEST (ModulationHost, MacroHostParameterMovesItsAssignedParameter)
{
    ModRig rig;
    auto probe = rig.makeProbe (ModEngineMain::firstMacroId + 2, 100.0f);
    for (float v : { 0.7f, 0.2f, 1.0f })
    {
        rig.setParam ("A_c", v);
        rig.block();
        EXPECT_NEAR (probe->offset(), v, 1.0e-6f);
        EXPECT_NEAR (rig.value (20102), v, 1.0e-6f);
    }
    // The macros are published with an empty rack, each under its own id.
    rig.setParam ("A_h", 0.4f);
    rig.block();
    EXPECT_NEAR (rig.value (20107), 0.4f, 1.0e-6f);
    EXPECT_NEAR (rig.value (20102), 1.0f, 1.0e-6f);
    EXPECT_TRUE (rig.host().activeSourceIds().empty());
}

TEST (ModulationHost, MidiNotesAndControllersDriveTheirSources)
{
    constexpr int noteId = 21100, veloId = 22100, ccId = 23100, wheelId = 24100;
    ModRig rig;
    rig.addSource (noteId, {});
    rig.addSource (veloId, {});
    rig.addSource (ccId, { { "c", 74 } });
    auto probe = rig.makeProbe (noteId, 100.0f);
    rig.setRack ({ noteId, veloId, ccId, wheelId });

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 5);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 6);
    rig.block (0, &midi);
    EXPECT_NEAR (rig.value (noteId), 1.0f / 3.0f, 1.0e-6f);
    EXPECT_NEAR (probe->offset(), 1.0f / 3.0f, 1.0e-6f);
    EXPECT_NEAR (rig.value (veloId), 100.0f / 127.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (rig.value (ccId), 0.5f);
    EXPECT_FLOAT_EQ (rig.value (wheelId), 0.49609375f);
    EXPECT_FLOAT_EQ (rig.data().srcDispVals.get (ccId * 100 + 50), 0.5f);

    // A flood of thousands of events in one block: the last of each kind counts.
    juce::MidiBuffer flood;
    for (int i = 0; i < 6000; ++i)
    {
        flood.addEvent (juce::MidiMessage::controllerEvent (1, 74, i % 128), i % 128);
        flood.addEvent (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) (1 + i % 127)), i % 128);
    }
    flood.addEvent (juce::MidiMessage::controllerEvent (1, 74, 127), 127);
    flood.addEvent (juce::MidiMessage::noteOn (1, 96, (juce::uint8) 127), 127);
    flood.addEvent (juce::MidiMessage::noteOff (1, 96), 127); // note-offs change nothing
    rig.block (0, &flood);
    EXPECT_FLOAT_EQ (rig.value (ccId), 0.9921875f);
    EXPECT_FLOAT_EQ (rig.value (noteId), 1.0f);
    EXPECT_FLOAT_EQ (rig.value (veloId), 1.0f);
}

// A bipolar controller source in the processor: what a modulated parameter receives is 0 until
// the controller's first message, then the message's value less 0.5 (a value of 0 gives -0.5).
TEST (ModulationHost, BipolarControllerSourceStartsAtZero)
{
    constexpr int ccId = 23100;
    ModRig rig;
    rig.addSource (ccId, { { "b", 1 }, { "c", 74 } });
    auto probe = rig.makeProbe (ccId, 100.0f);
    rig.setRack ({ ccId });

    juce::MidiBuffer other;
    other.addEvent (juce::MidiMessage::controllerEvent (1, 75, 127), 0);
    for (auto* midi : { (juce::MidiBuffer*) nullptr, &other })
    {
        rig.block (0, midi);
        EXPECT_EQ (rig.value (ccId), 0.0f);
        EXPECT_EQ (rig.data().srcDispVals.get (ccId * 100 + 50), 0.0f);
        EXPECT_EQ (probe->offset(), 0.0f);
    }

    juce::MidiBuffer first;
    first.addEvent (juce::MidiMessage::controllerEvent (1, 74, 0), 10);
    rig.block (0, &first);
    EXPECT_FLOAT_EQ (rig.value (ccId), -0.5f);
    EXPECT_FLOAT_EQ (probe->offset(), -0.5f);
    rig.block();
    EXPECT_FLOAT_EQ (rig.value (ccId), -0.5f) << "the value stays until the next message";

    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::controllerEvent (1, 74, 96), 0);
    rig.block (0, &next);
    EXPECT_FLOAT_EQ (rig.value (ccId), 0.25f);
    EXPECT_FLOAT_EQ (probe->offset(), 0.25f);
}

TEST (ModulationHost, XyPadGlidesToANewPositionOver512Samples)
{
    ModRig rig (48000.0, 32);
    rig.addSource (xyId, { { "b0", 0.5f }, { "c0", 0.5f } });
    auto probeX = rig.makeProbe (xyId, 100.0f);
    auto probeY = rig.makeProbe (xyId + 1000, 100.0f, probeId + 1);
    rig.setRack ({ xyId });
    for (int b = 0; b < 40; ++b)
        rig.block();
    ASSERT_NEAR (probeX->offset(), 0.0f, 1.0e-6f);

    rig.source (xyId).setProperty ("b0", 1.0f, nullptr);
    for (int k = 1; k <= 20; ++k)
    {
        rig.block();
        EXPECT_NEAR (probeX->offset(), 0.4999999f * juce::jmin (1.0f, 32.0f * (float) k / 512.0f), 1.0e-4f) << "block " << k;
        EXPECT_NEAR (probeY->offset(), 0.0f, 1.0e-6f) << "the Y output moves on its own";
    }
}

TEST (ModulationHost, SourcesAreBuiltBeforeTheBlockThatSwapsThemIn)
{
    ModRig rig;
    rig.addSource (lfoId, { { "d", 13 }, { "f0", lfoRateValue (3.0) } });
    rig.pumpUntilRebuilt (0); // what adding the child asks for is done before the list changes
    rig.tree().setProperty ("Z_b", qx::order::writeMod ({ lfoId }), nullptr);
    // The new list waits for its debounce: nothing is built while the change is pending. (How long
    // it waits is not checked: the framework's timer thread counts a timer's first interval from
    // its own last wake-up, so on a loaded machine the list is handed over early, harmlessly.)
    EXPECT_TRUE (rig.data().modSrcData.isListUpdatePending());
    EXPECT_EQ (rig.host().numSourcesAlive(), 0);
    rig.pumpUntilRebuilt (100);
    // Built, loaded and prepared on the message thread; the audio thread has not taken it yet.
    EXPECT_EQ (rig.host().numSourcesAlive(), 1);
    EXPECT_TRUE (rig.host().activeSourceIds().empty());
    EXPECT_FALSE (rig.data().modVals.contains (lfoId));
    rig.block();
    EXPECT_EQ (rig.host().activeSourceIds(), std::vector<int> { lfoId });
    EXPECT_GT (rig.value (lfoId), 0.0f) << "a new source publishes in the block that swaps it in";
}

TEST (ModulationHost, SourcesAreAddedRemovedAndAppended)
{
    ModRig rig;
    rig.addSource (lfoId, { { "d", 13 }, { "f0", lfoRateValue (3.0) } });
    rig.addSource (rndId, {});
    rig.setRack ({ lfoId, rndId });
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { lfoId, rndId }));
    auto* lfo = rig.host().getActiveSource (0);

    // The same list again builds and destroys nothing.
    rig.data().modSrcData.requestRebuild (false);
    rig.block();
    EXPECT_EQ (rig.host().getActiveSource (0), lfo);
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { lfoId, rndId }));

    // A source added in front of the rack is appended to the host's list.
    rig.setRack ({ lfoId + 1, rndId });
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { rndId, lfoId + 1 }));
    rig.setRack ({ lfoId + 2, lfoId + 1, rndId, lfoId });
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { rndId, lfoId + 1, lfoId + 2, lfoId }));

    // Removed sources are deleted on the message thread once the audio thread let them go.
    rig.setRack ({ rndId });
    EXPECT_TRUE (ProcessorHarness::pumpUntil ([&] { return rig.host().numSourcesAlive() == 1; }))
        << rig.host().numSourcesAlive() << " sources alive";
}

TEST (ModulationHost, ARemovedSourceReadsZero)
{
    ModRig rig;
    rig.addSource (lfoId, { { "d", 18 }, { "f0", 0.0f } }); // holds 1 for the first half of 100 s
    rig.addSource (xyId, { { "b0", 1.0f }, { "c0", 1.0f } });
    auto probe = rig.makeProbe (lfoId, 40.0f);
    rig.setRack ({ lfoId, xyId });
    for (int b = 0; b < 20; ++b)
        rig.block();
    ASSERT_NEAR (probe->offset(), 0.4f, 1.0e-4f);
    ASSERT_NEAR (rig.value (xyId + 1000), 0.5f, 1.0e-4f);

    rig.setRack ({});
    EXPECT_EQ (rig.value (lfoId), 0.0f);
    EXPECT_EQ (rig.value (xyId), 0.0f);
    EXPECT_EQ (rig.value (xyId + 1000), 0.0f);
    EXPECT_EQ (probe->offset(), 0.0f);
}

TEST (ModulationHost, UnknownRepeatedAndPanelLessIdsBuildNothingExtra)
{
    ModRig rig;
    rig.tree().setProperty ("Z_b", "MOD:10100 10100 12100 16100 20100 25100 11100 99999 -5 0 abc 2147483647", nullptr);
    rig.pumpUntilRebuilt (160);
    for (int b = 0; b < 10; ++b)
        rig.block();
    // The LFO once and the 2-D LFO (11100); its second output (12100), the XY pad's (16100), a
    // macro, the notepad and unknown types build nothing.
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { lfoId, 11100 }));
    EXPECT_EQ (rig.host().numSourcesAlive(), 2);
    for (int key : { 10100, 12100, 16100, 20100, 25100, 11100 })
        EXPECT_TRUE (std::isfinite (rig.value (key)));
}

// A load makes every source play its loaded child: other settings get a source built from the
// loaded ones, in the same place of the list; the same settings keep the running source.
TEST (ModulationHost, StateLoadPlaysTheLoadedSettingsOfEverySource)
{
    ModRig rig;
    rig.addSource (lfoId, { { "d", 13 }, { "f0", 0.25f } });
    rig.setRack ({ lfoId });
    auto* lfo = rig.host().getActiveSource (0);
    juce::MemoryBlock state;
    rig.proc->getStateInformation (state);

    rig.source (lfoId).setProperty ("f0", 0.8f, nullptr);
    rig.source (lfoId).setProperty ("d", 5, nullptr);
    ASSERT_FLOAT_EQ (dynamic_cast<QxLfoEngine*> (lfo)->getData().rate.base.load(), 0.8f);

    rig.proc->setStateInformation (state.getData(), (int) state.getSize());
    rig.block();
    auto* loaded = rig.host().getActiveSource (0);
    ASSERT_NE (loaded, nullptr);
    auto* data = &dynamic_cast<QxLfoEngine*> (loaded)->getData();
    EXPECT_FLOAT_EQ (data->rate.base.load(), 0.25f);
    EXPECT_EQ (data->shape1.load(), 13);
    // The source listens to the loaded child.
    rig.source (lfoId).setProperty ("f0", 0.6f, nullptr);
    EXPECT_FLOAT_EQ (data->rate.base.load(), 0.6f);

    // The reload that follows, and a load of the same settings, change nothing.
    rig.pumpUntilRebuilt (450);
    rig.block();
    EXPECT_EQ (rig.host().getActiveSource (0), loaded);
    juce::MemoryBlock same;
    rig.proc->getStateInformation (same);
    rig.proc->setStateInformation (same.getData(), (int) same.getSize());
    rig.pumpUntilRebuilt (450);
    rig.block();
    EXPECT_EQ (rig.host().getActiveSource (0), loaded);
    EXPECT_EQ (rig.host().activeSourceIds(), (std::vector<int> { lfoId }));
}

TEST (ModulationHost, AStateWithSourcesAndAssignmentsReloadsToTheSameModulation)
{
    ModRig first;
    first.addSource (lfoId, { { "d", 7 }, { "f0", lfoRateValue (2.0) }, { "g0", 0.3f }, { "e", 9 }, { "h0", 0.8f } });
    first.addSource (xyId, { { "b0", 0.2f }, { "c0", 0.9f } });
    // The XY's X drives the LFO's morph: a source modulated by another source.
    first.source (lfoId).setProperty ("g1", xyId, nullptr);
    first.source (lfoId).setProperty ("g2", 60, nullptr);
    first.tree().setProperty ("Z_b", qx::order::writeMod ({ xyId, lfoId }), nullptr);
    first.pumpUntilRebuilt (160);
    juce::MemoryBlock state;
    first.proc->getStateInformation (state);
    auto probeA = first.makeProbe (lfoId, 70.0f);

    ModRig second;
    second.proc->setStateInformation (state.getData(), (int) state.getSize());
    second.pumpUntilRebuilt (450);
    auto probeB = second.makeProbe (lfoId, 70.0f);

    for (int b = 0; b < 2 * 48000 / 128; ++b)
    {
        first.block();
        second.block();
        ASSERT_EQ (first.value (lfoId), second.value (lfoId)) << "block " << b;
        ASSERT_EQ (probeA->offset(), probeB->offset());
        ASSERT_EQ (first.data().srcDispVals.get (lfoId * 100 + 1), second.data().srcDispVals.get (lfoId * 100 + 1));
    }
    EXPECT_EQ (second.host().activeSourceIds(), (std::vector<int> { xyId, lfoId }));
    EXPECT_NE (first.data().srcDispVals.get (lfoId * 100 + 1), 0.0f) << "the morph is modulated";
}

TEST (ModulationHost, SyncedLfoFollowsTheHostTransport)
{
    ModRig rig;
    TestPlayHead head;
    rig.proc->setPlayHead (&head);
    rig.addSource (lfoId, { { "b", 1 }, { "f0", noteValue (10) } }); // one bar per cycle
    rig.setRack ({ lfoId });
    head.playing = true;
    head.bpm = 120.0;
    for (double ppq : { 0.0, 2.0, 5.0, 1.0 })
    {
        head.ppq = ppq;
        for (int b = 0; b < 4; ++b)
            rig.block();
        // Placed from the host position each block, then advanced by one block of 0.5 Hz.
        const double expected = std::fmod (ppq / 4.0, 1.0) + 128.0 * 0.5 / 48000.0;
        EXPECT_NEAR (rig.data().srcDispVals.get (lfoId * 100 + 50), expected, 1.0e-3) << ppq;
    }
    // A jump back inside a loop restarts the sequencers; the LFO just follows the position.
    head.looping = true;
    head.loopStart = 0.0;
    head.loopEnd = 8.0;
    for (double ppq : { 6.0, 7.0, 0.5 })
    {
        head.ppq = ppq;
        rig.block();
    }
    EXPECT_NEAR (rig.data().srcDispVals.get (lfoId * 100 + 50), 0.125 + 128.0 * 0.5 / 48000.0, 1.0e-3);
    rig.proc->setPlayHead (nullptr);
}

TEST (ModulationHost, NothingNonFiniteReachesTheMapsFromHostileSources)
{
    ModRig rig (96000.0, 1);
    rig.addSource (lfoId, { { "d", -3 }, { "e", 1e12 }, { "f0", 1e38 }, { "f1", lfoId }, { "f2", 1e9 }, { "h0", -1e30 } });
    rig.addSource (rndId, { { "e0", -1e38 }, { "e1", rndId }, { "e2", -1e9 }, { "f0", 1e38 } });
    rig.addSource (xyId, { { "b0", 1e38 }, { "b1", lfoId }, { "b2", 100 }, { "c0", -1e38 } });
    rig.addSource (21100, { { "c", 1e20 }, { "d", -1e20 } });
    rig.addSource (23100, { { "c", -1e20 } });
    rig.setRack ({ lfoId, rndId, xyId, 21100, 23100 });
    for (int b = 0; b < 4000; ++b)
        rig.block (1);
    for (int id : { lfoId, rndId, xyId, xyId + 1000, 21100, 23100 })
    {
        EXPECT_TRUE (std::isfinite (rig.value (id))) << id;
        for (int sub = 0; sub < 60; ++sub)
            EXPECT_TRUE (std::isfinite (rig.data().srcDispVals.get (id * 100 + sub))) << id << " " << sub;
    }
}
