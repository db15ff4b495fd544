#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include "qxhost/OfflineHost.h"

// The built bundle keeps its own copy of the framework and, on Linux, its own message thread: until
// a host attaches its run loop (when an editor opens), the plug-in's timers run there while every
// call of the host comes from the host's own thread, here the test's. States are set and read back
// from this thread while the plug-in's timers run on its own and audio plays at real-time pace on a
// third thread; then the same while the editor opens and closes, which moves the plug-in's message
// thread onto this one and back. Run under ThreadSanitizer these show whether the host's calls are
// serialized with the plug-in's message thread.

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

std::unique_ptr<juce::AudioPluginInstance> loadBundle()
{
    juce::String error;
    auto plugin = OfflineHost::load (juce::File (QX_VST3_BUNDLE), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** Runs the host's message loop until done() holds (false after a minute). */
template <typename Done>
bool pumpUntil (Done&& done)
{
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}

/** The plug-in's own state inside a host blob, parsed. */
std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& hostBlob)
{
    const auto own = OfflineHost::unwrapPluginState (hostBlob);
    return juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
}

juce::MemoryBlock hostState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);
    return blob;
}

/** A state as the plug-in writes it, its parsed form and the latency the plug-in reports for it. */
struct KnownState
{
    juce::MemoryBlock blob;
    std::unique_ptr<juce::XmlElement> xml;
    int latency = 0;
};

KnownState makeKnownState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& from)
{
    KnownState s;
    plugin.releaseResources();
    plugin.setStateInformation (from.getData(), (int) from.getSize());
    s.blob = hostState (plugin);
    s.xml = pluginXml (s.blob);
    plugin.prepareToPlay (rate, block); // the host asks for the latency as it activates the plug-in
    s.latency = plugin.getLatencySamples();
    return s;
}

/** A device's audio thread: blocks of a test signal go through the hosted plug-in at real-time
    pace (or as fast as it goes when it cannot keep up) until stopped. */
class DeviceThread
{
public:
    explicit DeviceThread (juce::AudioPluginInstance& p) : plugin (p) {}
    ~DeviceThread() { stop(); }

    void start()
    {
        running = true;
        thread = std::thread ([this] { run(); });
    }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int blocks() const noexcept { return processed.load(); }
    bool outputFinite() const noexcept { return finite.load(); }

private:
    void run()
    {
        const int channels = std::max ({ plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2 });
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (block / rate));
        auto due = std::chrono::steady_clock::now();
        for (juce::int64 pos = 0; running.load(); pos += block)
        {
            std::this_thread::sleep_until (due);
            due += period;
            buffer.clear();
            for (int i = 0; i < block; ++i)
            {
                const double t = (double) (pos + i) / rate;
                const auto x = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                        + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1870.0 * t));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            plugin.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            ++processed;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { false }, finite { true };
    std::atomic<int> processed { 0 };
    std::thread thread;
};

/** The bundle's editor in a window of its own on the desktop: showing it attaches the plug-in's
    view, which registers with the host's run loop and makes this thread the plug-in's message
    thread; deleting it detaches the view again. */
struct EditorWindow
{
    explicit EditorWindow (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
        }
    }

    ~EditorWindow() { editor.reset(); } // the window goes with it, after the view is detached

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Sets states, alternating between the given ones, from this thread and reads each back; the
    host's message loop runs briefly between calls, as a host's does. Returns the number of
    states read back that differed from the state set. */
int setAndGet (juce::AudioPluginInstance& plugin, const std::array<KnownState, 2>& states, int count, int& round)
{
    int differing = 0;
    for (int i = 0; i < count; ++i, ++round)
    {
        const auto& s = states[(size_t) (round % 2)];
        plugin.setStateInformation (s.blob.getData(), (int) s.blob.getSize());
        const auto back = pluginXml (hostState (plugin));
        if (back == nullptr || ! back->isEquivalentTo (s.xml.get(), false))
        {
            ++differing;
            ADD_FAILURE() << "round " << round << ": the state read back is not the state set";
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return differing;
}

/** Sets the plug-in's own state on its component directly, past the framework's hosting (which
    also hands the controller its state and, with it, any change the plug-in has already passed on). */
bool setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& hostBlob)
{
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    if (visitor.component == nullptr)
        return false;
    const auto own = OfflineHost::unwrapPluginState (hostBlob);
    Steinberg::MemoryStream stream;
    stream.write (const_cast<void*> (own.getData()), (Steinberg::int32) own.getSize(), nullptr);
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return visitor.component->setState (&stream) == Steinberg::kResultOk;
}

/** Whether the host hears a state's latency within the call that sets it: it does when the call
    comes on the plug-in's message thread (the framework's wrapper then passes the change to the
    host at once), never otherwise (the host then hears it from its own message loop, which does
    not run meanwhile). The audio is stopped for the call, so that the load reports its latency. */
bool latencyHeardWithinTheCall (juce::AudioPluginInstance& plugin, DeviceThread& device, const KnownState& next, const KnownState& other)
{
    device.stop();
    plugin.releaseResources();
    plugin.setStateInformation (other.blob.getData(), (int) other.blob.getSize());
    pumpUntil ([&] { return plugin.getLatencySamples() == other.latency; });
    EXPECT_TRUE (setComponentState (plugin, next.blob));
    const bool heard = plugin.getLatencySamples() == next.latency;
    pumpUntil ([&] { return plugin.getLatencySamples() == next.latency; });
    plugin.prepareToPlay (rate, block);
    device.start();
    return heard;
}

struct StatePair
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::array<KnownState, 2> states;
};

