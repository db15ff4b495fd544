/*
 * Drives HostStateHandover from a single thread with small XML states told apart by their pname
 * attribute. A state gets its number from arrived() and is queued with loadLater(), whose callback
 * records the name in a list; nothing is loaded until drainMessages() runs the message loop. In
 * between, newest() returns the state to report and sets a flag telling whether it still waits to
 * be loaded. The last test covers the separate static step that copies live parameter values into
 * a state.
 */
#include <gtest/gtest.h>

#include "core/HostStateHandover.h"

// What the processor's state calls fall back on when the message thread cannot be had: states
// handed over load later on the message thread, in order, the newest only, never after the owner
// went; a state asked for meanwhile is the newest complete one.

namespace
{
std::unique_ptr<juce::XmlElement> state (const juce::String& name)
{
    auto xml = std::make_unique<juce::XmlElement> ("QXZELMARFREE");
    xml->setAttribute ("pname", name);
    return xml;
}

// A missing state reads as "-", so a failed expectation prints a mismatch instead of dereferencing
// null.
juce::String nameOf (const std::unique_ptr<juce::XmlElement>& xml) { return xml == nullptr ? "-" : xml->getStringAttribute ("pname"); }

/** Runs the message loop until the messages posted so far have been handled. */
void drainMessages()
{
    // The marker is posted after whatever the test queued, so its arrival shows that the earlier
    // messages were handled. The loop gives up after 6000 rounds of 10 ms, about a minute. The
    // helper returns void because ASSERT macros need that.
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    for (int i = 0; i < 6000 && ! reached; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_TRUE (reached);
}
} // namespace

TEST (HostStateHandover, AStateHandedOverLoadsLaterAndIsTheNewestMeanwhile)
{
    HostStateHandover handover;
    bool waiting = true;
    EXPECT_EQ (handover.newest (waiting), nullptr) << "nothing known yet";

    handover.remember (state ("Saved"));
    EXPECT_EQ (nameOf (handover.newest (waiting)), "Saved");
    EXPECT_FALSE (waiting);

    juce::StringArray loaded;
    auto load = [&loaded] (juce::XmlElement& xml) { loaded.add (xml.getStringAttribute ("pname")); return true; };
    handover.loadLater (state ("Set"), handover.arrived(), load);
    EXPECT_EQ (nameOf (handover.newest (waiting)), "Set");
    EXPECT_TRUE (waiting);
    EXPECT_TRUE (loaded.isEmpty()) << "only the message loop loads it";

    drainMessages();
    EXPECT_EQ (loaded, juce::StringArray ("Set"));
    EXPECT_EQ (nameOf (handover.newest (waiting)), "Set");
    EXPECT_FALSE (waiting) << "loaded: now the newest complete state";
}

// Of the states set while the message thread is held up only the last loads, and a state set
// with the message thread serialized (numbered, loaded at once) supersedes every one waiting.
TEST (HostStateHandover, OnlyTheNewestStateLoads)
{
    // expectedLoads is the comma-joined list of names the callback received: loading both queued
    // states would give "First,Second", and loading none gives an empty string.
    struct Case { const char* name; bool lastLoadsAtOnce; const char* expectedLoads; const char* expectedNewest; };
    const Case cases[] = {
        { "two handed over", false, "Second", "Second" },
        { "then one loaded at once", true, "", "Now" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostStateHandover handover;
        juce::StringArray loaded;
        auto load = [&loaded] (juce::XmlElement& xml) { loaded.add (xml.getStringAttribute ("pname")); return true; };
        const auto first = handover.arrived();
        handover.loadLater (state ("First"), first, load);
        const auto second = handover.arrived();
        handover.loadLater (state ("Second"), second, load);
        if (c.lastLoadsAtOnce)
        {
            // Taking a number is enough to outdate the two queued states, so the returned value is
            // not needed. remember() then makes "Now" the newest complete state, and the drain
            // must load nothing.
            handover.arrived();
            handover.remember (state ("Now"));
        }
        drainMessages();
        EXPECT_EQ (loaded.joinIntoString (","), c.expectedLoads);
        // Starts as true so that the check below proves newest() cleared it.
        bool waiting = true;
        EXPECT_EQ (nameOf (handover.newest (waiting)), c.expectedNewest);
        EXPECT_FALSE (waiting);
    }
}

TEST (HostStateHandover, NothingLoadsOnceTheOwnerIsGoing)
{
    // Declared outside the block so that it outlives the handover: a callback that ran late would
    // still write to a living list and be caught by the final check.
    juce::StringArray loaded;
    {
        HostStateHandover handover;
        handover.loadLater (state ("Late"), handover.arrived(), [&loaded] (juce::XmlElement& xml) {
            loaded.add (xml.getStringAttribute ("pname"));
            return true;
        });
        // Detached while the load is still queued; the messages are drained only after the
        // handover is destroyed, which covers a message that outlives its owner.
        handover.detach();
    }
    drainMessages();
    EXPECT_TRUE (loaded.isEmpty());
}

TEST (HostStateHandover, TakesTheParametersPresentValues)
{
    // The smallest concrete processor that can own a parameter tree; the overrides exist because
    // the base class declares them pure virtual.
    struct Proc : juce::AudioProcessor
    {
        Proc() : params (*this, nullptr, "P", { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("Z_p", 1), "Mix", 0.0f, 1.0f, 1.0f) }) {}
        const juce::String getName() const override { return {}; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
        juce::AudioProcessorValueTreeState params;
    } proc;
    // setValueNotifyingHost takes a normalised value; with a range of 0 to 1, 0.25 is also the
    // plain value. The parameter's default and the saved value are both 1.0, so a 0.25 in the XML
    // can only come from the live parameter.
    proc.params.getParameter ("Z_p")->setValueNotifyingHost (0.25f);

    auto xml = state ("Saved");
    auto* list = xml->createNewChildElement ("mainparams");
    // The XML owns both elements, and these pointers are read again after the call, so the values
    // must be changed in place.
    auto* param = list->createNewChildElement ("PARAM");
    param->setAttribute ("id", "Z_p");
    param->setAttribute ("value", 1.0);
    auto* unknown = list->createNewChildElement ("PARAM");
    unknown->setAttribute ("id", "nope");
    unknown->setAttribute ("value", 0.5);

    HostStateHandover::takeParameterValues (*xml, proc.params);
    EXPECT_DOUBLE_EQ (param->getDoubleAttribute ("value"), 0.25);
    EXPECT_DOUBLE_EQ (unknown->getDoubleAttribute ("value"), 0.5) << "an unknown id stays as it was";
}
