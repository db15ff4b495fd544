#include <gtest/gtest.h>

#include "DistDynUnitSupport.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;
using namespace qx::fx;

// The distortion, lo-fi and dynamics units in a lane of the real processor.
namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

struct TypeCase
{
    int type;
    Settings settings; // clearly audible ones
};

inline std::ostream& operator<< (std::ostream& os, const TypeCase& c) { return os << "type " << c.type; }

const std::vector<TypeCase>& typeCases()
{
    static const std::vector<TypeCase> cases {
        { Lofi, { { "b", 1 }, { "c", 0.3f }, { "d", 0.3f }, { "g", 0.2f } } },
        { Clip, { { "b", 0 }, { "c", 1.0f }, { "d", 0.3f }, { "g", 0.8f } } },
        { OdDist, { { "b", 0 }, { "c", 0.8f }, { "f", 0.7f }, { "h", 0.3f } } },
        { Fold, { { "b", 0.6f }, { "c", 0.4f }, { "e", 0.1f } } },
        { PlsMd, { { "b", 0 }, { "c", 0.4f }, { "d", 0.6f }, { "e", 0.5f } } },
        { Ring, { { "b", 0.5f }, { "c", 0.7f }, { "d", 0.8f } } },
        { Comp, { { "b", 0.489f }, { "c", 1.0f }, { "d", 0.6f }, { "f", 0.3f }, { "g", 0.2f } } },
        { Gate, { { "b", 1.0f }, { "c", 0.7f } } },
        { EnvShpr, { { "b", 1.0f }, { "c", 0.8f }, { "d", 0.7f } } },
        { Limiter, { { "b", 0.0f }, { "c", 1.0f }, { "d", 0.2f } } },
    };
    return cases;
}

/** A processor with one band whose lanes run in series, the unit alone in lane 0. */
void putInLane (ProcessorHarness& h, int type, const Settings& settings)
{
    const int id = type * 1000 + 100;
    h.setRouting (0, 1);
    h.setLane (0, { id });
    auto child = h.proc->masterTree.getChildWithName ("F" + juce::String (id));
    for (const auto& [name, value] : settings)
        child.setProperty (name, value, nullptr);
}

/** A tone rich enough to show what each unit does: 220 Hz with a 1.3 kHz partial. */
std::vector<float> testSignal (int n)
{
    auto x = sine (220.0, 48000.0, n, 0.3f);
    const auto y = sine (1300.0, 48000.0, n, 0.1f);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += y[i];
    return x;
}
} // namespace

class DistDynUnitInLane : public ::testing::TestWithParam<TypeCase> {};

// In a lane the unit sounds as it does alone: same level, same spectrum at the test partials,
// and audibly different from its input.
TEST_P (DistDynUnitInLane, ProcessesAudioAsItDoesAlone)
{
    const auto c = GetParam();
    ProcessorHarness h (48000.0, 512);
    putInLane (h, c.type, c.settings);
    h.settle (0.5);
    const auto x = testSignal (96000);
    const auto inLane = h.renderMono (x);

    UnitHarness alone (c.type * 1000 + 100, {}, 48000.0, 512);
    for (const auto& [name, value] : c.settings)
        alone.set (name, value);
    alone.renderMono (std::vector<float> (24000, 0.0f));
    const auto solo = alone.renderMono (x);

    ASSERT_TRUE (allFinite (inLane[0].data(), 96000));
    const double laneRms = rms (inLane[0].data() + 48000, 48000);
    EXPECT_NEAR (toDb (laneRms), toDb (rms (solo[0].data() + 48000, 48000)), 0.1);
    for (double f : { 220.0, 1300.0 })
        EXPECT_NEAR (toDb (std::abs (bin (inLane[0].data(), 48000, 48000, f, 48000.0))),
                     toDb (std::abs (bin (solo[0].data(), 48000, 48000, f, 48000.0))), 0.1)
            << f;

    // It changes the sound: the output is not just the input, delayed.
    const int latency = alone.unit->getNumLatency();
    std::vector<float> difference (48000);
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = inLane[0][48000 + i] - x[48000 + i - (size_t) latency];
    EXPECT_GT (rms (difference.data(), 48000), 0.03 * rms (x.data(), 48000));
}

