#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
double pointHz (float v) { return 20.0 * std::pow (1000.0, (double) v); }

/** Complex gain of the processor output relative to the input at f, measured on one second of a
    settled sine. */
std::complex<double> measureGain (ProcessorHarness& h, double f)
{
    const int n = (int) h.sampleRate;
    const auto x = sine (f, h.sampleRate, 2 * n);
    const auto out = h.renderMono (x);
    return gainAt (x.data(), out[0].data(), n, n, f, h.sampleRate);
}

/** Resets the stand-in latencies a test changed. */
struct LatencyFixture : ::testing::Test
{
    void setLatency (int type, int samples)
    {
        saved.emplace_back (type, QxPassThroughEngine::latencyForType (type));
        setFxStandInForType (type, true);
        QxPassThroughEngine::setLatencyForType (type, samples);
    }
    void TearDown() override
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            QxPassThroughEngine::setLatencyForType (it->first, it->second);
            setFxStandInForType (it->first, false);
        }
    }
    std::vector<std::pair<int, int>> saved;
};
} // namespace

struct RoutingCase
{
    int bandMode, oneRoute, twoRoute;
};

class EmptyLanes : public ::testing::TestWithParam<RoutingCase> {};

// With every lane empty and at its defaults, each routing gives a fixed response: the allpasses
// of the split times 0.96, three parallel copies times 0.34641016, or the input itself.
TEST_P (EmptyLanes, GiveTheDocumentedResponse)
{
    const auto c = GetParam();
    ProcessorHarness h (48000.0, 256);
    h.setRouting (c.bandMode, c.oneRoute, c.twoRoute);
    h.settle (0.3);
    for (double f : { 60.0, 400.0, 2500.0, 9000.0 })
    {
        std::complex<double> expected (1.0, 0.0);
        if (c.bandMode == 2)
            expected = 0.96 * allpassResponse (pointHz (0.3333f), f, 48000.0) * allpassResponse (pointHz (0.6666f), f, 48000.0);
        else if (c.bandMode == 1)
            expected = 0.96 * allpassResponse (pointHz (0.5f), f, 48000.0);
        else if (c.oneRoute == 0)
            expected = 3.0 * (double) 0.34641016f;
        const auto g = measureGain (h, f);
        EXPECT_NEAR (toDb (std::abs (g)), toDb (std::abs (expected)), 0.01) << f << " Hz";
        EXPECT_NEAR (std::arg (g / expected), 0.0, 2e-3) << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Engine, EmptyLanes,
                          ::testing::Values (RoutingCase { 2, 0, 0 }, RoutingCase { 1, 0, 0 }, RoutingCase { 1, 0, 1 },
                                             RoutingCase { 0, 0, 0 }, RoutingCase { 0, 1, 0 }, RoutingCase { 0, 2, 0 },
                                             RoutingCase { 0, 3, 0 }));

// The dry copy has the same phase as the bands, so any master mix is flat.
TEST (Engine, MasterMixOfBandsAndDryCopyDoesNotComb)
{
    ProcessorHarness h;
    h.setParam ("Z_p", 0.5f);
    h.settle (0.3);
    for (double f : { 100.0, 199.0, 700.0, 2000.0, 12000.0 })
        EXPECT_NEAR (toDb (std::abs (measureGain (h, f))), toDb (0.96), 0.01) << f;
}

struct LaneGainCase
{
    const char* id;
    float value;
    double expectedDb;
};

TEST (Lanes, GainRangesFromMinusToPlusTwelveDecibels)
{
    const LaneGainCase cases[] = { { "C_d", 0.75f, 6.0 }, { "C_d", 0.0f, -12.0 }, { "C_h", 1.0f, 12.0 }, { "C_l", 0.5f, 0.0 } };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setRouting (0, 1);
        h.setParam (c.id, c.value);
        h.settle (0.2);
        EXPECT_NEAR (toDb (std::abs (measureGain (h, 1000.0))), c.expectedDb, 0.01) << c.id << " " << c.value;
    }
}

