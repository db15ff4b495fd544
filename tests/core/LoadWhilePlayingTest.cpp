#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "RealtimeHost.h"
#include "TestSignals.h"
#include "effects/DlEngineBase.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// A producer picks presets while the loop plays: the host sets a state from its message thread
// while the audio runs at real-time pace on its own. From a short fade after the load on, every
// input must reach the loaded units with the loaded settings: an impulse every 25 ms from the
// load on must come back from the loaded delay at its time, including the impulses that arrive
// while the units' settings would be reloaded once more later.

namespace
{
constexpr int chorusId = qx::fx::Chorus * 1000 + 100;
constexpr int delayId = qx::fx::SmpDl * 1000 + 100;
constexpr int otherDelayId = qx::fx::SmpDl * 1000 + 101;
constexpr float delayTimeA = 0.5f; // about 173 ms
constexpr float delayTimeB = 0.8f; // about 496 ms
constexpr double reactionLimitSeconds = 0.06;

/** A one-band state (lanes in series) whose lane 0 holds the given units; delays get free time,
    no feedback and an all-wet mix. */
juce::MemoryBlock makeState (const std::vector<std::pair<int, float>>& units)
{
    ProcessorHarness s (48000.0, 512);
    s.setRouting (0, 1);
    std::vector<int> ids;
    for (auto [id, time] : units)
        ids.push_back (id);
    s.setLane (0, ids);
    for (auto [id, time] : units)
    {
        if (qx::fx::typeOf (id) != qx::fx::SmpDl)
            continue;
        auto child = s.proc->masterTree.getChildWithName ("F" + juce::String (id));
        child.setProperty ("b", 0.0, nullptr);
        child.setProperty ("e", (double) time, nullptr);
        child.setProperty ("h", 0.0, nullptr);
        child.setProperty ("l", 1.0, nullptr);
    }
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return blob;
}

enum class Scenario
{
    chorusThenDelay, // the loaded delay is a new unit
    sharedId,        // the playing state already has a delay with the same id, at another time
    loadDuringLoad   // two states within 10 ms: the second wins
};

struct LoadCase
{
    const char* name;
    Scenario scenario;
    double rate;
    int block;
};

void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadWhilePlaying : public ::testing::TestWithParam<LoadCase> {};

int delaySamples (float timeValue, double rate)
{
    return (int) std::lround (DelayDataBase::freeTimeSec (timeValue) * rate);
}

float peakAround (const std::vector<float>& x, int centre, int halfWidth)
{
    float peak = 0.0f;
    for (int i = std::max (0, centre - halfWidth); i <= std::min ((int) x.size() - 1, centre + halfWidth); ++i)
        peak = std::max (peak, std::abs (x[(size_t) i]));
    return peak;
}
} // namespace

