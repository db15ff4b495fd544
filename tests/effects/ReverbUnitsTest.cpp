#include <gtest/gtest.h>

#include "ModulationMeasures.h"
#include "UnitHarness.h"
#include "effects/ModverbEngine.h"
#include "effects/ReverbEngine.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr int idOf (int type) { return type * 1000 + 100; }

double pade (double y)
{
    return (1680 + 840 * y + 180 * y * y + 20 * y * y * y + y * y * y * y) / (1680 - 840 * y + 180 * y * y - 20 * y * y * y + y * y * y * y);
}

/** First sample from `from` on whose magnitude exceeds `threshold`, -1 if none. */
int onset (const std::vector<float>& y, int from, float threshold)
{
    for (int i = from; i < (int) y.size(); ++i)
        if (std::abs (y[(size_t) i]) > threshold)
            return i;
    return -1;
}
} // namespace

//==============================================================================
// The tail starts when the diffused, pre-delayed impulse reaches the tank's first output taps:
// 263 samples (left) and 353 samples (right) after the pre-delay, at every sample rate (the
// tank's lengths are sample counts). The longest pre-delay is 0.5 s by its Pade curve
// (0.5 x (P (0.999999 ln 20) - 1) / 19 s, 0.4995 s).
struct OnsetCase
{
    int type;
    double rate;
    float preDelay;
};

inline std::ostream& operator<< (std::ostream& os, const OnsetCase& c) { return os << "type " << c.type << " at " << c.rate << ", pre-delay " << c.preDelay; }

class TailOnset : public ::testing::TestWithParam<OnsetCase> {};

TEST_P (TailOnset, StartsAfterThePreDelayAndTheFirstTaps)
{
    const auto& c = GetParam();
    UnitHarness h (idOf (c.type), { { "b", c.preDelay }, { "g", 1.0 } }, c.rate, 256);
    const double seconds = c.preDelay > 0.0f ? 0.5 * (pade (0.999999 * std::log (20.0)) - 1.0) / 19.0 : 0.0;
    const int t0 = (int) (0.1 * c.rate); // after the pre-delay's 30 ms glide
    const int n = t0 + (int) (seconds * c.rate) + 2000;
    const auto out = h.renderMono (impulse (n, t0, 1.0f));
    const double expected = seconds * c.rate;
    EXPECT_NEAR (onset (out[0], t0 + 1, 1e-3f) - t0, expected + 263.0, 1.5);
    EXPECT_NEAR (onset (out[1], t0 + 1, 1e-3f) - t0, expected + 353.0, 1.5);
    EXPECT_GT (rms (out[0].data() + n - 1500, 1500), 1e-3) << "a tail follows";
}

INSTANTIATE_TEST_SUITE_P (ReverbUnits, TailOnset,
                          ::testing::Values (OnsetCase { qx::fx::Reverb, 48000.0, 0.0f }, OnsetCase { qx::fx::Reverb, 48000.0, 1.0f },
                                             OnsetCase { qx::fx::Reverb, 22050.0, 1.0f }, OnsetCase { qx::fx::Reverb, 96000.0, 1.0f },
                                             OnsetCase { qx::fx::Reverb, 192000.0, 1.0f }, OnsetCase { qx::fx::Modverb, 48000.0, 1.0f },
                                             OnsetCase { qx::fx::Tremverb, 44100.0, 1.0f }));

// Defaults: mix 0.3 -> wet proportion 0.3^2.1 = 0.080 with the square-root law, so the impulse
// itself comes through at sqrt (0.920) and the wet tail at sqrt (0.080) of the full-wet one.
TEST (Reverb, DefaultMixUsesTheSquareRootLaw)
{
    UnitHarness dflt (idOf (qx::fx::Reverb), {}, 48000.0, 256);
    UnitHarness wet (idOf (qx::fx::Reverb), { { "g", 1.0 } }, 48000.0, 256);
    const int t0 = 4800, n = 48000;
    const auto a = dflt.renderMono (impulse (n, t0));
    const auto b = wet.renderMono (impulse (n, t0));
    const double w = std::pow (0.3, 2.1);
    EXPECT_NEAR (a[0][(size_t) t0], std::sqrt (1.0 - w), 1e-3);
    const double ratio = rms (a[0].data() + t0 + 1000, 20000) / rms (b[0].data() + t0 + 1000, 20000);
    EXPECT_NEAR (ratio, std::sqrt (w) / std::sqrt (std::pow (0.9999999, 2.1)), 0.01);
}