TEST (Lanes, MuteRampsTheLaneToSilenceOverThirtyMilliseconds)
{
    ProcessorHarness h (48000.0, 64);
    h.setRouting (0, 0); // parallel: a muted lane is not rescued
    h.settle (0.1);
    const float all = 0.5f * 3.0f * 0.34641016f, two = 0.5f * 2.0f * 0.34641016f;
    EXPECT_NEAR (h.renderMono (std::vector<float> (64, 0.5f))[0][63], all, 1e-5f);
    h.setParam ("C_e", 1.0f); // mute lane 1
    const auto out = h.renderMono (std::vector<float> (4800, 0.5f));
    EXPECT_GT (out[0][1300], two + 0.01f); // still ramping
    EXPECT_NEAR (out[0][1500], two, 1e-5f); // 1439 steps at 48 kHz
    h.setParam ("C_e", 0.0f);
    const auto back = h.renderMono (std::vector<float> (4800, 0.5f));
    EXPECT_NEAR (back[0][4000], all, 1e-5f);
}

struct SoloCase
{
    int bandMode, route;
    bool solo0, solo1, solo2, mute0, mute1, mute2;
    double lowGainDb, highGainDb; // at 25 Hz and 16 kHz; -200 for silence
};

TEST (Lanes, SoloAndMuteFollowTheRoutingTable)
{
    const SoloCase cases[] = {
        // Two bands, only lane 1 soloed: lanes 0 and 2 pass their bands bypassed.
        { 1, 0, false, true, false, false, false, false, toDb (0.96), toDb (0.96) },
        // Two bands, lanes 1 and 2 soloed: lane 0 (the high band) is silent.
        { 1, 0, false, true, true, false, false, false, toDb (0.96), -200.0 },
        // Three bands, lane 2 soloed: only the low band.
        { 2, 0, false, false, true, false, false, false, toDb (0.96), -200.0 },
        // Series with lane 0 soloed: lanes 1 and 2 are bypassed, so the signal passes.
        { 0, 1, true, false, false, false, false, false, 0.0, 0.0 },
        // Series with every lane muted: silence.
        { 0, 1, false, false, false, true, true, true, -200.0, -200.0 },
        // Parallel with lane 0 soloed: the other two copies fall silent.
        { 0, 0, true, false, false, false, false, false, toDb (0.34641016), toDb (0.34641016) },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setRouting (c.bandMode, c.route);
        h.setParam ("C_b", c.solo0 ? 1.0f : 0.0f);
        h.setParam ("C_f", c.solo1 ? 1.0f : 0.0f);
        h.setParam ("C_j", c.solo2 ? 1.0f : 0.0f);
        h.setParam ("C_a", c.mute0 ? 1.0f : 0.0f);
        h.setParam ("C_e", c.mute1 ? 1.0f : 0.0f);
        h.setParam ("C_i", c.mute2 ? 1.0f : 0.0f);
        h.settle (0.3);
        const double low = toDb (std::abs (measureGain (h, 25.0)));
        const double high = toDb (std::abs (measureGain (h, 16000.0)));
        const double tolerance = 0.3; // the crossovers' slopes leave a little of the other band
        if (c.lowGainDb < -100.0)
            EXPECT_LT (low, -30.0) << c.bandMode << "/" << c.route;
        else
            EXPECT_NEAR (low, c.lowGainDb, tolerance) << c.bandMode << "/" << c.route;
        if (c.highGainDb < -100.0)
            EXPECT_LT (high, -30.0) << c.bandMode << "/" << c.route;
        else
            EXPECT_NEAR (high, c.highGainDb, tolerance) << c.bandMode << "/" << c.route;
    }
}

TEST_F (LatencyFixture, StagesAreAlignedAndTheHostIsToldTheTotal)
{
    using namespace qx::fx;
    setLatency (Biquad, 0);
    setLatency (Ladder, 0);
    setLatency (ThrBndEQ, 0);
    struct Case { int bandMode, route; int l0, l1, l2; int total; int d0, d1, d2; };
    const Case cases[] = {
        { 2, 0, 64, 0, 0, 64, 0, 64, 64 },
        { 1, 0, 10, 30, 20, 50, 10, 0, 0 },
        { 0, 1, 5, 6, 7, 18, 0, 0, 0 },
        { 0, 0, 5, 6, 7, 7, 2, 1, 0 },
        { 0, 2, 40, 9, 0, 49, 0, 0, 40 },
        // Look-aheads of several hundred samples are aligned in full.
        { 1, 0, 0, 5, 700, 705, 700, 0, 0 },
    };
    for (const auto& c : cases)
    {
        QxPassThroughEngine::setLatencyForType (Biquad, c.l0);
        QxPassThroughEngine::setLatencyForType (Ladder, c.l1);
        QxPassThroughEngine::setLatencyForType (ThrBndEQ, c.l2);
        ProcessorHarness h;
        h.setRouting (c.bandMode, c.route);
        h.setLane (0, { Biquad * 1000 + 100 });
        h.setLane (1, { Ladder * 1000 + 100 });
        h.setLane (2, { ThrBndEQ * 1000 + 100 });
        h.settle (0.3);
        ProcessorHarness::pumpMessages (20);
        EXPECT_EQ (h.proc->getLatencySamples(), c.total) << c.bandMode << "/" << c.route;
        auto& engine = h.proc->getEngine();
        EXPECT_EQ (engine.getLane (0).getLatencyDelay(), c.d0);
        EXPECT_EQ (engine.getLane (1).getLatencyDelay(), c.d1);
        EXPECT_EQ (engine.getLane (2).getLatencyDelay(), c.d2);
    }
}