TEST_P (LoadWhilePlaying, EveryImpulseFromShortlyAfterTheLoadIsEchoedAtTheLoadedTime)
{
    const auto& c = GetParam();
    const double rate = c.rate;

    juce::MemoryBlock playing, loaded, firstLoad;
    switch (c.scenario)
    {
        case Scenario::chorusThenDelay:
            playing = makeState ({ { chorusId, 0.0f } });
            loaded = makeState ({ { delayId, delayTimeB } });
            break;
        case Scenario::sharedId:
            playing = makeState ({ { delayId, delayTimeA } });
            loaded = makeState ({ { delayId, delayTimeB } });
            break;
        case Scenario::loadDuringLoad:
            playing = makeState ({ { chorusId, 0.0f } });
            firstLoad = makeState ({ { chorusId, 0.0f }, { otherDelayId, delayTimeA } });
            loaded = makeState ({ { delayId, delayTimeB } });
            break;
    }

    ProcessorHarness h (rate, c.block);
    h.proc->setStateInformation (playing.getData(), (int) playing.getSize());
    h.pumpUntilRebuilt (400);

    const int loadAt = (int) rate;
    const int period = (int) std::lround (0.025 * rate);
    const int lastImpulse = loadAt + period * (int) (rate / period);
    RealtimeHost host (*h.proc, rate, c.block, 2.7, [=] (int i) {
        return i >= loadAt && i <= lastImpulse && (i - loadAt) % period == 0 ? 1.0f : 0.0f;
    });
    host.start();
    ASSERT_TRUE (host.pumpUntilRendered (loadAt));
    if (c.scenario == Scenario::loadDuringLoad)
    {
        h.proc->setStateInformation (firstLoad.getData(), (int) firstLoad.getSize());
        ProcessorHarness::pumpMessages (5);
    }
    h.proc->setStateInformation (loaded.getData(), (int) loaded.getSize());
    // Every block that starts from here on began after the load returned.
    const int loadedBy = host.rendered() + c.block;
    host.pumpUntilFinished();
    const auto& out = host.out();

    // The loaded delay's echo of the last impulse: its level and lag.
    const int expectedLag = delaySamples (delayTimeB, rate);
    const float level = peakAround (out, lastImpulse + expectedLag, 4);
    ASSERT_GT (level, 0.1f) << "no echo at the loaded time";

    int firstEchoed = -1;
    int missed = 0;
    for (int t = loadAt; t <= lastImpulse; t += period)
    {
        const bool echoed = peakAround (out, t + expectedLag, 4) > 0.5f * level;
        if (echoed && firstEchoed < 0)
            firstEchoed = t;
        if (! echoed)
            firstEchoed = -1;
        if (t >= loadedBy + (int) (reactionLimitSeconds * rate) && ! echoed)
            ++missed;
    }
    ASSERT_GE (firstEchoed, 0);
    std::cout << "[ measure  ] " << c.name << ": first impulse echoed from "
              << juce::String (1000.0 * (firstEchoed - (loadedBy - c.block)) / rate, 1) << " ms after the load\n";
    EXPECT_EQ (missed, 0) << "impulses more than 60 ms after the load that were not echoed";

    // Nothing of the earlier settings: no echo at the other delay's time from then on.
    if (c.scenario != Scenario::chorusThenDelay)
    {
        const int otherLag = delaySamples (delayTimeA, rate);
        for (int t = loadedBy + (int) (reactionLimitSeconds * rate); t <= lastImpulse; t += period)
        {
            const int at = t + otherLag;
            // Skip windows that a loaded echo shares.
            if (std::abs ((at - loadAt - expectedLag) % period) < 16 || period - std::abs ((at - loadAt - expectedLag) % period) < 16)
                continue;
            EXPECT_LT (peakAround (out, at, 4), 0.1f * level) << "an echo at the earlier time, " << (t - loadedBy) << " samples after the load";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, LoadWhilePlaying,
                          ::testing::Values (LoadCase { "blocks_512", Scenario::chorusThenDelay, 48000.0, 512 },
                                             LoadCase { "blocks_128", Scenario::chorusThenDelay, 48000.0, 128 },
                                             LoadCase { "rate_22050", Scenario::chorusThenDelay, 22050.0, 512 },
                                             LoadCase { "rate_192000", Scenario::chorusThenDelay, 192000.0, 512 },
                                             LoadCase { "shared_id", Scenario::sharedId, 48000.0, 512 },
                                             LoadCase { "load_during_load", Scenario::loadDuringLoad, 48000.0, 512 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A host that changes its block size around a load: the load posted while the audio ran is
// picked up by the next prepare, and the loaded delay plays from the first block at the new size.
TEST (LoadEdges, ALoadAcrossABlockSizeChangePlaysAtTheNewSize)
{
    const auto loaded = makeState ({ { delayId, delayTimeB } });
    ProcessorHarness h (48000.0, 512);
    h.settle (0.1);
    h.proc->setStateInformation (loaded.getData(), (int) loaded.getSize());
    h.proc->releaseResources();
    h.proc->prepareToPlay (48000.0, 64);
    const auto out = h.renderMono (impulse (36000, 100), 64);
    // (The unit's mix glides from its construction value over its first block: the impulse
    // itself is still heard a little.)
    EXPECT_NEAR (indexOfPeak (out[0].data() + 1000, 35000) + 1000 - 100, delaySamples (delayTimeB, 48000.0), 8);
    EXPECT_GT (peak (out[0].data() + 1000, 35000), 0.3f);
}

// A lane string naming a unit without a child builds the unit on its defaults; the reload that
// follows, and a child given later with those defaults (as the editor gives it), keep the unit
// and its inner state: nothing fades or starts again.
TEST (LoadEdges, AUnitWithoutAChildKeepsRunningWhenItGetsOne)
{
    ProcessorHarness h (48000.0, 512);
    auto xml = h.proc->getXmlStateForSaveingPreset();
    auto* tree = xml->getChildByName ("mastertree");
    tree->setAttribute ("Z_a", 0);
    tree->setAttribute ("Z_h", 1);
    tree->setAttribute ("Z_c0", "FX:" + juce::String (delayId));
    ASSERT_TRUE (h.proc->loadStateFromXML (xml.get()));
    auto& lane = h.proc->getEngine().getLane (0);
    ASSERT_EQ (lane.activeUnitIds(), (std::vector<int> { delayId }));
    auto* unit = lane.getActiveUnit (0);
    EXPECT_FALSE (unit->getUnitTree().isValid());

    h.pumpUntilRebuilt (450);
    h.renderMono (std::vector<float> (512, 0.0f));
    EXPECT_EQ (lane.getActiveUnit (0), unit);

    // The child arrives with the unit's defaults while its echoes of an impulse still ring (a
    // short note value at the defaults, with feedback): they ring on.
    juce::ValueTree child (QxFxEngineBase::childTypeFor (delayId));
    for (const auto& row : DelayDataBase::rows)
        child.setProperty (juce::String::charToString (row.letter), (double) row.defaultValue, nullptr);
    h.renderMono (impulse (1024, 0));
    h.proc->masterTree.appendChild (child, nullptr);
    h.proc->masterData.fxData[0].requestRebuild (true);
    const auto after = h.renderMono (std::vector<float> (2048, 0.0f));
    EXPECT_EQ (lane.getActiveUnit (0), unit);
    EXPECT_EQ (unit->getUnitTree(), child);
    EXPECT_GT (peak (after[0].data(), 2048), 1e-3f) << "the echoes stopped";
}
