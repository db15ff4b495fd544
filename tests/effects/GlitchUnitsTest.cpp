#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UnitTestTools.h"

using namespace qxtest;

namespace
{
constexpr int tapeStop = 44100, reverse = 45100, repeat = 46100, envTrig = 47100;
constexpr int sourceId = 5000; // a modulation source the tests drive through the mod-value map
constexpr double fs = 48000.0;

/** Frequency from the zero crossings of x[start, start + n) (crossing times interpolated). */
double zeroCrossingHz (const std::vector<float>& x, int start, int n)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    for (int i = start + 1; i < start + n; ++i)
    {
        const float a = x[(size_t) i - 1], b = x[(size_t) i];
        if ((a < 0.0f && b >= 0.0f) || (a >= 0.0f && b < 0.0f))
        {
            const double t = (i - 1) + a / (double) (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++count;
        }
    }
    return count < 2 ? 0.0 : (count - 1) / (2.0 * (last - first) / fs);
}

/** Renders x in blocks, changing properties before the block that starts at each given sample. */
std::vector<float> renderWithChanges (UnitHarness& h, const std::vector<float>& x, const std::vector<std::pair<int, Props>>& changes,
                                      int blockSize = 256)
{
    std::vector<float> out;
    out.reserve (x.size());
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
    {
        for (const auto& [at, props] : changes)
            if ((size_t) at == start)
                for (const auto& [name, v] : props)
                    h.set (name.c_str(), v);
        const auto n = std::min ((size_t) blockSize, x.size() - start);
        std::vector<float> piece (x.begin() + (long) start, x.begin() + (long) (start + n));
        const auto y = h.renderMono (piece, blockSize);
        out.insert (out.end(), y[0].begin(), y[0].end());
    }
    return out;
}

/** Noise low-passed twice at about 150 Hz: irregular, yet smooth enough that a fraction of a
    sample of offset hardly changes it (loop periods are rarely whole samples). */
std::vector<float> smoothNoise (size_t n, int seed)
{
    auto x = noise (n, 1.0f, seed);
    float a = 0.0f, b = 0.0f;
    for (auto& v : x)
    {
        a += 0.02f * (v - a);
        b += 0.02f * (a - b);
        v = 5.0f * b;
    }
    return x;
}

/** Number of times x rises through the threshold. */
int risesThrough (const std::vector<float>& x, float threshold)
{
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < threshold && x[i] >= threshold)
            ++count;
    return count;
}
} // namespace

//==================================================================================================
struct LoopCase
{
    const char* name;
    int id;
    Props props;
    float bpm;
    double periodSeconds;
};

class SliceLoop : public ::testing::TestWithParam<LoopCase> {};