// Switched off, the unit passes its input; the reverb keeps running meanwhile, so when it comes
// back on the tail of what was played while off is heard at once.
TEST (Reverb, PowerOffMutesOnlyTheWetPathAndKeepsTheTail)
{
    UnitHarness h (idOf (qx::fx::Reverb), { { "a", 0 }, { "d", 0.9 }, { "g", 1.0 } }, 48000.0, 256);
    const auto burst = whiteNoise (9600, 0.5f, 3);
    std::vector<float> x (24000, 0.0f);
    std::copy (burst.begin(), burst.end(), x.begin() + 4800);
    const auto off = h.renderMono (x);
    for (int i = 4800; i < 24000; i += 13)
        ASSERT_NEAR (off[0][(size_t) i], x[(size_t) i], 1e-4f) << i;
    h.set ("a", 1);
    const auto on = h.renderMono (std::vector<float> (4800, 0.0f));
    EXPECT_GT (rms (on[0].data(), 4800), 0.01) << "the tail built while off";
}

// Ducking: a loud input pushes the wet signal down to nothing (1 - min (10 x h^1.3 x level, 1));
// once the input stops the gain recovers within the release and the tail is heard.
TEST (Reverb, DuckingMutesTheTailWhileTheInputIsLoudAndLetsItBack)
{
    constexpr double fs = 48000.0;
    const int n = (int) (3.0 * fs), stop = (int) (2.0 * fs);
    auto x = sine (300.0, fs, n, 0.5f);
    std::fill (x.begin() + stop, x.end(), 0.0f);
    UnitHarness plain (idOf (qx::fx::Reverb), { { "g", 1.0 }, { "d", 0.8 } }, fs, 256);
    UnitHarness ducked (idOf (qx::fx::Reverb), { { "g", 1.0 }, { "d", 0.8 }, { "h", 1.0 }, { "i", 0.0 } }, fs, 256);
    const auto a = plain.renderMono (x);
    const auto b = ducked.renderMono (x);
    const int during = stop - 24000, after = stop + (int) (0.3 * fs);
    EXPECT_LT (toDb (rms (b[0].data() + during, 24000) / rms (a[0].data() + during, 24000)), -40.0);
    EXPECT_NEAR (toDb (rms (b[0].data() + after, 9600) / rms (a[0].data() + after, 9600)), 0.0, 1.0);

    // Ducking off again clears the ducker: no reduction remains.
    ducked.set ("h", 0.0);
    const auto c = ducked.renderMono (sine (300.0, fs, 48000, 0.5f));
    EXPECT_GT (rms (c[0].data() + 24000, 24000), 0.05);
}

// High-pass above low-pass (1300 Hz over 300 Hz) leaves little of the wet path.
TEST (Reverb, CrossedToneFiltersStarveTheTail)
{
    UnitHarness open (idOf (qx::fx::Reverb), { { "g", 1.0 } }, 48000.0, 256);
    UnitHarness crossed (idOf (qx::fx::Reverb), { { "g", 1.0 }, { "e", 1.0 }, { "f", 0.0 } }, 48000.0, 256);
    const auto x = whiteNoise (48000, 0.5f, 11);
    const auto a = open.renderMono (x);
    const auto b = crossed.renderMono (x);
    EXPECT_LT (toDb (rms (b[0].data() + 24000, 24000) / rms (a[0].data() + 24000, 24000)), -12.0);
}

