/*
 * Renders one second of a fixed signal through a processor with a single unit in lane 0, loads
 * that processor's XML into a second one, and compares the two renders. Both go through
 * renderFromTransportStart, so they begin from the same reset of the units. The XML is taken
 * before the trigger is pressed, so it carries the settings but not the press, and each processor
 * gets its own press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessorHarness.h"
#include "TestSignals.h"

using namespace qxtest;

// The delay, glitch and time units inside the real processor: each type processes audio in a
// lane, and a state holding it, saved and reloaded, renders the same input sample for sample.

namespace
{
using Props = std::vector<std::pair<std::string, double>>;

struct TypeCase
{
    const char* name;
    int type;
    Props props;   // non-default settings, part of the saved state
    Props trigger; // pressed just before the rendering
};

// Writes into the live tree: a ValueTree is a handle to shared data, so the local child edits the
// node inside masterTree. The node must exist already, because setting a property on an invalid
// tree stores nothing.
void setProps (ProcessorHarness& h, int id, const Props& props)
{
    auto child = h.proc->masterTree.getChildWithName ("F" + juce::String (id));
    for (const auto& [name, v] : props)
        child.setProperty (juce::Identifier (name), v, nullptr);
}

// The fixed seed makes the noise identical on each run. A 0.3 sine plus noise within 0.1 stays
// below 0.4 in level.
std::vector<float> testInput()
{
    auto x = sine (440.0, 48000.0, 48000, 0.3f);
    juce::Random r (21);
    for (auto& v : x)
        v += 0.1f * (2.0f * r.nextFloat() - 1.0f);
    return x;
}

/** Starts the host transport (which resets every unit), presses the trigger and renders. */
Channels renderFromTransportStart (ProcessorHarness& h, TestPlayHead& head, int id, const Props& trigger, const std::vector<float>& x)
{
    // The stopped stretch has to be processed before the flag flips, or there is no start to
    // detect. The trigger is set with no block in between, so the first rendered block sees both
    // the start and the press.
    head.playing = false;
    h.settle (0.3);
    head.playing = true;
    setProps (h, id, trigger);
    return h.renderMono (x, 256);
}
} // namespace

class DelayUnitsInTheProcessor : public ::testing::TestWithParam<TypeCase> {};

TEST_P (DelayUnitsInTheProcessor, ProcessAudioAndRenderTheSameAfterAStateRoundTrip)
{
    const auto& c = GetParam();
    // Type 10 gives id 10100, whose settings live in the child F10100.
    const int id = c.type * 1000 + 100;
    const auto x = testInput();

    TestPlayHead headA;
    ProcessorHarness a (48000.0, 256);
    a.proc->setPlayHead (&headA);
    a.setRouting (0, 1);
    a.setLane (0, { id });
    setProps (a, id, c.props);
    a.settle (0.3);
    ASSERT_EQ (a.proc->getEngine().getLane (0).activeUnitIds(), std::vector<int> { id });
    auto xml = a.proc->getXmlStateForSaveingPreset();
    const auto first = renderFromTransportStart (a, headA, id, c.trigger, x);

    // The unit changed the sound.
    double diff = 0.0;
    // The input's RMS is about 0.22, so the output must differ from it by more than about 0.0022
    // RMS. A unit that passes audio through unchanged fails here.
    for (size_t i = 0; i < x.size(); ++i)
        diff += std::pow ((double) first[0][i] - x[i], 2.0);
    EXPECT_GT (std::sqrt (diff / (double) x.size()), 0.01 * rms (x.data(), (int) x.size())) << c.name;
    for (const auto& ch : first)
        ASSERT_TRUE (allFinite (ch.data(), (int) ch.size()));

    TestPlayHead headB;
    ProcessorHarness b (48000.0, 256);
    b.proc->setPlayHead (&headB);
    ASSERT_TRUE (b.proc->loadStateFromXML (xml.get()));
    b.pumpUntilRebuilt (450); // the load and the reload that follows it
    b.settle (0.3);
    ASSERT_EQ (b.proc->getEngine().getLane (0).activeUnitIds(), std::vector<int> { id });
    const auto second = renderFromTransportStart (b, headB, id, c.trigger, x);

    // Exact equality, with no tolerance: state left over from before the transport start, or a
    // setting lost in the XML, would show as a mismatch.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ (first[ch][i], second[ch][i]) << c.name << " channel " << ch << " sample " << i;

    // Each play head is declared before its harness and so outlives it, even when an ASSERT leaves
    // the test early.
    a.proc->setPlayHead (nullptr);
    b.proc->setPlayHead (nullptr);
}

// The last braces of a case are its trigger, empty for units that need no press. The case name
// becomes part of the test name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P (
    Processor, DelayUnitsInTheProcessor,
    ::testing::Values (
        TypeCase { "SimpleDelay", 10, { { "b", 0 }, { "e", 0.35 }, { "h", 0.5 }, { "c", 1 }, { "g", 0.3 }, { "l", 0.6 }, { "m", 0.3 } }, {} },
        TypeCase { "GrainDelay", 11, { { "p", 0.7 }, { "q", 0.6 }, { "r", 0.4 }, { "s", 0 }, { "h", 0.5 }, { "l", 0.6 } }, {} },
        TypeCase { "FilterDelay", 12, { { "p", 0.4 }, { "q", 0.3 }, { "h", 0.6 }, { "d", 1 }, { "l", 0.7 } }, {} },
        TypeCase { "ModDelay", 13, { { "p", 0.5 }, { "q", 0.6 }, { "r", 0.5 }, { "u", 1 }, { "b", 0 }, { "e", 0.3 }, { "l", 0.6 } }, {} },
        TypeCase { "TapeDelay", 14, { { "p", 0.5 }, { "q", 0.7 }, { "r", 0.6 }, { "s", 0.3 }, { "h", 0.5 }, { "l", 0.6 } }, {} },
        TypeCase { "WowFlutter", 23, { { "c", 0.5 }, { "d", 0.9 }, { "e", 0.6 }, { "f", 0.6 } }, {} },
        TypeCase { "PitchShifter", 35, { { "b", 0.65 }, { "c", 0.6 }, { "d", 0.4 }, { "e", 0.8 } }, {} },
        TypeCase { "TapeStop", 44, { { "b", 1 }, { "c", 0.3 } }, { { "d", 1 } } },
        TypeCase { "Reverse", 45, { { "c", 0.5 }, { "d", 0.6 }, { "g", 0.3 }, { "i", 0.8 }, { "h", 0.1 }, { "f", 0.9 } }, { { "j", 1 } } },
        TypeCase { "Repeat", 46, { { "b", 1 }, { "c", 0.3 }, { "e", 0.7 } }, { { "j", 1 } } },
        TypeCase { "EnvTrig", 47, { { "b", 0.2 }, { "c", 0.4 }, { "d", 0.5 }, { "f", 0.5 }, { "g", 0.6 }, { "e", 0.8 } }, { { "h", 1 } } }),
    [] (const auto& info) { return std::string (info.param.name); });
