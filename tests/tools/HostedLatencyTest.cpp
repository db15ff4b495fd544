#include <gtest/gtest.h>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"
#include "qxhost/OfflineHost.h"

using namespace qxtest;

// The built bundle through the framework's VST3 hosting, as a DAW meets it: the latency of a
// state the host sets is known at once, before any block, and the host's own bypass keeps the
// track's time.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int limiterLatency = 96;

juce::MemoryBlock limiterState()
{
    ProcessorHarness s (rate, block);
    s.setRouting (0, 1);
    s.setLane (0, { qx::fx::Limiter * 1000 + 100 });
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return OfflineHost::wrapPluginState (blob);
}

juce::AudioBuffer<float> silence (int n)
{
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();
    return buffer;
}

std::unique_ptr<juce::AudioPluginInstance> loadBundle()
{
    juce::String error;
    auto plugin = OfflineHost::load (juce::File (QX_VST3_BUNDLE), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace

TEST (HostedLatency, AStateSetBeforeTheFirstBlockReportsItsLatencyAtOnce)
{
    const auto state = limiterState();
    {
        SCOPED_TRACE ("set while prepared, before any block");
        auto plugin = loadBundle();
        ASSERT_NE (plugin, nullptr);
        // The bundle tells the host at once; on Linux the framework's wrapper passes that on
        // through its own message thread, so the host hears it after a pass of its message loop,
        // with no block in between.
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        ProcessorHarness::pumpUntil ([&] { return plugin->getLatencySamples() == limiterLatency; }, 5000);
        EXPECT_EQ (plugin->getLatencySamples(), limiterLatency);
        plugin->releaseResources();
    }
    {
        SCOPED_TRACE ("set, then activated again");
        auto plugin = loadBundle();
        ASSERT_NE (plugin, nullptr);
        plugin->releaseResources();
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        plugin->prepareToPlay (rate, block);
        EXPECT_EQ (plugin->getLatencySamples(), limiterLatency);
        // An offline export that starts at once: the first samples already come out aligned.
        auto* power = OfflineHost::ownParameters (*plugin)[28];
        ASSERT_EQ (power->getName (64), "Master Power");
        power->setValueNotifyingHost (0.0f);
        OfflineHost::render (*plugin, silence (4096), block); // lets the switch settle
        auto in = silence (2048);
        in.setSample (0, 100, 1.0f);
        in.setSample (1, 100, 1.0f);
        const auto aligned = OfflineHost::render (*plugin, in, block);
        EXPECT_EQ (indexOfPeak (aligned.getReadPointer (0), 2048), 100 + limiterLatency);
        plugin->releaseResources();
    }
}

TEST (HostedLatency, TheHostsBypassDelaysByTheReportedLatency)
{
    const auto state = limiterState();
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    ProcessorHarness::pumpUntil ([&] { return plugin->getLatencySamples() == limiterLatency; }, 5000);
    ASSERT_EQ (plugin->getLatencySamples(), limiterLatency);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    OfflineHost::render (*plugin, silence (9600), block); // past the crossfade

    auto in = silence (2048);
    in.setSample (0, 100, 0.5f);
    in.setSample (1, 100, 0.5f);
    const auto out = OfflineHost::render (*plugin, in, block);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (indexOfPeak (out.getReadPointer (ch), 2048), 100 + limiterLatency) << ch;
        EXPECT_NEAR (out.getSample (ch, 100 + limiterLatency), 0.5f, 1e-5f) << "the input itself, delayed";
    }
    plugin->releaseResources();
}