/** The bundle with two states of different sound and latency that start the timers of units and
    sources: the busy rack of the benchmarks and the example preset. */
StatePair loadWithStates()
{
    StatePair p;
    p.plugin = loadBundle();
    if (p.plugin == nullptr)
        return p;
    const juce::File examples (QX_EXAMPLES_DIR);
    const auto busy = OfflineHost::stateFromPresetFile (examples.getSiblingFile ("bench").getChildFile ("data/busy-rack.qxzelmarfr"));
    const auto demo = OfflineHost::stateFromPresetFile (examples.getChildFile ("demo.qxzelmarfr"));
    EXPECT_FALSE (busy.isEmpty());
    EXPECT_FALSE (demo.isEmpty());
    p.states[0] = makeKnownState (*p.plugin, busy);
    p.states[1] = makeKnownState (*p.plugin, demo);
    return p;
}

/** Whether the pair can show anything: the bundle loaded, and two readable states that differ in
    content and in latency. */
::testing::AssertionResult usable (const StatePair& p)
{
    if (p.plugin == nullptr)
        return ::testing::AssertionFailure() << "the bundle did not load";
    if (p.states[0].xml == nullptr || p.states[1].xml == nullptr)
        return ::testing::AssertionFailure() << "a state could not be read back";
    if (p.states[0].xml->isEquivalentTo (p.states[1].xml.get(), false) || p.states[0].latency == p.states[1].latency)
        return ::testing::AssertionFailure() << "the two states do not differ in content and latency";
    return ::testing::AssertionSuccess();
}
} // namespace

// A host that opens or saves a project with no editor open calls from its own thread while the
// plug-in's timers run on the wrapper's: every state set is the state read back.
TEST (HostedStateThreads, StatesSetAndReadFromTheHostsThreadWhileThePluginsTimersRun)
{
    auto p = loadWithStates();
    ASSERT_TRUE (usable (p));
    auto& plugin = *p.plugin;

    DeviceThread device (plugin);
    device.start();
    EXPECT_FALSE (latencyHeardWithinTheCall (plugin, device, p.states[0], p.states[1])) << "the plug-in's message thread is its own";

    int round = 0;
    EXPECT_EQ (setAndGet (plugin, p.states, 300, round), 0);

    const int before = device.blocks();
    pumpUntil ([&] { return device.blocks() > before; });
    device.stop();
    EXPECT_GT (device.blocks(), before) << "the audio kept running";
    EXPECT_TRUE (device.outputFinite());
    plugin.releaseResources();
}

// The editor opens (the host's run loop attaches: this thread becomes the plug-in's message
// thread) and closes (the wrapper's thread takes over again) between the loads.
TEST (HostedStateThreads, StatesSetAndReadAsTheEditorOpensAndCloses)
{
    auto p = loadWithStates();
    ASSERT_TRUE (usable (p));
    auto& plugin = *p.plugin;

    DeviceThread device (plugin);
    device.start();
    int round = 0;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE ("cycle " + juce::String (cycle));
        EXPECT_FALSE (latencyHeardWithinTheCall (plugin, device, p.states[cycle % 2], p.states[(cycle + 1) % 2]))
            << "with no editor the plug-in's message thread is its own";
        EXPECT_EQ (setAndGet (plugin, p.states, 25, round), 0);
        {
            EditorWindow window (plugin);
            ASSERT_NE (window.editor, nullptr);
            ASSERT_TRUE (window.editor->isShowing());
            EXPECT_TRUE (latencyHeardWithinTheCall (plugin, device, p.states[(cycle + 1) % 2], p.states[cycle % 2]))
                << "with the editor open this thread is the plug-in's message thread";
            EXPECT_EQ (setAndGet (plugin, p.states, 15, round), 0);
        }
    }
    EXPECT_FALSE (latencyHeardWithinTheCall (plugin, device, p.states[0], p.states[1]));
    EXPECT_EQ (setAndGet (plugin, p.states, 20, round), 0);

    device.stop();
    EXPECT_TRUE (device.outputFinite());
    plugin.releaseResources();
}
