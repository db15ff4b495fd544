#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"
#include "engine/FxUnitFactory.h"
#include "modulation/ModSourceFactory.h"

using namespace qxtest;

namespace
{
/** Runs the processor on its own thread, as a host's audio thread does, and watches the output:
    it must stay finite and never step further from one sample to the next than the input does
    (plus the slope of the fades), which it would if a rebuild were not hidden behind a fade. */
struct AudioThread
{
    explicit AudioThread (AudioPluginAudioProcessor& p) : proc (p) {}

    void start()
    {
        thread = std::thread ([this] { run(); });
    }

    void stop()
    {
        running = false;
        thread.join();
    }

    void run()
    {
        constexpr int blockSize = 128;
        juce::AudioBuffer<float> buffer (3, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        const double inc = 2.0 * pi * 200.0 / 48000.0;
        float previous = 0.0f;
        bool first = true;
        while (running)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = (float) (amplitude * std::sin (phase));
                phase += inc;
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
                buffer.setSample (2, i, 0.0f);
            }
            proc.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* y = buffer.getReadPointer (ch);
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (y[i]))
                        nonFinite = true;
            }
            const auto* y = buffer.getReadPointer (0);
            for (int i = 0; i < blockSize; ++i)
            {
                if (! first)
                    maxStep = std::max (maxStep.load(), std::abs (y[i] - previous));
                previous = y[i];
                first = false;
            }
            blocks++;
        }
    }

    static constexpr double amplitude = 0.5;
    AudioPluginAudioProcessor& proc;
    std::thread thread;
    std::atomic<bool> running { true }, nonFinite { false };
    std::atomic<float> maxStep { 0.0f };
    std::atomic<int> blocks { 0 };
};

/** While audio runs on one thread, the message thread adds, removes, reorders, moves and edits
    units in all three lanes and loads whole states, thousands of times. With stand-in units
    (which pass the signal through, some with a latency) every step of the output must stay as
    small as the input's own; with the real units the output must stay finite. */
