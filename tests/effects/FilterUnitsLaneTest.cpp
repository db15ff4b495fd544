#include <gtest/gtest.h>

#include <cmath>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// Each of the filter, EQ, shift, stereo and utility types in a lane of the real processor: it
// processes audio, and a host state that holds it, saved and loaded into a new instance, renders
// the same sound.

namespace
{
struct LaneCase
{
    const char* name;
    int unitId;
    std::vector<std::pair<const char*, double>> properties;
    double settleSeconds; // lets glides reach their targets
};

inline std::ostream& operator<< (std::ostream& os, const LaneCase& c) { return os << c.name; }

/** Stereo test signal: different noise on each side plus a low sine. */
Channels testSignal (int n)
{
    juce::Random r (7);
    Channels x (2, std::vector<float> ((size_t) n));
    for (int i = 0; i < n; ++i)
    {
        const float low = 0.2f * (float) std::sin (2.0 * pi * 70.0 * i / 48000.0);
        x[0][(size_t) i] = low + 0.2f * (2.0f * r.nextFloat() - 1.0f);
        x[1][(size_t) i] = low + 0.2f * (2.0f * r.nextFloat() - 1.0f);
    }
    return x;
}

/** One band, lanes in series: the lanes pass the signal as their units leave it. */
std::unique_ptr<ProcessorHarness> makeProcessor (TestPlayHead& head)
{
    auto h = std::make_unique<ProcessorHarness> (48000.0, 512);
    h->proc->setPlayHead (&head);
    h->setRouting (0, 1);
    return h;
}

/** Starts the host transport (which resets every unit) and renders the test signal. */
Channels renderFromTransportStart (ProcessorHarness& h, TestPlayHead& head)
{
    head.playing = true;
    const auto out = h.render (testSignal (24000));
    head.playing = false;
    return out;
}

double rmsDifference (const Channels& a, const Channels& b)
{
    double s = 0.0;
    size_t n = 0;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < a[ch].size(); ++i, ++n)
            s += (double) (a[ch][i] - b[ch][i]) * (a[ch][i] - b[ch][i]);
    return std::sqrt (s / (double) n);
}
} // namespace

class FilterUnitInLane : public ::testing::TestWithParam<LaneCase> {};

TEST_P (FilterUnitInLane, ProcessesAudioAndReloadsToTheSameSound)
{
    const auto& c = GetParam();

    TestPlayHead refHead;
    auto reference = makeProcessor (refHead);
    reference->settle (c.settleSeconds);
    const auto dry = renderFromTransportStart (*reference, refHead);

    TestPlayHead headA;
    auto a = makeProcessor (headA);
    juce::ValueTree child ("F" + juce::String (c.unitId));
    child.setProperty ("a", 1, nullptr);
    for (const auto& [name, value] : c.properties)
        child.setProperty (name, value, nullptr);
    a->proc->masterTree.appendChild (child, nullptr);
    a->setLane (0, { c.unitId });
    a->settle (c.settleSeconds);
    ASSERT_EQ (a->proc->getEngine().getLane (0).activeUnitIds(), std::vector<int> { c.unitId });
    const auto outA = renderFromTransportStart (*a, headA);
    ASSERT_TRUE (allFinite (outA[0].data(), 24000) && allFinite (outA[1].data(), 24000));

    if (qx::fx::typeOf (c.unitId) == qx::fx::Scope)
    {
        EXPECT_LT (rmsDifference (outA, dry), 1e-6) << "the scope leaves the audio alone";
        EXPECT_GT (a->proc->masterData.scopeQueues[(size_t) qx::fx::scopeQueueIndex (c.unitId)].getNumReady(), 0);
    }
    else
    {
        EXPECT_GT (rmsDifference (outA, dry), 0.1 * rms (dry[0].data(), 24000)) << "the unit changed nothing";
    }

    juce::MemoryBlock state;
    a->proc->getStateInformation (state);
    TestPlayHead headB;
    auto b = makeProcessor (headB);
    b->proc->setStateInformation (state.getData(), (int) state.getSize());
    b->pumpUntilRebuilt (450); // the load and the reload that follows it
    b->settle (c.settleSeconds);
    ASSERT_EQ (b->proc->getEngine().getLane (0).activeUnitIds(), std::vector<int> { c.unitId });
    const auto outB = renderFromTransportStart (*b, headB);
    EXPECT_LT (rmsDifference (outA, outB), 1e-6 + 1e-4 * rms (outA[0].data(), 24000));
}

INSTANTIATE_TEST_SUITE_P (
    FilterUnits, FilterUnitInLane,
    ::testing::Values (LaneCase { "Biquad", 24100, { { "b", 0 }, { "c", 0.3 }, { "d", 0.4 } }, 0.3 },
                       LaneCase { "Ladder", 25100, { { "b", 1 }, { "c", 0.4 }, { "d", 0.7 } }, 0.5 },
                       LaneCase { "ThreeBandEq", 26100, { { "b", 0.9 }, { "c", 0.1 }, { "g", 0.3 } }, 0.3 },
                       LaneCase { "Formant", 27100, { { "b", 1 }, { "c", 0.5 } }, 0.5 },
                       LaneCase { "TiltEq", 28100, { { "c", 0.9 }, { "e", 0.3 } }, 0.3 },
                       LaneCase { "FreqShifter", 36100, { { "b", 0.7 }, { "d", 0.5 } }, 0.3 },
                       LaneCase { "Utility", 48100, { { "b", 0.3 }, { "c", 0.6 }, { "d", 0.2 } }, 0.3 },
                       LaneCase { "Haas", 49100, { { "b", 0.35 } }, 12.0 },
                       LaneCase { "BassMono", 50100, { { "b", 1.0 }, { "c", 0.8 } }, 0.3 },
                       LaneCase { "Scope", 51100, { { "b", 1 } }, 0.3 }),
    [] (const ::testing::TestParamInfo<LaneCase>& info) { return std::string (info.param.name); });