// Beyond what a lane can hold at the rate, the other lanes are aligned as far as they can be and
// the host still hears the whole latency.
TEST_F (LatencyFixture, BeyondTheLanesCapacityTheHostHearsTheWhole)
{
    using namespace qx::fx;
    setLatency (Biquad, 1000);
    const int capacity = FxEngineMain::latencyCapacity (48000.0);
    ProcessorHarness h;
    h.setRouting (2);
    h.setLane (0, { Biquad * 1000 + 100, Biquad * 1000 + 101, Biquad * 1000 + 102, Biquad * 1000 + 103 });
    h.settle (0.3);
    ProcessorHarness::pumpMessages (20);
    ASSERT_LT (capacity, 4000);
    EXPECT_EQ (h.proc->getLatencySamples(), 4000);
    auto& engine = h.proc->getEngine();
    EXPECT_EQ (engine.getLane (0).getLatencyDelay(), 0);
    EXPECT_EQ (engine.getLane (1).getLatencyDelay(), capacity);
    EXPECT_EQ (engine.getLane (2).getLatencyDelay(), capacity);
    const auto out = h.renderMono (impulse (8192, 100));
    EXPECT_TRUE (allFinite (out[0].data(), 8192));
    // The dry copy follows the whole latency.
    h.setParam ("Z_q", 0.0f);
    h.settle (0.2);
    const auto dry = h.renderMono (impulse (8192, 100));
    EXPECT_EQ (indexOfPeak (dry[0].data(), 8192), 4100);
}

// An impulse through three bands whose lanes have different latencies comes out as one aligned
// allpass response, delayed by the largest latency.
TEST_F (LatencyFixture, AlignedBandsStillSumToTheAllpass)
{
    using namespace qx::fx;
    setLatency (Biquad, 64);
    ProcessorHarness h;
    h.setLane (0, { Biquad * 1000 + 100 });
    h.settle (0.3);
    for (double f : { 100.0, 1000.0, 8000.0 })
    {
        const auto g = measureGain (h, f);
        const auto expected = 0.96 * allpassResponse (pointHz (0.3333f), f, 48000.0) * allpassResponse (pointHz (0.6666f), f, 48000.0)
                              * std::exp (std::complex<double> (0.0, -2.0 * pi * f * 64.0 / 48000.0));
        EXPECT_NEAR (toDb (std::abs (g)), toDb (std::abs (expected)), 0.01) << f;
        EXPECT_NEAR (std::arg (g / expected), 0.0, 2e-3) << f;
    }
}

// A lane with latency delays its own dry signal as much, so its mix combs with nothing and a
// bypass keeps the timing the host was told.
TEST_F (LatencyFixture, LaneDryPathCarriesTheLaneLatency)
{
    using namespace qx::fx;
    setLatency (Biquad, 100);
    for (const char* setting : { "C_m", "C_c" })
    {
        ProcessorHarness h;
        h.setRouting (0, 1);
        h.setLane (0, { Biquad * 1000 + 100 });
        h.setParam (setting, std::string (setting) == "C_m" ? 0.5f : 1.0f);
        h.settle (0.3);
        const auto out = h.renderMono (impulse (2048, 10));
        EXPECT_EQ (indexOfPeak (out[0].data(), 2048), 110) << setting;
        EXPECT_NEAR (out[0][110], 1.0f, 1e-4f) << setting;
        EXPECT_NEAR (rms (out[0].data(), 2048) * std::sqrt (2048.0), 1.0, 1e-3) << setting;
    }
}

