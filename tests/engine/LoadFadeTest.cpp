#include <gtest/gtest.h>

#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// A load while the audio runs fades each lane out as soon as the load begins, while it builds
// the new chain, so that what a listener waits for is the lane's fade, not the rebuild and then
// the fade. A lane whose new chain takes longer than its fade waits silent for it; one whose
// chain never comes plays again after a second.

namespace
{
constexpr int delayId = qx::fx::SmpDl * 1000 + 100;
constexpr float level = 0.25f;

/** One band, lanes in series; lane 0 empty or holding a delay that passes its input dry. */
juce::MemoryBlock makeState (bool withDelay)
{
    ProcessorHarness s (48000.0, 512);
    s.setRouting (0, 1);
    s.setLane (0, withDelay ? std::vector<int> { delayId } : std::vector<int> {});
    if (withDelay)
        s.proc->masterTree.getChildWithName ("F" + juce::String (delayId)).setProperty ("l", 0.0, nullptr);
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return blob;
}

struct LoadFade : ::testing::Test
{
    void SetUp() override
    {
        const auto empty = makeState (false);
        h.proc->setStateInformation (empty.getData(), (int) empty.getSize());
        h.pumpUntilRebuilt (400);
        // Lane 0's rebuild requests wait for the test to hand them on: a rebuild as slow as the
        // test makes it.
        auto& model = h.proc->masterData.fxData[0];
        rebuild = model.onRebuildRequest;
        model.onRebuildRequest = [this] { ++requests; };
        play (0.2);
    }

    void TearDown() override { h.proc->masterData.fxData[0].onRebuildRequest = rebuild; }

    /** Plays a constant for a while; returns the level of the last sample. */
    float play (double seconds)
    {
        const auto out = h.renderMono (std::vector<float> ((size_t) (seconds * 48000.0), level));
        return out[0].back();
    }

    void loadTheDelay()
    {
        const auto loaded = makeState (true);
        h.proc->setStateInformation (loaded.getData(), (int) loaded.getSize());
    }

    ProcessorHarness h { 48000.0, 512 };
    std::function<void()> rebuild;
    int requests = 0;
};
} // namespace

TEST_F (LoadFade, TheLaneIsSilentOneFadeAfterTheLoadBeganAndWaitsForItsChain)
{
    auto& lane = h.proc->getEngine().getLane (0);
    loadTheDelay();
    ASSERT_EQ (requests, 1) << "the load asks the lane to rebuild once";
    // 30 ms of fade and the block in which it ends: silent, though the chain is not built yet.
    EXPECT_LT (std::abs (play (0.03 + 2 * 512 / 48000.0)), 1e-4f);
    EXPECT_TRUE (lane.activeUnitIds().empty());
    // Long after the engine's own fade after a load is over, the lane still waits.
    EXPECT_LT (std::abs (play (0.3)), 1e-4f);

    // The chain arrives: it is put in place at the next block, without a second fade out, and
    // the lane fades in.
    rebuild();
    play (512 / 48000.0);
    EXPECT_EQ (lane.activeUnitIds(), (std::vector<int> { delayId }));
    EXPECT_NEAR (play (0.03 + 2 * 512 / 48000.0), level, 0.01f * level);
}

TEST_F (LoadFade, ALaneWhoseChainNeverComesPlaysAgainAfterASecond)
{
    loadTheDelay();
    EXPECT_LT (std::abs (play (0.5)), 1e-4f);
    EXPECT_NEAR (play (0.6), level, 0.01f * level) << "the old chain plays again";
    EXPECT_TRUE (h.proc->getEngine().getLane (0).activeUnitIds().empty());
}

TEST_F (LoadFade, ALaneTheLoadLeavesAsItWasComesBack)
{
    // Lane 1 is empty before and after: it dips under the load's fade and returns at once.
    const auto empty = makeState (false);
    h.proc->setStateInformation (empty.getData(), (int) empty.getSize());
    h.proc->masterData.fxData[0].onRebuildRequest = rebuild;
    rebuild();
    EXPECT_NEAR (play (0.15), level, 0.01f * level);
}