void runStress (bool standIns, int iterations)
{
    // Some stand-ins carry a long latency, so that chains and lane alignments change size.
    const int savedLatency = QxPassThroughEngine::latencyForType (qx::fx::Scope);
    QxPassThroughEngine::setLatencyForType (qx::fx::Scope, 700);
    for (int type = qx::fx::firstType; type <= qx::fx::lastType; ++type)
        setFxStandInForType (type, standIns);
    ProcessorHarness h (48000.0, 128);
    auto& tree = h.proc->masterTree;
    tree.setProperty ("Z_a", 2, nullptr);
    h.settle (0.2);

    AudioThread audio (*h.proc);
    audio.start();

    juce::Random random (2024);
    std::array<std::vector<int>, 3> lanes;
    std::vector<int> sources;
    int nextInstance = 100;
    auto writeLane = [&] (int lane) { tree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (lanes[(size_t) lane]), nullptr); };
    auto writeSources = [&] { tree.setProperty ("Z_b", qx::order::writeMod (sources), nullptr); };
    auto addChild = [&] (const juce::String& type) {
        if (! tree.getChildWithName (type).isValid())
        {
            juce::ValueTree child (type);
            child.setProperty ("a", 1, nullptr);
            tree.appendChild (child, nullptr);
        }
    };
    auto pump = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };

    // Every unit type is built (constructed, loaded, prepared and reset on this thread) while
    // another unit of its type, and so of its family, runs on the audio thread; then every source
    // type likewise. Units and sources of one kind share code and scratch, which this exercises.
    for (int type = qx::fx::firstType; type <= qx::fx::lastType; ++type)
    {
        const int running = type * 1000 + 100, built = type * 1000 + 101;
        auto& laneA = lanes[(size_t) (type % 3)];
        auto& laneB = lanes[(size_t) ((type + 1) % 3)];
        addChild ("F" + juce::String (running));
        addChild ("F" + juce::String (built));
        laneA.push_back (running);
        writeLane (type % 3);
        pump (20);
        laneB.push_back (built);
        writeLane ((type + 1) % 3);
        pump (20);
        laneA.erase (std::find (laneA.begin(), laneA.end(), running));
        laneB.erase (std::find (laneB.begin(), laneB.end(), built));
        writeLane (type % 3);
        writeLane ((type + 1) % 3);
    }
    for (int type = qx::mod::Lfo; type <= qx::mod::ModWheel; ++type)
    {
        if (! qx::mod::hasEngine (type))
            continue;
        const int running = type * 1000 + 100, built = type * 1000 + 101;
        addChild ("M" + juce::String (running));
        addChild ("M" + juce::String (built));
        // The list goes to the modulation host at once instead of after its 100 ms.
        sources.push_back (running);
        writeSources();
        h.proc->masterData.modSrcData.flushListUpdate();
        pump (20);
        sources.push_back (built);
        writeSources();
        h.proc->masterData.modSrcData.flushListUpdate();
        pump (20);
    }

    for (int it = 0; it < iterations; ++it)
    {
        const int lane = random.nextInt (3);
        auto& ids = lanes[(size_t) lane];
        switch (random.nextInt (8))
        {
            case 0:
            case 1: // add a unit of any type
            {
                const int type = qx::fx::firstType + random.nextInt (qx::fx::lastType - qx::fx::firstType + 1);
                const int id = type * 1000 + 100 + (nextInstance++ % 300);
                juce::ValueTree child ("F" + juce::String (id));
                child.setProperty ("a", 1, nullptr);
                if (! tree.getChildWithName (child.getType()).isValid())
                    tree.appendChild (child, nullptr);
                if (ids.size() < 12)
                    ids.push_back (id);
                writeLane (lane);
                break;
            }
            case 2: // remove one
                if (! ids.empty())
                {
                    ids.erase (ids.begin() + random.nextInt ((int) ids.size()));
                    writeLane (lane);
                }
                break;
            case 3: // reorder
                if (ids.size() > 1)
                {
                    std::swap (ids.front(), ids.back());
                    writeLane (lane);
                }
                break;
            case 4: // move one to another lane
                if (! ids.empty())
                {
                    const int id = ids.back();
                    ids.pop_back();
                    writeLane (lane);
                    auto& other = lanes[(size_t) ((lane + 1) % 3)];
                    other.push_back (id);
                    writeLane ((lane + 1) % 3);
                }
                break;
            case 5: // edit a property of some unit (one no unit uses: a real setting may change the sound)
                if (tree.getNumChildren() > 0)
                    tree.getChild (random.nextInt (tree.getNumChildren())).setProperty ("z", random.nextFloat(), nullptr);
                break;
            case 7: // add a source of any type with an engine, or remove one
                if (sources.size() < 24 && random.nextBool())
                {
                    int type = qx::mod::Lfo + random.nextInt (qx::mod::ModWheel - qx::mod::Lfo + 1);
                    while (! qx::mod::hasEngine (type))
                        type = qx::mod::Lfo + random.nextInt (qx::mod::ModWheel - qx::mod::Lfo + 1);
                    const int id = type * 1000 + 100 + (nextInstance++ % 300);
                    addChild ("M" + juce::String (id));
                    if (std::find (sources.begin(), sources.end(), id) == sources.end())
                        sources.push_back (id);
                }
                else if (! sources.empty())
                {
                    sources.erase (sources.begin() + random.nextInt ((int) sources.size()));
                }
                writeSources();
                break;
            case 6: // load a whole state (every 25th iteration at most, it asks for a full reload)
                if (it % 25 == 0)
                {
                    auto xml = h.proc->getXmlStateForSaveingPreset();
                    h.proc->loadStateFromXML (xml.get());
                }
                break;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    h.pumpUntilRebuilt (500); // pending reloads, source lists and collection
    audio.stop();

    EXPECT_FALSE (audio.nonFinite);
    const float inputStep = (float) (AudioThread::amplitude * 2.0 * pi * 200.0 / 48000.0);
    if (standIns)
        EXPECT_LT (audio.maxStep.load(), 1.05f * inputStep + 2e-3f);
    EXPECT_GT (audio.blocks.load(), 100);

    // Nothing leaks: once collected, every lane keeps exactly the units of its chain.
    h.settle (0.1);
    h.proc->getEngine().collectGarbage();
    for (int k = 0; k < 3; ++k)
    {
        auto& laneEngine = h.proc->getEngine().getLane (k);
        EXPECT_EQ ((size_t) laneEngine.numUnitsAlive(), laneEngine.activeUnitIds().size()) << k;
        EXPECT_EQ (laneEngine.activeUnitIds(), lanes[(size_t) k]) << k;
    }
    auto& modEngine = h.proc->getEngine().getModEngine();
    EXPECT_EQ ((size_t) modEngine.numSourcesAlive(), modEngine.activeSourceIds().size());
    // The same sources, each once. Their order is not compared: a source removed and added again
    // within one rebuild's 100 ms keeps its old place in the host's list, and how the writes fall
    // into those windows depends on the machine's load (the order rules have their own tests).
    auto active = modEngine.activeSourceIds();
    std::sort (active.begin(), active.end());
    std::sort (sources.begin(), sources.end());
    EXPECT_EQ (active, sources);
    h.proc.reset();
    for (int type = qx::fx::firstType; type <= qx::fx::lastType; ++type)
        setFxStandInForType (type, false);
    QxPassThroughEngine::setLatencyForType (qx::fx::Scope, savedLatency);
}
} // namespace

TEST (EngineStress, RebuildsUnderRunningAudioStayBehindTheFade) { runStress (true, 3000); }

TEST (EngineStress, RealUnitsSurviveRebuildsUnderRunningAudio) { runStress (false, 1000); }