// While the trigger is held the unit records a slice and then loops it: the output repeats with
// the slice duration divided by the speed. Free durations follow the time curve (0.1262 s at the
// default 0.4), synced ones the note table (index int (17.5 x 0.4) = 7, an eighth-note triplet,
// 0.1667 s at 120 beats per minute); a slice is never shorter than 1024 samples but still repeats
// 1 / T times a second; a whole bar at 40 beats per minute (6 s) is held to the 5 s limit.
TEST_P (SliceLoop, OutputRepeatsWithTheSlicePeriod)
{
    const auto& c = GetParam();
    auto h = makeUnit (c.id, c.props);
    h->data.bpm = c.bpm;
    h->unit->reset(); // the capture limit follows the tempo at a reset
    h->set ("j", 1);
    const int period = (int) std::lround (c.periodSeconds * fs);
    const int start = (int) (std::max (c.periodSeconds, 0.2) * fs * 1.5) + 2400;
    const int window = std::min (period, 24000);
    const auto out = h->renderMono (smoothNoise ((size_t) (start + 2 * period + window + 1000), 7))[0];
    ASSERT_TRUE (allFinite (out.data(), (int) out.size()));
    // The phase runs in single precision and the time curve is a table: a long loop may be off
    // by up to a thousandth of its length.
    const int tolerance = std::max (2, period / 1000);
    const int lag = bestLag (out, start, window, period - 3 * tolerance, period + 3 * tolerance);
    EXPECT_NEAR (lag, period, tolerance) << c.name;
    EXPECT_GT (correlation (out, start, start + lag, window), 0.98) << c.name;
    EXPECT_GT (rms (out.data() + start, window), 0.02) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Glitch, SliceLoop,
    ::testing::Values (LoopCase { "repeatFree", repeat, {}, 120.0f, 0.1262042 },
                       LoopCase { "reverseFree", reverse, {}, 120.0f, 0.1262042 },
                       LoopCase { "repeatSynced", repeat, { { "b", 1 } }, 120.0f, 19.999979 / 120.0 },
                       LoopCase { "reverseSyncedSlowTempo", reverse, { { "b", 1 } }, 60.0f, 19.999979 / 60.0 },
                       LoopCase { "doubleSpeed", repeat, { { "d", 2.0 / 3.0 } }, 120.0f, 0.1262042 / 2.0 },
                       LoopCase { "quarterSpeed", reverse, { { "d", 0.0 } }, 120.0f, 0.1262042 * 4.0 },
                       LoopCase { "shortestSlice", repeat, { { "c", 0.0 } }, 120.0f, 0.005 },
                       LoopCase { "barHeldToLimit", repeat, { { "b", 1 }, { "c", 1.0 } }, 40.0f, 5.0 },
                       LoopCase { "nanTempo", repeat, { { "b", 1 } }, std::numeric_limits<float>::quiet_NaN(), 19.999979 / 120.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Repeat plays the slice forwards, Reverse backwards: a slice whose first half is 500 Hz and
// second half 1500 Hz comes back as low-then-high, or high-then-low.
TEST (SliceLoop, RepeatPlaysForwardsAndReverseBackwards)
{
    const int length = (int) (0.1262042 * fs);
    std::vector<float> x = sine (500.0, fs, length / 2, 0.5f);
    const auto high = sine (1500.0, fs, 4 * length, 0.5f);
    x.insert (x.end(), high.begin(), high.end());
    for (int id : { repeat, reverse })
    {
        auto h = makeUnit (id, { { "j", 1 } });
        const auto out = h->renderMono (x)[0];
        const int pass = length + 2 * length; // the third pass after the slice ends
        const auto lowFirst = std::abs (bin (out.data(), pass + 500, 2000, 500.0, fs));
        const auto highFirst = std::abs (bin (out.data(), pass + 500, 2000, 1500.0, fs));
        const auto lowSecond = std::abs (bin (out.data(), pass + length / 2 + 500, 2000, 500.0, fs));
        const auto highSecond = std::abs (bin (out.data(), pass + length / 2 + 500, 2000, 1500.0, fs));
        if (id == repeat)
        {
            EXPECT_GT (lowFirst, 10.0 * highFirst);
            EXPECT_GT (highSecond, 10.0 * lowSecond);
        }
        else
        {
            EXPECT_GT (highFirst, 10.0 * lowFirst);
            EXPECT_GT (lowSecond, 10.0 * highSecond);
        }
    }
}

// A press shorter than the slice (one block) records nothing that plays: the output stays dry.
// A release lets the dry signal back within the 0.01 s cross-fade.
TEST (SliceLoop, ShortPressPlaysNothingAndReleaseReturnsTheDrySignal)
{
    for (int id : { repeat, reverse })
    {
        const auto x = noise (48000, 0.5f, 11);
        auto h = makeUnit (id);
        const auto brief = renderWithChanges (*h, x, { { 2560, { { "j", 1 } } }, { 2816, { { "j", 0 } } } });
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (brief[i], x[i], 1e-3f * std::abs (x[i]) + 1e-6f) << id << " " << i;

        auto held = makeUnit (id);
        const auto out = renderWithChanges (*held, x, { { 0, { { "j", 1 } } }, { 24064, { { "j", 0 } } } });
        double diff = 0.0;
        for (int i = 12000; i < 16800; ++i)
            diff = std::max (diff, (double) std::abs (out[(size_t) i] - x[(size_t) i]));
        EXPECT_GT (diff, 0.1) << id; // the loop replaced the input while held
        for (size_t i = 24064 + 960; i < x.size(); ++i)
            ASSERT_NEAR (out[i], x[i], 1e-3f * std::abs (x[i]) + 1e-6f) << id << " " << i;
    }
}

// Held for minutes, the loop keeps playing the one recorded slice.
TEST (SliceLoop, HeldForMinutesTheLoopKeepsPlaying)
{
    auto h = makeUnit (repeat, { { "j", 1 } }, fs, 512);
    const int period = (int) std::lround (0.1262042 * fs);
    for (int second = 0; second < 180; ++second)
    {
        const auto out = h->renderMono (smoothNoise (48000, 100 + second), 512)[0];
        ASSERT_TRUE (allFinite (out.data(), 48000));
        if (second == 179)
        {
            EXPECT_GT (correlation (out, 0, period, 24000), 0.98);
            EXPECT_GT (rms (out.data(), 48000), 0.02);
        }
    }
}

// A modulated trigger arms in the first block where base + offset reaches 0.5 and releases in the
// first block where it falls below.
TEST (SliceLoop, ModulatedTriggerArmsAndReleases)
{
    auto h = makeUnit (repeat, { { "j1", sourceId }, { "j2", 100 } });
    const auto x = smoothNoise (48000, 12);
    h->setSourceValue (sourceId, 0.3f);
    auto out = h->renderMono (std::vector<float> (x.begin(), x.begin() + 4096))[0];
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_NEAR (out[i], x[i], 1e-3f * std::abs (x[i]) + 1e-6f);
    h->setSourceValue (sourceId, 0.6f);
    out = h->renderMono (std::vector<float> (x.begin() + 4096, x.begin() + 24576))[0];
    EXPECT_EQ (h->displayValue (0), 0.6f);
    const int period = (int) std::lround (0.1262042 * fs);
    EXPECT_GT (correlation (out, 8000, 8000 + period, 4000), 0.98);
    h->setSourceValue (sourceId, 0.0f);
    out = h->renderMono (std::vector<float> (x.begin() + 24576, x.end()))[0];
    for (size_t i = 1024; i < out.size(); ++i)
        ASSERT_NEAR (out[i], x[24576 + i], 1e-3f * std::abs (x[24576 + i]) + 1e-6f) << i;
}

// Switched off, the unit lets the input through; the held loop runs on unheard and is heard
// again when the power returns (nothing is reset).
TEST (SliceLoop, PowerOffPassesTheInputAndTheLoopSurvivesIt)
{
    auto h = makeUnit (reverse, { { "j", 1 } });
    const auto x = smoothNoise (96000, 13);
    const auto out = renderWithChanges (*h, x, { { 24064, { { "a", 0 } } }, { 48128, { { "a", 1 } } } });
    const int period = (int) std::lround (0.1262042 * fs);
    for (size_t i = 24064 + 4800; i < 48128; ++i)
        ASSERT_NEAR (out[i], x[i], 1e-6f) << i;
    // The loop after the power returns is the same loop as before it went off.
    const int before = 24064 - 2 * period;
    int best = 0;
    double bestC = 0.0;
    for (int lag = 0; lag < period; ++lag)
    {
        const double c = correlation (out, before, 72000 + lag, 4000);
        if (c > bestC)
        {
            bestC = c;
            best = lag;
        }
    }
    EXPECT_GT (bestC, 0.98) << best;
}

//==================================================================================================
// While held, the tape slows linearly from normal speed to standstill over the stop time (free
// 0.7351 s at the default 0.5): a 1 kHz tone falls to 750, 500 and 250 Hz at a quarter, half and
// three quarters of the time; then the unit is silent until the release, after which the dry
// signal returns over 0.05 s.
TEST (TapeStop, PitchFallsLinearlyThenSilenceUntilTheRelease)
{
    constexpr double stopTime = 0.7350608;
    auto h = makeUnit (tapeStop, { { "d", 1 } });
    const auto x = sine (1000.0, fs, 96000, 0.5f);
    const auto out = renderWithChanges (*h, x, { { 72192, { { "d", 0 } } } });
    for (double part : { 0.25, 0.5, 0.75 })
    {
        const int centre = (int) (part * stopTime * fs);
        EXPECT_NEAR (zeroCrossingHz (out, centre - 960, 1920), 1000.0 * (1.0 - part), 1000.0 * 0.02) << part;
    }
    EXPECT_GT (rms (out.data() + (int) (0.9 * stopTime * fs) - 480, 480), 0.1);
    for (int i = (int) (stopTime * fs) + 8; i < 72192; ++i) // the time curve is a table: a few samples either way
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
    for (size_t i = 72192 + 2400 + 256; i < x.size(); ++i)
        ASSERT_NEAR (out[i], x[i], 1e-6f) << i;
}

struct StopCase
{
    const char* name;
    Props props;
    float bpm;
    double stopSeconds;
};

class TapeStopTime : public ::testing::TestWithParam<StopCase> {};

// The stop ends in silence at the stop time: the smallest synced value is a 1/64 note (31.25 ms at
// 120 beats per minute), a synced bar is 1 s at 240 and held to the 5 s limit at 40.
TEST_P (TapeStopTime, SilenceBeginsAtTheStopTime)
{
    const auto& c = GetParam();
    auto h = makeUnit (tapeStop, c.props);
    h->data.bpm = c.bpm;
    h->unit->reset();
    h->set ("d", 1);
    const auto out = h->renderMono (sine (200.0, fs, (int) ((c.stopSeconds + 0.3) * fs), 0.5f))[0];
    const int end = (int) std::ceil (c.stopSeconds * fs);
    EXPECT_GT (rms (out.data() + (int) (0.85 * c.stopSeconds * fs) - 240, 240), 0.01) << c.name;
    const int silentFrom = std::max (end + 8, 2400 + 256); // and the dry signal has faded out
    for (size_t i = (size_t) silentFrom; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << c.name << " " << i;
}

INSTANTIATE_TEST_SUITE_P (Glitch, TapeStopTime,
                          ::testing::Values (StopCase { "smallestSynced", { { "b", 1 }, { "c", 0.0 } }, 120.0f, 3.75 / 120.0 },
                                             StopCase { "barFast", { { "b", 1 }, { "c", 1.0 } }, 240.0f, 1.0 },
                                             StopCase { "barHeldToLimit", { { "b", 1 }, { "c", 1.0 } }, 40.0f, 5.0 },
                                             StopCase { "quarterTriplet", { { "b", 1 } }, 120.0f, 39.999958 / 120.0 },
                                             StopCase { "zeroTempo", { { "b", 1 } }, 0.0f, 39.999958 / 120.0 },
                                             StopCase { "freeLongest", { { "c", 1.0 } }, 120.0f, 3.9958 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A press of one block starts a stop and its release brings the dry signal back; a trigger held
// for minutes keeps the unit silent; a press while the power is off is not seen until it is on.
TEST (TapeStop, BriefPressLongHoldAndPowerOff)
{
    const auto x = sine (300.0, fs, 48000, 0.5f);
    auto brief = makeUnit (tapeStop);
    const auto out = renderWithChanges (*brief, x, { { 2560, { { "d", 1 } } }, { 2816, { { "d", 0 } } } });
    for (size_t i = 2816 + 2400 + 256; i < x.size(); ++i)
        ASSERT_NEAR (out[i], x[i], 1e-6f) << i;

    auto held = makeUnit (tapeStop, { { "d", 1 }, { "b", 1 }, { "c", 0.0 } }, fs, 512);
    for (int second = 0; second < 150; ++second)
    {
        const auto y = held->renderMono (noise (48000, 0.8f, second), 512)[0];
        ASSERT_TRUE (allFinite (y.data(), 48000));
        if (second > 0)
            ASSERT_EQ (peak (y.data(), 48000), 0.0f) << second;
    }

    auto off = makeUnit (tapeStop, { { "a", 0 }, { "d", 1 }, { "b", 1 }, { "c", 0.0 } });
    const auto passed = off->renderMono (x)[0];
    for (size_t i = 0; i < x.size(); i += 3)
        ASSERT_NEAR (passed[i], x[i], 1e-6f) << i;
    off->set ("a", 1);
    const auto stopped = off->renderMono (x)[0];
    EXPECT_EQ (peak (stopped.data() + 4800, 43200), 0.0f);
}

//==================================================================================================
struct EnvCase
{
    const char* name;
    Props props;
    double attackMs, holdMs, decayMs, gain;
};

class EnvTrigShape : public ::testing::TestWithParam<EnvCase> {};

// A trigger opens the silent unit with one attack-hold-decay envelope: the defaults give a 1 ms
// attack, a 58.7 ms hold and a 186.8 ms decay at -12 dB (0.2512); "g" at 0.5 is 0 dB and at 1
// +12 dB (3.98); an attack of 0 still takes 1 ms, the longest 499.5 ms.
TEST_P (EnvTrigShape, OneEnvelopePerTrigger)
{
    const auto& c = GetParam();
    auto h = makeUnit (envTrig, c.props);
    const auto silent = h->renderMono (std::vector<float> (4800, 0.5f))[0];
    EXPECT_EQ (peak (silent.data(), 4800), 0.0f);
    h->set ("h", 1);
    const double total = c.attackMs + c.holdMs + c.decayMs;
    const auto out = h->renderMono (std::vector<float> ((size_t) ((total + 100.0) * 48.0), 0.5f))[0];
    const int attackEnd = (int) (c.attackMs * 48.0), holdEnd = (int) ((c.attackMs + c.holdMs) * 48.0);
    const int decayEnd = (int) (total * 48.0);
    const float top = (float) (0.5 * c.gain);
    EXPECT_LT (out[(size_t) attackEnd / 2], top * 0.999f) << c.name;
    EXPECT_NEAR (out[(size_t) attackEnd + 2], top, top * 1e-3f) << c.name;
    EXPECT_NEAR (out[(size_t) holdEnd - 2], top, top * 1e-3f) << c.name;
    EXPECT_LT (out[(size_t) holdEnd + (decayEnd - holdEnd) / 2], top * 0.5f) << c.name;
    EXPECT_GT (out[(size_t) holdEnd + (decayEnd - holdEnd) / 2], 0.0f) << c.name;
    for (size_t i = (size_t) decayEnd + 4; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << c.name << " " << i;
}

INSTANTIATE_TEST_SUITE_P (Glitch, EnvTrigShape,
                          ::testing::Values (EnvCase { "defaults", {}, 1.0, 58.67066, 186.8299, 0.25118864 },
                                             EnvCase { "unityGain", { { "g", 0.5 } }, 1.0, 58.67066, 186.8299, 1.0 },
                                             EnvCase { "loudest", { { "g", 1.0 } }, 1.0, 58.67066, 186.8299, 3.9810717 },
                                             EnvCase { "longest", { { "b", 1.0 }, { "c", 1.0 }, { "d", 1.0 }, { "f", 0.5 }, { "g", 0.5 } },
                                                       499.5, 999.0, 999.0, 1.0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// The shape bends the attack: at "f" = 1 it passes half its level after 7.5 % of the attack, at 0
// after 45 %.
TEST (EnvTrig, ShapeBendsTheAttack)
{
    struct Row
    {
        double shape, halfway;
    };
    for (const auto& row : { Row { 1.0, 0.075 }, Row { 0.0, 0.45 } })
    {
        auto h = makeUnit (envTrig, { { "b", 1.0 }, { "f", row.shape }, { "g", 0.5 }, { "h", 1 } });
        const auto out = h->renderMono (std::vector<float> (30000, 0.5f))[0];
        const int half = onset (out, 0, 0.25f);
        EXPECT_NEAR (half, row.halfway * 499.5 * 48.0, 0.01 * 499.5 * 48.0) << row.shape;
    }
}

// A press fires once (firing clears the stored trigger), so does a trigger held high by a source
// for minutes; a source that rises through 0.5 again fires again; a stored trigger fires once after
// each load of the state.
TEST (EnvTrig, FiresOncePerPressOrRise)
{
    auto pressed = makeUnit (envTrig, { { "g", 0.5 }, { "h", 1 } });
    EXPECT_EQ (risesThrough (pressed->renderMono (std::vector<float> (96000, 0.5f))[0], 0.25f), 1);

    auto held = makeUnit (envTrig, { { "g", 0.5 }, { "h1", sourceId }, { "h2", 100 } }, fs, 512);
    held->setSourceValue (sourceId, 1.0f);
    int fired = 0;
    for (int second = 0; second < 120; ++second)
        fired += risesThrough (held->renderMono (std::vector<float> (48000, 0.5f), 512)[0], 0.25f);
    EXPECT_EQ (fired, 1);

    auto toggled = makeUnit (envTrig, { { "g", 0.5 }, { "h1", sourceId }, { "h2", 100 } });
    int rises = 0;
    for (int k = 0; k < 6; ++k)
    {
        toggled->setSourceValue (sourceId, k % 2 == 0 ? 0.8f : 0.1f);
        rises += risesThrough (toggled->renderMono (std::vector<float> (24064, 0.5f))[0], 0.25f);
    }
    EXPECT_EQ (rises, 3);

    UnitHarness loaded (envTrig, { { "g", 0.5 }, { "h", 1 } });
    EXPECT_EQ (risesThrough (loaded.renderMono (std::vector<float> (24000, 0.5f))[0], 0.25f), 1);
    loaded.unit->loadUnitStateFromVt (loaded.unit->getUnitTree());
    EXPECT_EQ (risesThrough (loaded.renderMono (std::vector<float> (24000, 0.5f))[0], 0.25f), 1);
}

// A reset during the envelope fades it out over 0.05 s from where it stands.
TEST (EnvTrig, ResetFadesARunningEnvelopeOut)
{
    auto h = makeUnit (envTrig, { { "c", 1.0 }, { "g", 0.5 }, { "h", 1 } });
    h->renderMono (std::vector<float> (9600, 0.5f));
    h->unit->reset();
    const auto out = h->renderMono (std::vector<float> (4800, 0.5f))[0];
    EXPECT_NEAR (out[0], 0.5f, 1e-3f);
    EXPECT_NEAR (out[1200], 0.25f, 1e-3f);
    for (size_t i = 2401; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
}

// A press lasting one sample, in one-sample blocks: Repeat and Reverse record nothing that plays,
// Tape Stop gives the dry signal back after its fade, Env Trig fires one whole envelope.
TEST (GlitchUnits, APressOfOneSampleInOneSampleBlocks)
{
    const auto x = sine (300.0, fs, 24000, 0.5f);
    for (int id : { repeat, reverse, tapeStop })
    {
        const char* trigger = id == tapeStop ? "d" : "j";
        auto h = makeUnit (id, {}, fs, 1);
        const auto out = renderWithChanges (*h, x, { { 1000, { { trigger, 1 } } }, { 1001, { { trigger, 0 } } } }, 1);
        for (size_t i = 1001 + 2400 + 10; i < x.size(); ++i)
            ASSERT_NEAR (out[i], x[i], 1e-3f * std::abs (x[i]) + 1e-6f) << id << " " << i;
    }
    auto env = makeUnit (envTrig, { { "g", 0.5 } }, fs, 1);
    const auto out = renderWithChanges (*env, std::vector<float> (24000, 0.5f), { { 1000, { { "h", 1 } } }, { 1001, { { "h", 0 } } } }, 1);
    EXPECT_EQ (risesThrough (out, 0.25f), 1);
    EXPECT_NEAR (out[1000 + 48 + 1000], 0.5f, 1e-3f); // held for the whole hold although released
}
