#include <gtest/gtest.h>

#include "UnitHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// Properties every one of the 42 unit types must have, whatever it does to sound.
class EveryUnit : public ::testing::TestWithParam<int> {};

namespace
{
std::vector<float> noise (int n, float amplitude, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = amplitude * (2.0f * r.nextFloat() - 1.0f);
    return x;
}

/** Puts a unit into settings under which its wet path is close to a plain delay, so that an
    impulse peaks at its latency (a filter at its defaults smears the impulse over its response). */
void makeNearlyTransparent (UnitHarness& h, int type)
{
    if (type == qx::fx::Ladder) // wide open, no resonance or drive, fast glide
        for (const char* name : { "c", "d", "e", "f" })
            h.set (name, name[0] == 'c' ? 1.0 : 0.0);
    if (type == qx::fx::PlsMd)
    {
        // Its gain steps through a cycle: make the steady top step cover nearly all of it.
        h.set ("c", 1.0f);
        h.set ("d", 0.0f);
        h.set ("e", 0.2f);
    }
}
} // namespace

TEST_P (EveryUnit, SilenceInGivesSilenceOut)
{
    UnitHarness h (GetParam() * 1000 + 100);
    ASSERT_NE (h.unit, nullptr);
    const auto out = h.renderMono (std::vector<float> (48000, 0.0f));
    EXPECT_LT (peak (out[0].data(), 48000), 1e-4f);
    EXPECT_LT (peak (out[1].data(), 48000), 1e-4f);
}

// Every setting of the unit's table is driven to both ends and beyond while loud noise runs:
// nothing may turn non-finite or run away.
TEST_P (EveryUnit, ExtremeSettingsKeepTheOutputFiniteAndBounded)
{
    for (double rate : { 22050.0, 48000.0, 192000.0 })
    {
        UnitHarness h (GetParam() * 1000 + 100, {}, rate, 128);
        ASSERT_NE (h.unit, nullptr);
        const auto& table = h.unit->getSettings().table();
        int seed = 1;
        for (float v : { 0.0f, 1.0f, -1.0f, 2.0f, 1e6f, 0.5f })
        {
            for (int r = 0; r < table.size; ++r)
                if (table.rows[r].letter != 'a')
                    h.set (juce::String::charToString (table.rows[r].letter).toRawUTF8(), v);
            const auto x = noise (8192, 1.0f, seed++);
            const auto out = h.renderMono (x);
            for (const auto& ch : out)
            {
                ASSERT_TRUE (allFinite (ch.data(), (int) ch.size())) << "value " << v << " at " << rate;
                ASSERT_LT (peak (ch.data(), (int) ch.size()), 64.0f) << "value " << v << " at " << rate;
            }
        }
    }
}

// The units that delay their output: the oversampled ones and the limiter's look-ahead.
class LatencyUnit : public ::testing::TestWithParam<int>
{
};

TEST_P (LatencyUnit, ReportedLatencyMatchesTheImpulsePeak)
{
    UnitHarness h (GetParam() * 1000 + 100);
    ASSERT_NE (h.unit, nullptr);
    makeNearlyTransparent (h, GetParam());
    const int latency = h.unit->getNumLatency();
    ASSERT_GT (latency, 0);
    h.renderMono (std::vector<float> (24000, 0.0f)); // lets glides settle
    const auto out = h.renderMono (impulse (4096, 100, 0.25f));
    EXPECT_NEAR (indexOfPeak (out[0].data(), 4096), 100 + latency, 1);
}

TEST_P (EveryUnit, PowerOffPassesTheInputThrough)
{
    UnitHarness h (GetParam() * 1000 + 100, { { "a", 0 } });
    ASSERT_NE (h.unit, nullptr);
    const auto x = sine (440.0, 48000.0, 24000, 0.3f);
    const auto out = h.renderMono (x);
    const int latency = h.unit->getNumLatency();
    // The scope only watches; the Vibrato has no bypass (its own tests check its off state).
    if (GetParam() == qx::fx::Scope || GetParam() == qx::fx::Vibrato)
        return;
    for (int i = 12000; i < 24000; i += 101)
        ASSERT_NEAR (out[0][(size_t) i], x[(size_t) (i - latency)], 2e-3f) << i;
}

INSTANTIATE_TEST_SUITE_P (Units, LatencyUnit,
                          ::testing::Values (qx::fx::Ladder, qx::fx::Clip, qx::fx::OdDist, qx::fx::Fold, qx::fx::PlsMd,
                                             qx::fx::Limiter),
                          [] (const ::testing::TestParamInfo<int>& info) { return "Type" + std::to_string (info.param); });
INSTANTIATE_TEST_SUITE_P (Units, EveryUnit, ::testing::Range (qx::fx::firstType, qx::fx::lastType + 1),
                          [] (const ::testing::TestParamInfo<int>& info) { return "Type" + std::to_string (info.param); });