// A state saved with the unit in it and loaded into a new processor sounds the same (both
// started from a transport start, which resets every unit).
TEST_P (DistDynUnitInLane, ReloadsFromAStateToTheSameSound)
{
    const auto c = GetParam();
    const auto x = testSignal (48000);
    auto renderFromStart = [&] (ProcessorHarness& h)
    {
        TestPlayHead head;
        h.proc->setPlayHead (&head);
        h.settle (0.5);
        head.playing = true;
        auto out = h.renderMono (x);
        h.proc->setPlayHead (nullptr);
        return out;
    };

    // The loaded processor has its unit in place before its first block (a load with the audio
    // stopped installs at once); the original is prepared again after its rack change so that it
    // does too: a unit's state that its reset keeps (the lo-fi's sample-hold phase) then has the
    // same history in both.
    ProcessorHarness original (48000.0, 512);
    putInLane (original, c.type, c.settings);
    original.proc->prepareToPlay (48000.0, 512);
    const auto first = renderFromStart (original);
    const auto xml = original.proc->getXmlStateForSaveingPreset();

    ProcessorHarness reloaded (48000.0, 512);
    ASSERT_TRUE (reloaded.proc->loadStateFromXML (xml.get()));
    reloaded.pumpUntilRebuilt (450); // and the reload that follows finds nothing to change
    const auto second = renderFromStart (reloaded);

    ASSERT_EQ (reloaded.proc->getEngine().getLane (0).activeUnitIds(), (std::vector<int> { c.type * 1000 + 100 }));
    const float tolerance = c.type == Lofi ? 2e-3f : 1e-5f; // the crusher's dither is random
    for (size_t i = 4800; i < x.size(); ++i)
        ASSERT_NEAR (second[0][i], first[0][i], tolerance) << i;
}

INSTANTIATE_TEST_SUITE_P (Processor, DistDynUnitInLane, ::testing::ValuesIn (typeCases()),
                          [] (const ::testing::TestParamInfo<TypeCase>& info) { return "Type" + std::to_string (info.param.type); });

struct LaneFlatCase
{
    int type;
    Settings settings;
    float laneMix;
    double expectedDb;
};

class LaneAtHalfMix : public ::testing::TestWithParam<LaneFlatCase> {};

// A lane at mix 0.5 adds its dry path, delayed by the lane's latency, to a transparent unit's
// output: the two are in phase, so the response stays flat within 0.1 dB below 10 kHz.
TEST_P (LaneAtHalfMix, StaysFlatBelow10kHz)
{
    const auto c = GetParam();
    ProcessorHarness h (48000.0, 512);
    putInLane (h, c.type, c.settings);
    h.setParam ("C_m", c.laneMix);
    h.settle (0.5);
    for (double f : { 100.0, 1000.0, 4000.0, 8000.0, 10000.0 })
    {
        const auto x = sine (f, 48000.0, 96000, 0.05f);
        const auto out = h.renderMono (x);
        EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), 48000, 48000, f, 48000.0))), c.expectedDb, 0.1)
            << "type " << c.type << " at " << f << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Processor, LaneAtHalfMix,
                          ::testing::Values (LaneFlatCase { OdDist, { { "b", 2 }, { "c", 0.0f } }, 0.5f, 0.0 },
                                             LaneFlatCase { Limiter, { { "b", 1.0f }, { "c", 0.5f } }, 0.5f, 0.0 },
                                             LaneFlatCase { OdDist, { { "b", 2 }, { "c", 0.0f }, { "e", 0.5f } }, 0.5f,
                                                            toDb (0.5 + 0.5 * (std::sqrt (1.0 - std::pow (0.5, 1.5)) + std::pow (0.5, 0.75))) },
                                             LaneFlatCase { OdDist, { { "b", 2 }, { "c", 0.0f }, { "e", 0.5f } }, 1.0f,
                                                            toDb (std::sqrt (1.0 - std::pow (0.5, 1.5)) + std::pow (0.5, 0.75)) }));