TEST (Rebuild, TheOldChainRunsUntilTheLaneIsSilent)
{
    using namespace qx::fx;
    ProcessorHarness h (48000.0, 64);
    auto& lane = h.proc->getEngine().getLane (0);
    h.setLane (0, { Biquad * 1000 + 100 });
    h.settle (0.1);
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 24100 }));
    h.setLane (0, { Biquad * 1000 + 100, TiltEq * 1000 + 100 });
    h.renderMono (std::vector<float> (64, 0.0f));
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 24100 })); // fading out
    h.settle (0.05);
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 24100, 28100 }));
}

TEST (Rebuild, ReorderingKeepsTheUnitsAndRemovalDeletesThem)
{
    ProcessorHarness h (48000.0, 128);
    auto& lane = h.proc->getEngine().getLane (1);
    h.setLane (1, { 24100, 28100, 48100 });
    h.settle (0.1);
    auto* first = lane.getActiveUnit (0);
    auto* second = lane.getActiveUnit (1);
    h.setLane (1, { 28100, 48100, 24100 });
    h.settle (0.1);
    h.proc->getEngine().collectGarbage();
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 28100, 48100, 24100 }));
    EXPECT_EQ (lane.getActiveUnit (0), second);
    EXPECT_EQ (lane.getActiveUnit (2), first);
    EXPECT_EQ (lane.numUnitsAlive(), 3);

    h.setLane (1, { 48100 });
    h.settle (0.1);
    h.proc->getEngine().collectGarbage();
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 48100 }));
    EXPECT_EQ (lane.numUnitsAlive(), 1);
}

TEST (Rebuild, JunkIdsBuildNothingAndTheRestKeepsItsOrder)
{
    ProcessorHarness h (48000.0, 128);
    auto& lane = h.proc->getEngine().getLane (2);
    h.proc->masterTree.setProperty ("Z_c2", "FX:9999 30100 52000 -5 x 30100 51101  24100", nullptr);
    h.settle (0.1);
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 30100, 51101, 24100 }));
}

TEST (Rebuild, HundredsOfUnitsInOneLane)
{
    ProcessorHarness h (48000.0, 128);
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i)
        ids.push_back ((10 + i % 42) * 1000 + 100 + i / 42);
    h.setLane (0, ids);
    h.settle (0.1);
    EXPECT_EQ (h.proc->getEngine().getLane (0).activeUnitIds().size(), 300u);
    const auto out = h.renderMono (sine (440.0, 48000.0, 4800));
    EXPECT_TRUE (allFinite (out[0].data(), 4800));
}

// After a state load every unit plays its own loaded child: one whose settings are the same is
// kept with its inner state, one whose settings differ is replaced by a unit built from the loaded
// child alone (a setting the loaded child lacks takes its default, not the earlier state's
// value), and every unit listens to its new child. The reload that follows later finds nothing
// left to change.
TEST (Rebuild, StateLoadBindsEveryUnitToItsLoadedChild)
{
    ProcessorHarness h (48000.0, 128);
    h.setLane (0, { 24100, 28100 });
    h.settle (0.1);
    auto& lane = h.proc->getEngine().getLane (0);
    auto* same = lane.getActiveUnit (1);

    auto xml = h.proc->getXmlStateForSaveingPreset();
    auto* tree = xml->getChildByName ("mastertree");
    tree->setAttribute ("Z_c0", "FX:24100 28100 49100");
    tree->getChildByName ("F24100")->removeAttribute ("a"); // power: on by default
    tree->createNewChildElement ("F49100")->setAttribute ("a", 1);
    h.proc->masterTree.getChildWithName ("F24100").setProperty ("a", 0, nullptr);
    h.settle (0.05);
    ASSERT_FALSE (lane.getActiveUnit (0)->getSettings().isOn ('a'));

    ASSERT_TRUE (h.proc->loadStateFromXML (xml.get()));
    h.settle (0.1);
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { 24100, 28100, 49100 }));
    auto* replaced = lane.getActiveUnit (0);
    EXPECT_TRUE (replaced->getSettings().isOn ('a')) << "nothing of the earlier state's settings";
    EXPECT_EQ (lane.getActiveUnit (1), same) << "the same settings: the unit is kept";

    h.pumpUntilRebuilt (450); // the reload that follows a load
    h.settle (0.1);
    h.proc->getEngine().collectGarbage();
    EXPECT_EQ (lane.getActiveUnit (0), replaced);
    EXPECT_EQ (lane.getActiveUnit (1), same);
    EXPECT_EQ (lane.numUnitsAlive(), 3);

    // Each unit listens to its loaded child.
    h.proc->masterTree.getChildWithName ("F24100").setProperty ("a", 0, nullptr);
    h.proc->masterTree.getChildWithName ("F28100").setProperty ("a", 0, nullptr);
    EXPECT_FALSE (replaced->getSettings().isOn ('a'));
    EXPECT_FALSE (same->getSettings().isOn ('a'));
}

