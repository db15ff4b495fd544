#include <gtest/gtest.h>

#include "engine/AlignmentFixture.h"
#include "engine/FxUnitFactory.h"

using namespace qxtest;
using namespace qxtest::alignment;

// Every lane and the master's dry copy stay in time with the reported latency at every rate and
// whatever the order in which a host loads a state, activates, releases and activates again.

namespace
{
enum class Order
{
    stateThenPrepare,      // a state restored before the host activates the plug-in
    hostRateStatePrepare,  // the host sets its processing rate, restores, then activates
    prepareThenState,      // activated, then a state set with the audio stopped
    stateWhilePlaying,     // a state set while the audio runs, heard after the lane's fade
    prepareAgainSameRate,  // released and activated again at the same rate
    prepareAgainNewRate    // released and activated again at another rate
};

struct OrderCase
{
    Order order;
    const char* name;
    int block;
};

const OrderCase orders[] = {
    { Order::stateThenPrepare, "state_then_prepare", 512 },
    { Order::hostRateStatePrepare, "host_rate_state_prepare", 256 },
    { Order::prepareThenState, "prepare_then_state", 512 },
    { Order::stateWhilePlaying, "state_while_playing", 512 },
    { Order::prepareAgainSameRate, "prepare_again_same_rate", 1024 },
    { Order::prepareAgainNewRate, "prepare_again_new_rate", 512 },
};

/** Brings a new processor to the point where it plays the state at rate, in the given order. */
void loadInOrder (AudioPluginAudioProcessor& p, const juce::MemoryBlock& state, Order order, double rate, int block)
{
    switch (order)
    {
        case Order::stateThenPrepare:
            setState (p, state);
            p.prepareToPlay (rate, block);
            break;
        case Order::hostRateStatePrepare:
            p.setRateAndBufferSizeDetails (rate, block);
            setState (p, state);
            p.prepareToPlay (rate, block);
            break;
        case Order::prepareThenState:
            p.prepareToPlay (rate, block);
            setState (p, state);
            break;
        case Order::stateWhilePlaying:
            p.prepareToPlay (rate, block);
            play (p, 0.1, rate, block);
            setState (p, state);
            play (p, 0.25, rate, block); // the lanes' fades out and in, and the new delays filled
            ProcessorHarness::pumpUntil ([&] { return ! p.isEngineReloadPending(); });
            break;
        case Order::prepareAgainSameRate:
        case Order::prepareAgainNewRate:
        {
            const double first = order == Order::prepareAgainSameRate ? rate : (rate == 48000.0 ? 44100.0 : 48000.0);
            setState (p, state);
            p.prepareToPlay (first, block);
            play (p, 0.1, first, block);
            p.releaseResources();
            p.prepareToPlay (rate, block);
            break;
        }
    }
}

using Case = std::tuple<double, OrderCase>;

class LaneAlignment : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (LaneAlignment, ImpulseAtHalfMixIsHeardOnlyAtTheReportedLatency)
{
    const double rate = std::get<0> (GetParam());
    const auto& order = std::get<1> (GetParam());
    const int block = order.block;

    for (const auto& where : placements)
        for (const int count : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (where.name) + ", " + juce::String (count) + " limiter(s)");
            const int expected = count * limiterLatency (rate);

            AudioPluginAudioProcessor p;
            loadInOrder (p, makeState (where, count, 0.5f), order.order, rate, block);
            ASSERT_EQ (p.getLatencySamples(), expected);
            ASSERT_EQ (p.getParameters()[27]->getName (64), "Master Mix");
            const auto m = measure ([&] (const std::vector<float>& x) { return render (p, x, block); },
                                    [&] { p.getParameters()[27]->setValueNotifyingHost (0.0f); }, rate, block, expected);
            expectAligned (m, where);
        }
}

INSTANTIATE_TEST_SUITE_P (Rates, LaneAlignment,
                          ::testing::Combine (::testing::Values (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0),
                                              ::testing::ValuesIn (orders)),
                          [] (const ::testing::TestParamInfo<Case>& info) {
                              return std::string (std::get<1> (info.param).name) + "_" + std::to_string ((int) std::get<0> (info.param));
                          });

// The alignment delays are sized from the most latency a unit reports: no unit type may report
// more at any rate, or a lane holding it could not be aligned.
TEST (LaneAlignmentCapacity, NoUnitTypeReportsMoreThanTheBound)
{
    juce::ValueTree root ("mastertree");
    juce::UndoManager undo;
    MasterData data (undo);
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int type = qx::fx::firstType; type <= qx::fx::lastType; ++type)
        {
            auto unit = createFxEngine (type * 1000 + 100, root, data);
            ASSERT_NE (unit, nullptr) << type;
            unit->prepare ({ rate, 512, 2 });
            EXPECT_LE (unit->getNumLatency(), qx::fx::maxUnitLatency (rate)) << "type " << type << " at " << rate;
        }
    EXPECT_GE (FxEngineMain::latencyCapacity (192000.0), 2 * limiterLatency (192000.0));
}