//==============================================================================
// Tremverb, "Post": the tail itself pulses at the tremolo rate 0.01 + 19.99 (96^r - 1) / 95 Hz,
// where a modulation offset counts 0.8: base 0.5 with +0.5 reads the curve at 0.9. At full depth
// the pulse goes down to silence.
TEST (Tremverb, TailPulsesAtTheTremoloRate)
{
    constexpr double fs = 48000.0;
    auto rateAt = [] (double r) { return 0.01 + 19.99 * (std::pow (96.0, r) - 1.0) / 95.0; };
    struct Row
    {
        float sourceValue;
        double expectedHz;
    };
    for (const auto& row : { Row { 0.0f, rateAt (0.5) }, Row { 0.5f, rateAt (0.9) } })
    {
        UnitHarness h (idOf (qx::fx::Tremverb), { { "g", 1.0 }, { "d", 0.9 }, { "h", 0.5 }, { "h1", 6 }, { "h2", 100 }, { "i", 1.0 }, { "m", 1 } }, fs, 256);
        h.setSourceValue (6, row.sourceValue);
        const auto out = h.renderMono (whiteNoise ((int) (12.0 * fs), 0.3f, 5));
        const auto envelope = rmsEnvelope (out[0], (int) (2.0 * fs), 240);
        EXPECT_NEAR (strongestFrequency (envelope, fs / 240.0, 0.5, 40.0), row.expectedHz, 0.01 * row.expectedHz) << row.sourceValue;
        EXPECT_FLOAT_EQ (h.displayValue (6), row.sourceValue) << "the offset itself is published";
        // Full depth: the tail is muted at each trough.
        const auto [quietest, loudest] = std::minmax_element (envelope.begin(), envelope.end());
        EXPECT_LT (*quietest, 0.05 * *loudest) << row.sourceValue;
    }
}

// Tremverb with no tremolo depth: the wet path is the plain reverb (same settings, same sound).
TEST (Tremverb, NoDepthLeavesThePlainReverb)
{
    constexpr double fs = 48000.0;
    UnitHarness trem (idOf (qx::fx::Tremverb), { { "g", 0.5 }, { "i", 0.0 } }, fs, 256);
    UnitHarness plate (idOf (qx::fx::Reverb), { { "g", 0.5 } }, fs, 256);
    std::vector<float> x ((size_t) (4.0 * fs), 0.0f);
    const auto burst = whiteNoise ((int) fs, 0.5f, 8);
    std::copy (burst.begin(), burst.end(), x.begin() + (int) (2.0 * fs)); // after the depth's glide to 0
    const auto a = trem.renderMono (x);
    const auto b = plate.renderMono (x);
    double diff = 0.0;
    for (size_t i = (size_t) (2.0 * fs); i < x.size(); ++i)
        diff = std::max (diff, (double) std::abs (a[0][i] - b[0][i]));
    EXPECT_LT (diff, 1e-3 * peak (b[0].data(), (int) x.size()));
}

// Modverb: "Pre" with no depth is a plain reverb with a faint chorus; "Post" at full depth moves
// the tank's taps and adds a light chorus. Both keep the tail's level of the plain reverb.
TEST (Modverb, ModulationKeepsTheTailLevel)
{
    constexpr double fs = 48000.0;
    const auto x = whiteNoise ((int) (2.0 * fs), 0.5f, 9);
    UnitHarness plate (idOf (qx::fx::Reverb), { { "g", 1.0 } }, fs, 256);
    const auto reference = plate.renderMono (x);
    const double level = rms (reference[0].data() + 48000, 48000);
    for (int position : { 0, 1 })
    {
        UnitHarness h (idOf (qx::fx::Modverb), { { "g", 1.0 }, { "m", position }, { "i", position == 0 ? 0.0 : 1.0 }, { "h", 1.0 } }, fs, 256);
        const auto out = h.renderMono (x);
        EXPECT_NEAR (toDb (rms (out[0].data() + 48000, 48000) / level), 0.0, 1.5) << position;
        EXPECT_TRUE (allFinite (out[0].data(), (int) x.size()));
    }
    EXPECT_NEAR (ModverbEngine::modRateHz (-3.0f), 0.05f, 1e-6f) << "a rate modulated far below 0 stays at 0.05 Hz";
    EXPECT_NEAR (ModverbEngine::modRateHz (1.0f), 5.0f, 1e-4f);
}

// A position beyond "Post" from a stored state is held to "Post".
TEST (Modverb, PositionFromAStateIsHeldToItsRange)
{
    UnitHarness stored (idOf (qx::fx::Modverb), { { "m", 7 } });
    UnitHarness post (idOf (qx::fx::Modverb), { { "m", 1 } });
    const auto x = whiteNoise (48000, 0.5f, 2);
    EXPECT_EQ (stored.renderMono (x), post.renderMono (x));
}