TEST (HostSync, PublishesTempoPositionAndTransport)
{
    ProcessorHarness h (48000.0, 128);
    TestPlayHead head;
    h.proc->setPlayHead (&head);
    auto& d = h.proc->masterData;

    head.playing = true;
    head.bpm = 90.0;
    head.ppq = 4.5;
    h.renderMono (std::vector<float> (128, 0.0f));
    EXPECT_FLOAT_EQ (d.bpm, 90.0f);
    EXPECT_FLOAT_EQ (d.bpmInv, 1.0f / 90.0f);
    EXPECT_FLOAT_EQ (d.ppqPos, 4.5f);
    EXPECT_TRUE (d.isPlaying);

    for (double bad : { 0.0, std::nan (""), std::numeric_limits<double>::infinity() })
    {
        head.bpm = bad;
        h.renderMono (std::vector<float> (128, 0.0f));
        EXPECT_FLOAT_EQ (d.bpm, 120.0f) << bad; // the fallback tempo
    }

    head.playing = false;
    head.ppq = 99.0;
    h.renderMono (std::vector<float> (128, 0.0f));
    EXPECT_FALSE (d.isPlaying);
    EXPECT_FLOAT_EQ (d.ppqPos, 4.5f);
    head.present = false;
    h.renderMono (std::vector<float> (128, 0.0f));
    EXPECT_FALSE (d.isPlaying);
    h.proc->setPlayHead (nullptr);
}

// Every start of the host transport clears the units, so nothing from before the start sounds.
TEST_F (LatencyFixture, TransportStartResetsEveryUnit)
{
    setLatency (qx::fx::Biquad, 1000);
    ProcessorHarness h (48000.0, 128);
    TestPlayHead head;
    h.proc->setPlayHead (&head);
    h.setRouting (0, 1);
    h.setLane (0, { 24100 });
    h.settle (0.2);
    h.renderMono (std::vector<float> (512, 0.5f)); // fills the unit's delay line while stopped
    head.playing = true;
    const auto out = h.renderMono (std::vector<float> (1024, 0.0f));
    EXPECT_EQ (peak (out[0].data(), 1024), 0.0f);
    h.proc->setPlayHead (nullptr);
}

TEST (Engine, StateLoadFadesTheOutputOutAndBackIn)
{
    ProcessorHarness h (48000.0, 64);
    h.setRouting (0, 1);
    h.settle (0.1);
    auto xml = h.proc->getXmlStateForSaveingPreset();
    h.proc->loadStateFromXML (xml.get());
    const auto out = h.renderMono (std::vector<float> (9600, 0.5f));
    float lowest = 1.0f;
    for (int i = 0; i < 3000; ++i)
        lowest = std::min (lowest, out[0][(size_t) i]);
    EXPECT_LT (lowest, 0.01f);                // silent within 0.04 s ...
    EXPECT_NEAR (out[0][4000], 0.5f, 1e-4f);  // ... and back within the next 0.04 s
}

// A project that opens and is bounced at once: the host loads the state, prepares and renders
// straight away. The units must hear the first samples, whether the load has already reached the
// engines (the message loop ran) or not, and whatever the block size.
struct FirstBlocksCase
{
    bool messagesRanBeforePrepare;
    int blockSize;
    double impulseSeconds;
};

class StateLoadThenPrepare : public ::testing::TestWithParam<FirstBlocksCase> {};

