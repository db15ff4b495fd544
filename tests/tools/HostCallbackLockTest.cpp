#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "RawVst3Host.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

/** The plug-in's own state blob: one limiter (a latency to report) in one band, named name. */
juce::MemoryBlock limiterState (const juce::String& name)
{
    ProcessorHarness s (rate, block);
    s.setRouting (0, 1);
    s.setLane (0, { qx::fx::Limiter * 1000 + 100 });
    s.proc->setPresetName (name);
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return blob;
}

bool sameState (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    auto x = juce::AudioProcessor::getXmlFromBinary (a.getData(), (int) a.getSize());
    auto y = juce::AudioProcessor::getXmlFromBinary (b.getData(), (int) b.getSize());
    return x != nullptr && y != nullptr && x->isEquivalentTo (y.get(), false);
}
} // namespace

// A host may hold a mutex of its own around its call of setState and need the same mutex inside
// restartComponent, which the plug-in calls from its own message thread (here for the latency a
// load reports). The host's thread then waits for the plug-in's message thread, which waits for the
// host's mutex: the plug-in must not wait for it indefinitely. The state set meanwhile is the state
// the plug-in gives back, at once while the message thread is still held up and once it has gone
// on and loaded it.
TEST (HostedStateThreads, AHostHoldingItsOwnMutexAcrossItsCallsIsNeverHungUp)
{
    const auto first = limiterState ("First");
    const auto second = limiterState ("Second");
    ASSERT_FALSE (sameState (first, second));

    std::mutex hostMutex;
    std::mutex signalMutex;
    std::condition_variable signal;
    bool inRestart = false;

    RawVst3Host host (juce::File (QX_VST3_BUNDLE), rate, block, [&] (Steinberg::int32) {
        {
            const std::lock_guard<std::mutex> g (signalMutex);
            inRestart = true;
        }
        signal.notify_all();
        const std::lock_guard<std::mutex> held (hostMutex); // the host's own work in the callback
    });
    ASSERT_TRUE (host.isLoaded()) << host.error;

    std::unique_lock<std::mutex> hold (hostMutex);
    ASSERT_TRUE (host.setState (first)); // the audio is stopped: the load reports its latency at once

    {
        std::unique_lock<std::mutex> g (signalMutex);
        ASSERT_TRUE (signal.wait_for (g, std::chrono::minutes (1), [&] { return inRestart; }))
            << "the plug-in told the host of the new latency from its message thread";
    }

    // The plug-in's message thread now waits for hostMutex, which this thread holds.
    EXPECT_TRUE (host.setState (second));
    EXPECT_TRUE (sameState (host.getState(), second)) << "a state asked for meanwhile is the state set last";

    hold.unlock();
    EXPECT_TRUE (sameState (host.getState(), second)) << "the state set while held up is loaded once the message thread goes on";
}