TEST_P (StateLoadThenPrepare, UnitsHearTheFirstSamples)
{
    const auto& c = GetParam();
    constexpr int delayId = qx::fx::SmpDl * 1000 + 100;
    constexpr double rate = 48000.0;

    // A session holding a Simple Delay in a full-band lane: free time, one repeat, all wet.
    juce::MemoryBlock blob;
    int echoLag = 0;
    float echoLevel = 0.0f;
    {
        ProcessorHarness session (rate, 512);
        session.setRouting (0, 1);
        session.setLane (0, { delayId });
        auto child = session.proc->masterTree.getChildWithName ("F" + juce::String (delayId));
        for (auto [name, v] : { std::pair<const char*, double> { "b", 0.0 }, { "e", 0.5 }, { "h", 0.0 }, { "l", 1.0 } })
            child.setProperty (name, v, nullptr);
        session.settle (0.5);
        session.proc->getStateInformation (blob);

        // Where the echo of an impulse lies in the running session.
        const auto out = session.renderMono (impulse ((int) rate, 100));
        echoLag = indexOfPeak (out[0].data(), (int) out[0].size()) - 100;
        echoLevel = std::abs (out[0][(size_t) (100 + echoLag)]);
        ASSERT_GT (echoLag, 1000);
        ASSERT_GT (echoLevel, 0.1f);
    }

    auto proc = std::make_unique<AudioPluginAudioProcessor>();
    proc->setStateInformation (blob.getData(), (int) blob.getSize());
    if (c.messagesRanBeforePrepare)
    {
        ProcessorHarness::pumpMessages (400);
        ProcessorHarness::pumpUntil ([&] { return ! proc->isEngineReloadPending(); });
    }
    proc->prepareToPlay (rate, c.blockSize);

    const int at = (int) (c.impulseSeconds * rate);
    const int n = at + echoLag + 4096;
    juce::AudioBuffer<float> buffer (3, c.blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int start = 0; start < n; start += c.blockSize)
    {
        buffer.clear();
        if (at >= start && at < start + c.blockSize)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, at - start, 1.0f);
        proc->processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + c.blockSize);
    }
    // The echo is there, where the running session has it. (Its level is lower: the unit's
    // feedback filters glide from their construction values over their first blocks.)
    const int from = at + echoLag / 2;
    EXPECT_EQ (indexOfPeak (out.data() + from, (int) out.size() - from) + from, at + echoLag)
        << "blocks of " << c.blockSize << ", impulse at " << c.impulseSeconds << " s";
    EXPECT_GT (std::abs (out[(size_t) (at + echoLag)]), 0.1f * echoLevel);
}

INSTANTIATE_TEST_SUITE_P (Rebuild, StateLoadThenPrepare,
                          ::testing::Values (FirstBlocksCase { false, 2048, 0.06 }, FirstBlocksCase { true, 2048, 0.06 },
                                             FirstBlocksCase { false, 512, 0.01 }, FirstBlocksCase { true, 512, 0.01 },
                                             FirstBlocksCase { true, 64, 0.005 }));

// A unit whose block comes out NaN or infinite anywhere (one sample of one channel is enough)
// starts again from silence; large finite values pass.
TEST (Lanes, ANonFiniteSampleAnywhereSilencesTheUnitsBlock)
{
    ProcessorHarness h (48000.0, 64);
    h.setRouting (0, 1);
    h.setLane (0, { 48100 }); // a utility unit passes what it gets
    h.settle (0.2);
    auto& lane = h.proc->getEngine().getLane (0);
    ASSERT_EQ (lane.activeUnitIds(), std::vector<int> { 48100 });

    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float value : bad)
        for (int channel : { 0, 1 })
            for (int at : { 0, 17, 63 })
            {
                std::vector<float> left (64, 0.25f), right (64, -0.25f);
                (channel == 0 ? left : right)[(size_t) at] = value;
                float* ch[] = { left.data(), right.data() };
                juce::dsp::AudioBlock<float> block (ch, 2, 64);
                lane.process (juce::dsp::ProcessContextReplacing<float> (block));
                EXPECT_TRUE (allFinite (left.data(), 64) && allFinite (right.data(), 64)) << value << " at " << at;
                EXPECT_EQ (peak (left.data(), 64) + peak (right.data(), 64), 0.0f) << value << " at " << at;
            }

    std::vector<float> left (64, 1.0e30f), right (64, -std::numeric_limits<float>::max());
    float* ch[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, 64);
    lane.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_GT (peak (left.data(), 64), 1.0e29f) << "large finite samples are not taken for infinite";
}
