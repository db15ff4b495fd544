#include <gtest/gtest.h>

#include <functional>

#include "ModulationMeasures.h"
#include "UnitHarness.h"
#include "core/MasterData.h"
#include "dsp/QxStereoPhasor.h"
#include "effects/QxLfoTempoSync.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr int idOf (int type) { return type * 1000 + 100; }

using Props = std::initializer_list<std::pair<const char*, juce::var>>;

/** [4/4] Pade approximant of e^y: the delay and time curves are defined through it. */
double pade (double y)
{
    return (1680 + 840 * y + 180 * y * y + 20 * y * y * y + y * y * y * y) / (1680 - 840 * y + 180 * y * y - 20 * y * y * y + y * y * y * y);
}

/** The rate curve of the modulation units: (64^x - 1) / 63 x span + minimum, Hz. */
double rateCurve (double x, double span, double minimum) { return (std::pow (64.0, x) - 1.0) / 63.0 * span + minimum; }

double frac (double x) { return x - std::floor (x); }

/** Chorus and flanger base delay of a delay control v, ms. */
double delayCurveMs (double v) { return (pade (v * std::log (20.0)) - 1.0) / 19.0 * 18.0 + 2.0; }

double sineFromMinimum (double p) { return 0.5 + 0.5 * std::sin (2.0 * pi * (p - 0.25)); }
} // namespace

//==============================================================================
// Delay-swept units: a click every 50 ms shows the delay at that moment. The measured delays
// must follow rate, depth, base delay, LFO shape and the right channel's phase offset. The LFO's
// start phase is fitted (the rate glides to its setting over the first few ms), nothing else.
struct SweepCase
{
    const char* name;
    int type;
    std::vector<std::pair<const char*, float>> props;
    double rateHz, baseMs, rangeMs, floorMs, fixedSamples, rightOffset;
    std::function<double (double)> shape; // LFO value 0..1 at phase p, depth included
    double windowFromMs, windowToMs, seconds;
};

inline std::ostream& operator<< (std::ostream& os, const SweepCase& c) { return os << c.name; }

class DelaySweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P (DelaySweep, ClickDelaysFollowTheLfo)
{
    const auto& c = GetParam();
    constexpr double fs = 48000.0;
    UnitHarness h (idOf (c.type), {}, fs, 256);
    for (const auto& [name, v] : c.props)
        h.set (name, v);
    const int n = (int) (c.seconds * fs);
    const int spacing = 2400, first = 2400 * 6;
    const auto clicks = clickTrain (n, first, spacing, 0.5f);
    const auto out = h.render (clicks, clicks);

    // The delay in force when the click comes out: an echo leaves at T = t + delay (T).
    auto delayAt = [&] (double T, double phaseOffset, double channelOffset)
    {
        const double p = frac (c.rateHz * (T + 1.0) / fs + phaseOffset + channelOffset);
        return std::max (c.shape (p) * c.rangeMs + c.baseMs, c.floorMs) * fs / 1000.0 + c.fixedSamples;
    };
    auto predicted = [&] (int t, double phaseOffset, double channelOffset)
    {
        double d = delayAt (t, phaseOffset, channelOffset);
        for (int k = 0; k < 4; ++k)
            d = delayAt (t + d, phaseOffset, channelOffset);
        return d;
    };
    std::vector<int> times;
    std::vector<double> left, right;
    const int from = (int) (c.windowFromMs * fs / 1000.0), to = (int) (c.windowToMs * fs / 1000.0);
    for (int t = first; t + to < n; t += spacing)
    {
        times.push_back (t);
        left.push_back (echoPosition (out[0], t + from, t + to) + from);
        right.push_back (echoPosition (out[1], t + from, t + to) + from);
    }
    ASSERT_GT (times.size(), 60u);

    double bestPhase = 0.0, bestError = 1e30;
    for (double phase = -0.01; phase <= 0.01; phase += 0.00002)
    {
        double err = 0.0;
        for (size_t k = 0; k < times.size(); ++k)
            err += std::pow (left[k] - predicted (times[k], phase, 0.0), 2.0);
        if (err < bestError)
        {
            bestError = err;
            bestPhase = phase;
        }
    }
    double worstLeft = 0.0, worstRight = 0.0;
    for (size_t k = 0; k < times.size(); ++k)
    {
        worstLeft = std::max (worstLeft, std::abs (left[k] - predicted (times[k], bestPhase, 0.0)));
        worstRight = std::max (worstRight, std::abs (right[k] - predicted (times[k], bestPhase, c.rightOffset)));
    }
    EXPECT_LT (std::abs (bestPhase), 0.005);
    EXPECT_LT (worstLeft, 0.6) << "samples";
    EXPECT_LT (worstRight, 0.6) << "samples";
}

INSTANTIATE_TEST_SUITE_P (
    ModulationUnits, DelaySweep,
    ::testing::Values (
        // Chorus: rate 0.7 -> 0.90 Hz, delay 0.2 -> 2.78 ms, full depth sweeps 0.99 x 5 ms, the right
        // LFO half a cycle ahead.
        SweepCase { "Chorus", qx::fx::Chorus, { { "c", 0.7f }, { "d", 0.2f }, { "e", 1.0f }, { "f", 0.0f }, { "g", 1.0f }, { "h", 1.0f }, { "j", 1.0f } },
                    rateCurve (0.7, 2.9, 0.1), delayCurveMs (0.2), 5.0, 1.0, 0.0, 0.5,
                    [] (double p) { return 0.99 * 0.99999 * sineFromMinimum (p); }, 1.0, 10.0, 6.0 },
        // Flanger: rate 0.2 -> 0.16 Hz, delay 0.5 -> 5.29 ms, depth 0.9 -> 0.892 of a 5.5 ms sweep,
        // 31 samples on top, the right LFO a quarter cycle ahead, no feedback at 0.5, fully wet.
        SweepCase { "Flanger", qx::fx::Flanger, { { "c", 0.2f }, { "d", 0.5f }, { "e", 0.9f }, { "f", 0.5f }, { "g", 0.5f }, { "h", 1.0f }, { "j", 1.0f } },
                    rateCurve (0.2, 2.9, 0.1), delayCurveMs (0.5), 5.5, 1.0, 31.0, 0.25,
                    [] (double p) { return 0.892 * sineFromMinimum (p); }, 1.0, 12.0, 8.0 },
        // Flanger synced: rate 0.4 picks one bar, 0.5 Hz at 120 bpm (transport stopped: free running).
        SweepCase { "FlangerSynced", qx::fx::Flanger, { { "k", 1.0f }, { "c", 0.4f }, { "d", 0.5f }, { "e", 0.9f }, { "f", 0.5f }, { "g", 0.5f }, { "h", 1.0f }, { "j", 1.0f } },
                    0.5, delayCurveMs (0.5), 5.5, 1.0, 31.0, 0.25,
                    [] (double p) { return 0.892 * sineFromMinimum (p); }, 1.0, 12.0, 6.0 },
        // Vibrato: rate 0.5 -> 1.2 Hz, full depth sweeps 0.99 x 7 ms above nothing, held at 1 ms.
        SweepCase { "Vibrato", qx::fx::Vibrato, { { "c", 0.5f }, { "d", 1.0f }, { "e", 1.0f }, { "h", 1.0f } },
                    rateCurve (0.5, 9.9, 0.1), 0.0, 7.0, 1.0, 0.0, 0.5,
                    [] (double p) { return 0.99 * 0.99999 * std::pow (0.5 + 0.5 * std::sin (2.0 * pi * p), 0.7); }, 0.5, 9.0, 4.0 }),
    [] (const ::testing::TestParamInfo<SweepCase>& info) { return std::string (info.param.name); });

//==============================================================================
// Tri Chorus with its voice depths at the bottom: a static three-tap delay. A click on the left
// reaches the left output through the left voice (6.5 ms less 23 samples) and both outputs
// through the centre voice (6.5 ms, fed with 0.7 x the sum); one on the right comes back 37
// samples after 6.5 ms. Each voice is scaled by 0.71 and by the wet gain sqrt (0.5).
TEST (TriChorus, StaticVoicesSitAtTheirFixedDelays)
{
    constexpr double fs = 48000.0;
    UnitHarness h (idOf (qx::fx::TriChorus), { { "c", 0.0 }, { "d", 0.0 }, { "e", 0.0 }, { "j", 1.0 } }, fs, 256);
    const int n = 24000, t0 = 12000;
    const auto click = impulse (n, t0, 1.0f);
    const std::vector<float> silence ((size_t) n, 0.0f);
    const double wet = std::sqrt (0.5) * 0.71;

    // A click on the left: the left voice on the left, the centre alone on the right.
    const auto fromLeft = h.render (click, silence);
    EXPECT_NEAR (echoPosition (fromLeft[0], t0 + 200, t0 + 300) + 200, 312.0 - 23.0, 0.5);
    EXPECT_NEAR (echoArea (fromLeft[0], t0 + 200, t0 + 300), wet, 0.02);
    EXPECT_NEAR (echoPosition (fromLeft[1], t0 + 200, t0 + 400) + 200, 312.0, 0.5);
    EXPECT_NEAR (echoArea (fromLeft[1], t0 + 200, t0 + 400), wet * 0.7, 0.02);

    // A click on the right: the right voice on the right, the centre alone on the left.
    const auto fromRight = h.render (silence, click);
    EXPECT_NEAR (echoPosition (fromRight[1], t0 + 330, t0 + 400) + 330, 312.0 + 37.0, 0.5);
    EXPECT_NEAR (echoArea (fromRight[1], t0 + 330, t0 + 400), wet, 0.02);
    EXPECT_NEAR (echoPosition (fromRight[0], t0 + 200, t0 + 400) + 200, 312.0, 0.5);
    EXPECT_NEAR (echoArea (fromRight[0], t0 + 200, t0 + 400), wet * 0.7, 0.02);
}

//==============================================================================
// BBP Flanger: three voices whose delays ramp down from 6 ms to 0 over one LFO cycle, a third of
// a cycle apart, each weighted by a triangular window (0 where its ramp jumps). A click every
// 50 ms shows every voice in mid-sweep at its predicted delay and weight.
TEST (BbpFlanger, VoicesRampDownAtTheRateWithTheirWindows)
{
    constexpr double fs = 48000.0;
    // Rate 0.25 -> 0.18 Hz, full depth, no feedback (0.5), fully wet, flat tone.
    UnitHarness h (idOf (qx::fx::BbpFlanger), { { "c", 0.25 }, { "d", 1.0 }, { "e", 0.5 }, { "g", 0.5 }, { "h", 1.0 }, { "j", 1.0 } }, fs, 256);
    const double rate = rateCurve (0.25, 2.9, 0.1);
    const int n = (int) (8.0 * fs), spacing = 2400, first = 2400 * 6;
    const auto clicks = clickTrain (n, first, spacing, 0.5f);
    const auto out = h.render (clicks, clicks);

    struct Echo
    {
        int t;
        double ramp; // voice ramp 0..1 at that click (phase offset not yet applied)
        double position, area;
    };
    std::vector<Echo> echoes;
    // Voice k's ramp is 1 - phase + k / 3 (wrapped); its delay ramp x 6 ms.
    for (int t = first; t + 400 < n; t += spacing)
        for (int k = 0; k < 3; ++k)
        {
            const double ramp = frac (1.0 - rate * (t + 1) / fs + (k == 1 ? 2.0 / 3.0 : k == 2 ? 1.0 / 3.0 : 0.0));
            if (ramp < 0.2 || ramp > 0.8)
                continue; // near the window's ends the echo is too faint or too close to the next
            const double d = ramp * 6.0 * fs / 1000.0;
            const int from = t + (int) d - 20;
            echoes.push_back ({ t, ramp, echoPosition (out[0], from, from + 40) + from - t, echoArea (out[0], from, from + 40) });
        }
    ASSERT_GT (echoes.size(), 200u);

    double bestShift = 0.0, bestError = 1e30;
    for (double shift = -0.01; shift <= 0.01; shift += 0.00002)
    {
        double err = 0.0;
        for (const auto& e : echoes)
            err += std::pow (e.position - (e.ramp - shift) * 6.0 * fs / 1000.0, 2.0);
        if (err < bestError)
        {
            bestError = err;
            bestShift = shift;
        }
    }
    EXPECT_LT (std::abs (bestShift), 0.005);
    for (const auto& e : echoes)
    {
        const double ramp = e.ramp - bestShift;
        ASSERT_NEAR (e.position, ramp * 6.0 * fs / 1000.0, 0.6) << "click at " << e.t;
        ASSERT_NEAR (e.area, 0.5 * (1.0 - 2.0 * std::abs (ramp - 0.5)), 0.03) << "click at " << e.t;
    }
}

//==============================================================================
// Phaser held still (depth at its bottom): the wet output is the N-stage allpass chain at the
// cutoff 100 x 120^centre Hz (the top held to min (12 kHz, 0.49 x the sample rate)) inside a
// feedback loop of gain 0.4: H = A^N / (1 + 0.4 z^-1 A^N). Below 24.49 kHz the top of the range
// is 0.49 x the sample rate, and the centre divides that narrower range.
struct PhaserCase
{
    double rate;
    int stageChoice;
    float centre;
    double cutoffHz;
};

inline std::ostream& operator<< (std::ostream& os, const PhaserCase& c)
{
    return os << c.rate << " Hz, choice " << c.stageChoice << ", centre " << c.centre;
}

class PhaserResponse : public ::testing::TestWithParam<PhaserCase> {};

TEST_P (PhaserResponse, MatchesTheAllpassChainWithItsFeedback)
{
    const auto& c = GetParam();
    const int stages = 2 * c.stageChoice + 4;
    UnitHarness h (idOf (qx::fx::Phaser), { { "i", c.stageChoice }, { "d", c.centre }, { "e", 0.0 }, { "f", 0.0 }, { "h", 1.0 } }, c.rate, 256);
    const double loopGain = 0.4 + 0.575 * 0.00001;
    for (double f : { c.cutoffHz / 3.0, c.cutoffHz, std::min (3.0 * c.cutoffHz, 0.4 * c.rate) })
    {
        const int n = (int) c.rate;
        const auto x = sine (f, c.rate, n, 0.01f);
        const auto out = h.renderMono (x);
        const int len = n / 2;
        const auto measured = gainAt (x.data(), out[0].data(), n - len, len, f, c.rate);
        const auto a = std::pow (allpassResponse (c.cutoffHz, f, c.rate), (double) stages);
        const auto z1 = std::exp (std::complex<double> (0.0, -2.0 * pi * f / c.rate));
        const auto expected = a / (1.0 + loopGain * z1 * a);
        EXPECT_LT (std::abs (measured - expected), 0.02) << f << " Hz: measured " << measured << " expected " << expected;
        EXPECT_LT (std::abs (gainAt (x.data(), out[1].data(), n - len, len, f, c.rate) - measured), 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, PhaserResponse,
                          ::testing::Values (PhaserCase { 48000.0, 0, 0.0f, 100.0 * std::pow (120.0, 0.00001) },
                                             PhaserCase { 48000.0, 4, 0.481f, 100.0 * std::pow (120.0, 0.481) },
                                             PhaserCase { 48000.0, 2, 1.0f, 12000.0 },
                                             PhaserCase { 192000.0, 1, 1.0f, 12000.0 },
                                             PhaserCase { 22050.0, 4, 1.0f, 0.49 * 22050.0 },
                                             PhaserCase { 22050.0, 3, 0.481f, 100.0 * std::pow (0.49 * 22050.0 / 100.0, 0.481) }));

// The sweep's rate: a 60 Hz tone under a 4-stage sweep from 100 Hz upward gets louder and softer
// once per LFO cycle (a short dip each time the cutoff passes near it). Free, a modulation
// offset enters the rate twice: base 0.5 with +0.1 reads the rate curve at 0.7.
TEST (Phaser, SweepRunsAtTheRateCurve)
{
    struct Row
    {
        float base, sourceValue;
        bool synced;
        double expectedHz;
    };
    for (const auto& row : { Row { 0.4f, 0.0f, false, rateCurve (0.4, 19.95, 0.05) }, Row { 0.5f, 0.1f, false, rateCurve (0.7, 19.95, 0.05) },
                             Row { 0.5f, 0.0f, true, 1.0 } }) // synced: half a bar at 120 bpm
    {
        constexpr double fs = 48000.0;
        UnitHarness h (idOf (qx::fx::Phaser), { { "c", row.base }, { "c1", 7 }, { "c2", 100 }, { "d", 0.0 }, { "e", 1.0 }, { "f", 0.0 }, { "h", 0.5 }, { "j", row.synced ? 1 : 0 } },
                       fs, 256);
        h.setSourceValue (7, row.sourceValue);
        const auto out = h.renderMono (sine (60.0, fs, (int) (20.0 * fs), 0.1f));
        const auto envelope = rmsEnvelope (out[0], 48000, 800);
        EXPECT_NEAR (strongestFrequency (envelope, fs / 800.0, 0.5, 12.0, 4), row.expectedHz, 0.01 * row.expectedHz) << row.base;
        EXPECT_NEAR (h.displayValue (0), row.sourceValue, 1e-6);
    }
}

//==============================================================================
// Dual Comb: after its warm-up, a small click returns through comb 1 after its delay (plus one
// sample for the trip round the loop); in stereo mode a click on one side comes back on the other,
// the right channel's comb 1 running at 1.1 x the left's.
struct CombCase
{
    double rate;
    float position;
    bool longRange;
};

/** Comb delay of a position: lo + (hi - lo) (P (x ln 20) - 1) / 19 s, (lo, hi) = 1..35 ms or
    1..300 ms; 3.61 ms at 0.3 (23.9 ms long), 34.97 ms at 1 (299.7 ms long). */
double combMs (double position, bool longRange)
{
    const double hi = longRange ? 300.0 : 35.0;
    return 1.0 + (hi - 1.0) * (pade (position * std::log (20.0)) - 1.0) / 19.0;
}

inline std::ostream& operator<< (std::ostream& os, const CombCase& c) { return os << c.rate << " Hz, position " << c.position << (c.longRange ? " long" : " short"); }

class CombEcho : public ::testing::TestWithParam<CombCase> {};

TEST_P (CombEcho, FirstEchoArrivesAfterComb1)
{
    const auto& c = GetParam();
    // Fully wet, most diffusion (tone 0), no added feedback, flat loop filters.
    UnitHarness h (idOf (qx::fx::DualComb), { { "e", c.position }, { "f", 0.5 }, { "b", c.longRange ? 1 : 0 }, { "g", 0.0 }, { "h", 0.0 }, { "j", 1.0 }, { "l", 1.0 } },
                   c.rate, 256);
    const int t0 = (int) c.rate; // one second of silence: warm-up over, delay times settled
    const double expected = combMs (juce::jmax (0.00001f, c.position), c.longRange) * c.rate / 1000.0 + 1.0;
    const int n = t0 + (int) (expected * 1.5) + 64;
    const auto out = h.renderMono (impulse (n, t0, 0.01f));
    const int from = t0 + (int) (expected * 0.7) - 4;
    if (getenv ("QXDBG")) { int pk = from; for (int i = from; i < n; ++i) if (std::abs (out[0][(size_t)i]) > std::abs (out[0][(size_t)pk])) pk = i; printf ("expected %.2f peak at %d val %g, n %d\n", expected, pk - t0, out[0][(size_t)pk], n); }
    EXPECT_NEAR (echoPosition (out[0], from, t0 + (int) (expected * 1.3) + 8) + from - t0, expected, 0.6);
    EXPECT_EQ (out[0], out[1]); // without cross feedback the channels stay apart and alike
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, CombEcho,
                          ::testing::Values (CombCase { 48000.0, 0.3f, false }, CombCase { 48000.0, 0.3f, true }, CombCase { 48000.0, 1.0f, false },
                                             CombCase { 48000.0, 0.0f, false }, CombCase { 96000.0, 0.3f, false }, CombCase { 22050.0, 1.0f, true }));

TEST (DualComb, CrossFeedbackSendsEachSideToTheOtherWithTheRightDetuned)
{
    constexpr double fs = 48000.0;
    const double tA = combMs (0.3, false);
    UnitHarness h (idOf (qx::fx::DualComb), { { "d", 1 }, { "e", 0.3 }, { "f", 0.5 }, { "g", 0.0 }, { "h", 0.0 }, { "j", 1.0 }, { "l", 1.0 } }, fs, 256);
    const int t0 = 48000, n = 48000 + 600;
    const std::vector<float> silence ((size_t) n, 0.0f);

    const auto fromLeft = h.render (impulse (n, t0, 0.01f), silence);
    const double rightEcho = 1.1 * tA * fs / 1000.0;
    EXPECT_NEAR (echoPosition (fromLeft[1], t0 + 100, t0 + 260) + 100, rightEcho, 0.6);
    EXPECT_LT (peak (fromLeft[0].data() + t0 + 8, 300), 1e-4f) << "nothing returns on the left that early";

    h.render (silence, silence); // let it ring out
    const auto fromRight = h.render (silence, impulse (n, t0, 0.01f));
    EXPECT_NEAR (echoPosition (fromRight[0], t0 + 100, t0 + 260) + 100, tA * fs / 1000.0 + 1.0, 0.6);
}

// Right after a reset the loop stays open: the first 2560 samples are 0.3 x the input (wet).
TEST (DualComb, LoopBuildsUpOnlyAfterItsWarmUp)
{
    UnitHarness h (idOf (qx::fx::DualComb), { { "g", 1.0 }, { "j", 1.0 }, { "l", 1.0 } }, 48000.0, 256);
    const auto x = sine (440.0, 48000.0, 4800, 0.5f);
    const auto out = h.renderMono (x);
    for (int i = 0; i < 2560; i += 7)
        ASSERT_NEAR (out[0][(size_t) i], 0.3f * x[(size_t) i], 1e-5f) << i;
    EXPECT_GT (rms (out[0].data() + 3000, 1800), 0.3 * rms (x.data() + 3000, 1800) * 1.2) << "the loop rings after the warm-up";
}

//==============================================================================
// Feedback at its maximum on loud noise for two minutes: the loops stay bounded and finite, and
// the level at the end is no higher than a minute in.
struct LoudCase
{
    const char* name;
    int type;
    std::vector<std::pair<const char*, float>> props;
};

inline std::ostream& operator<< (std::ostream& os, const LoudCase& c) { return os << c.name; }

class MaxFeedback : public ::testing::TestWithParam<LoudCase> {};

TEST_P (MaxFeedback, LoudNoiseForMinutesStaysBounded)
{
    const auto& c = GetParam();
    constexpr double fs = 48000.0;
    UnitHarness h (idOf (c.type), {}, fs, 512);
    for (const auto& [name, v] : c.props)
        h.set (name, v);
    const int second = (int) fs;
    double levelAtOneMinute = 0.0, levelAtTheEnd = 0.0;
    float loudest = 0.0f;
    for (int s = 0; s < 120; s += 10)
    {
        const auto x = whiteNoise (10 * second, 1.0f, s + 1);
        const auto out = h.render (x, whiteNoise (10 * second, 1.0f, s + 1000));
        for (const auto& ch : out)
        {
            ASSERT_TRUE (allFinite (ch.data(), (int) ch.size())) << "at " << s << " s";
            loudest = std::max (loudest, peak (ch.data(), (int) ch.size()));
        }
        const double level = rms (out[0].data(), (int) out[0].size());
        if (s == 50)
            levelAtOneMinute = level;
        if (s == 110)
            levelAtTheEnd = level;
    }
    EXPECT_LT (loudest, 64.0f);
    EXPECT_LT (levelAtTheEnd, 1.25 * levelAtOneMinute);
}

INSTANTIATE_TEST_SUITE_P (
    ModulationUnits, MaxFeedback,
    ::testing::Values (LoudCase { "Chorus", qx::fx::Chorus, { { "f", 1.0f }, { "e", 1.0f }, { "c", 1.0f } } },
                       LoudCase { "FlangerPositive", qx::fx::Flanger, { { "f", 1.0f }, { "e", 1.0f }, { "h", 1.0f }, { "d", 0.0f } } },
                       LoudCase { "FlangerNegative", qx::fx::Flanger, { { "f", 0.0f }, { "e", 1.0f }, { "h", 1.0f }, { "d", 0.0f } } },
                       LoudCase { "BbpFlanger", qx::fx::BbpFlanger, { { "e", 1.0f }, { "d", 1.0f }, { "h", 1.0f }, { "g", 1.0f } } },
                       LoudCase { "Phaser", qx::fx::Phaser, { { "f", 1.0f }, { "i", 4 }, { "e", 1.0f }, { "h", 1.0f } } },
                       LoudCase { "DualComb", qx::fx::DualComb, { { "g", 1.0f }, { "h", 0.0f }, { "d", 1 }, { "b", 1 }, { "c", 1 }, { "j", 1.0f } } },
                       LoudCase { "DualCombShort", qx::fx::DualComb, { { "g", 1.0f }, { "h", 0.0f }, { "e", 0.0f }, { "f", 0.0f }, { "j", 1.0f }, { "l", 1.0f } } },
                       LoudCase { "Reverb", qx::fx::Reverb, { { "d", 1.0f }, { "c", 1.0f }, { "g", 1.0f } } },
                       LoudCase { "Modverb", qx::fx::Modverb, { { "d", 1.0f }, { "c", 1.0f }, { "g", 1.0f }, { "i", 1.0f }, { "m", 1 } } },
                       LoudCase { "Tremverb", qx::fx::Tremverb, { { "d", 1.0f }, { "c", 1.0f }, { "g", 1.0f }, { "i", 1.0f } } }),
    [] (const ::testing::TestParamInfo<LoudCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The tempo-synced rate: one of 26 note values at the host tempo (at least 10 bpm); a modulation
// offset moves the note value by its scale. Free, the offset enters the rate curve twice.
TEST (LfoTempoSync, NoteValuesOffsetsAndTheFreeCurve)
{
    juce::UndoManager undo;
    MasterData master (undo);
    QxStereoPhasor lfo;
    lfo.prepare (48000.0);
    QxLfoTempoSync sync;
    MyParam<float> rate;

    master.bpm = 120.0f;
    rate.setDefault (1.0f);
    EXPECT_NEAR (sync.syncedRateHz (rate, 0.0f, 1.0f, lfo, master), 1.0 / (2.0 * 0.015625), 1e-3); // 1/64 bar
    rate.setDefault (0.0f);
    EXPECT_NEAR (sync.syncedRateHz (rate, 0.0f, 1.0f, lfo, master), 1.0 / (2.0 * 64.0), 1e-6); // 64 bars
    master.bpm = 5.0f;
    rate.setDefault (0.5f);
    EXPECT_NEAR (sync.syncedRateHz (rate, 0.0f, 1.0f, lfo, master), 1.0 / (24.0 * 0.5), 1e-5) << "5 bpm counts as 10";

    // Modulated: base 0.5 with an offset of 0.1 at scale 0.8 reads the note value at 0.58 (index 14, 1/3 bar).
    master.bpm = 120.0f;
    rate.handleParamVals ("c1", 3.0f);
    rate.handleParamVals ("c2", 100.0f);
    EXPECT_NEAR (sync.syncedRateHz (rate, 0.1f, 0.8f, lfo, master), 1.0 / (2.0 * 0.333333), 1e-3);

    juce::dsp::LookupTableTransform<float> table;
    table.initialise ([] (float x) { return x; }, 0.0f, 1.0f, 128);
    EXPECT_NEAR (sync.freeRateHz (rate, 0.1f, 1.0f, table), 0.7f, 1e-5f);
    EXPECT_NEAR (sync.freeRateHz (rate, 0.1f, 0.8f, table), 0.68f, 1e-5f);
    EXPECT_NEAR (sync.freeRateHz (rate, -1.0f, 1.0f, table), 0.00001f, 1e-6f);

    // Realignment: playing, sync on in the previous block, unmodulated: the phase follows the host.
    MyParam<float> still (0.5f);
    master.isPlaying = true;
    master.ppqPos = 3.25f;
    lfo.sync = true;
    sync.syncedRateHz (still, 0.0f, 1.0f, lfo, master); // the rate in force: 1 Hz, half a cycle per beat
    sync.syncedRateHz (still, 0.0f, 1.0f, lfo, master);
    EXPECT_NEAR (lfo.getPhase(), 0.625f, 1e-5f);
    lfo.sync = false; // sync was off in the previous block: no realignment
    master.ppqPos = 4.0f;
    sync.syncedRateHz (still, 0.0f, 1.0f, lfo, master);
    EXPECT_NEAR (lfo.getPhase(), 0.625f, 1e-5f);
}

//==============================================================================
// At every sample rate the brightest tone setting passes a 1 kHz tone at unity through the wet
// paths (the 20 kHz low-passes are held below 0.49 x the sample rate, so they stay low-passes).
class BrightestTone : public ::testing::TestWithParam<double> {};

TEST_P (BrightestTone, PassesOneKilohertzAtUnity)
{
    const double fs = GetParam();
    struct Row
    {
        const char* name;
        int type;
        Props props;
    };
    const Row rows[] = {
        { "Vibrato", qx::fx::Vibrato, { { "d", 0.0 }, { "h", 1.0 } } },
        { "Flanger", qx::fx::Flanger, { { "e", 0.0 }, { "f", 0.5 }, { "h", 1.0 }, { "j", 1.0 } } },
    };
    for (const auto& row : rows)
    {
        UnitHarness h (idOf (row.type), row.props, fs, 256);
        const int n = (int) fs;
        const auto x = sine (1000.0, fs, n, 0.5f);
        const auto out = h.renderMono (x);
        const double gain = std::abs (gainAt (x.data(), out[0].data(), n / 2, n / 2, 1000.0, fs));
        EXPECT_NEAR (toDb (gain), 0.0, 0.1) << row.name << " at " << fs;
        EXPECT_TRUE (allFinite (out[0].data(), n));
    }
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, BrightestTone, ::testing::Values (22050.0, 32000.0, 44100.0, 96000.0, 192000.0));

// The Vibrato's gain: 24 v - 12 dB.
TEST (Vibrato, GainControlSpansPlusMinusTwelveDecibels)
{
    for (auto [v, db] : { std::pair { 0.0f, -12.0 }, std::pair { 0.5f, 0.0 }, std::pair { 1.0f, 12.0 } })
    {
        UnitHarness h (idOf (qx::fx::Vibrato), { { "d", 0.0 }, { "f", v } }, 48000.0, 256);
        const auto x = sine (1000.0, 48000.0, 48000, 0.1f);
        const auto out = h.renderMono (x);
        EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), 24000, 24000, 1000.0, 48000.0))), db, 0.1) << v;
    }
}

// Switched off, the Vibrato is no bypass: the signal keeps running through the core's line at the
// bottom of its depth, which is a plain 1 ms delay, and through the gain it had when it was on.
TEST (Vibrato, SwitchedOffItIsAOneMillisecondDelayAtItsLastGain)
{
    constexpr double fs = 48000.0;
    UnitHarness h (idOf (qx::fx::Vibrato), { { "d", 0.8 }, { "f", 0.25 }, { "g", 0.0 }, { "h", 1.0 } }, fs, 256);
    h.renderMono (whiteNoise (24000, 0.3f, 5)); // running, modulated
    h.set ("a", 0);
    h.set ("f", 1.0); // moved while off: the gain keeps its last setting
    h.renderMono (std::vector<float> (9600, 0.0f)); // the depth glides down over 50 ms

    // Two tones: the phase slope between them is the delay, their level the gain.
    const double f1 = 400.0, f2 = 1200.0;
    auto x = sine (f1, fs, 48000, 0.2f);
    const auto x2 = sine (f2, fs, 48000, 0.2f);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] += x2[i];
    const auto out = h.renderMono (x);
    const auto g1 = gainAt (x.data(), out[0].data(), 24000, 24000, f1, fs);
    const auto g2 = gainAt (x.data(), out[0].data(), 24000, 24000, f2, fs);
    double dphi = std::arg (g2) - std::arg (g1);
    while (dphi > 0.0)
        dphi -= 2.0 * pi;
    const double delaySamples = -dphi / (2.0 * pi * (f2 - f1)) * fs;
    // 1 ms, plus the tone low-pass's own 0.4 samples at 20 kHz.
    EXPECT_NEAR (delaySamples, 0.001 * fs, 0.6);
    EXPECT_NEAR (toDb (std::abs (g1)), -6.0, 0.1) << "the last gain, -6 dB";
    EXPECT_NEAR (toDb (std::abs (g2)), -6.0, 0.1);
    EXPECT_NEAR (out[1][30000], out[0][30000], 1e-6f) << "both channels alike";
}

// Back on, the core restarts from an empty line behind a short dip: no step in the output.
TEST (Vibrato, SwitchingBackOnRestartsWithoutAClick)
{
    constexpr double fs = 48000.0;
    UnitHarness h (idOf (qx::fx::Vibrato), { { "d", 0.5 }, { "h", 1.0 } }, fs, 64);
    const auto x = sine (440.0, fs, 9600, 0.5f);
    h.renderMono (x);
    h.set ("a", 0);
    auto tail = h.renderMono (x);
    h.set ("a", 1);
    const auto back = h.renderMono (x);
    std::vector<float> y (tail[0].end() - 2000, tail[0].end());
    y.insert (y.end(), back[0].begin(), back[0].end());
    float largest = 0.0f;
    for (size_t i = 1; i < y.size(); ++i)
        largest = std::max (largest, std::abs (y[i] - y[i - 1]));
    const float sineStep = (float) (0.5 * 2.0 * pi * 440.0 / fs);
    EXPECT_LT (largest, 1.3f * sineStep);
    EXPECT_GT (rms (back[0].data() + 4800, 4800), 0.3) << "the vibrato plays again";
}

//==============================================================================
// TrePan on a constant input shows its gain curve directly: 0.5 x (0.5 + 0.5 x wave).
namespace
{
std::vector<float> constant (int n, float v = 0.5f) { return std::vector<float> ((size_t) n, v); }

/** Mean distance in samples between upward crossings of `level` from sample `from` on. */
double meanPeriod (const std::vector<float>& y, int from, float level)
{
    int firstCross = -1, lastCross = -1, count = 0;
    for (int i = from + 1; i < (int) y.size(); ++i)
        if (y[(size_t) i - 1] < level && y[(size_t) i] >= level)
        {
            if (firstCross < 0)
                firstCross = i;
            else
                ++count;
            lastCross = i;
        }
    return count > 0 ? (double) (lastCross - firstCross) / count : 0.0;
}
} // namespace

TEST (TrePan, RateFollowsTheTempoOrTheFreeCurve)
{
    struct Row
    {
        float bpm, c;
        bool synced;
        double expectedHz;
    };
    const Row rows[] = {
        { 120.0f, 0.5f, true, 1.0 },        // half a bar at 120 bpm
        { 90.0f, 0.5f, true, 0.75 },        // half a bar at 90 bpm
        { 5.0f, 1.0f, true, 1.0 / (24.0 * 0.015625) }, // 1/64 bar at 10 bpm, the slowest tempo counted
        { 120.0f, 0.5f, false, (std::pow (96.0, 0.5) - 1.0) / 95.0 * 19.95 + 0.05 }, // 1.90 Hz free
    };
    for (const auto& row : rows)
    {
        constexpr double fs = 48000.0;
        UnitHarness h (idOf (qx::fx::TrePan), { { "b", row.synced ? 1 : 0 }, { "c", row.c } }, fs, 256);
        h.data.bpm = row.bpm;
        const auto out = h.renderMono (constant ((int) (12.0 * fs)));
        // Within 0.2 %: the phase accumulates in single precision.
        EXPECT_NEAR (meanPeriod (out[0], (int) fs, 0.25f), fs / row.expectedHz, 0.002 * fs / row.expectedHz) << row.bpm << " bpm, c " << row.c;
        EXPECT_NEAR (peak (out[0].data() + (int) fs, (int) (4 * fs)), 0.5f, 1e-3f);
    }
}

TEST (TrePan, DepthAndLeftRightOffsetShapeTheGains)
{
    constexpr double fs = 48000.0;
    const int n = (int) (3 * fs), from = (int) fs;
    {
        // Half a cycle apart the two gains add up to one: an auto-pan.
        UnitHarness h (idOf (qx::fx::TrePan), { { "g", 0.5 } }, fs, 256);
        const auto out = h.renderMono (constant (n));
        for (int i = from; i < n; i += 37)
            ASSERT_NEAR (out[0][(size_t) i] + out[1][(size_t) i], 0.5f, 2e-3f) << i;
        EXPECT_NEAR (*std::min_element (out[0].begin() + from, out[0].end()), 0.0f, 2e-3f);
    }
    {
        // Offset at its bottom (0.00001 cycle): practically one gain curve for both channels.
        UnitHarness h (idOf (qx::fx::TrePan), {}, fs, 256);
        const auto out = h.renderMono (constant (n));
        for (int i = 0; i < n; i += 11)
            ASSERT_NEAR (out[0][(size_t) i], out[1][(size_t) i], 2e-5f) << i;
    }
    {
        // Depth 0.5: wet proportion 0.5^0.75, square-root law: gains from sqrt (1 - w) to sqrt (1 - w) + sqrt (w).
        UnitHarness h (idOf (qx::fx::TrePan), { { "d", 0.5 } }, fs, 256);
        const auto out = h.renderMono (constant (n));
        const double w = std::pow (0.5, 0.75);
        EXPECT_NEAR (*std::min_element (out[0].begin() + from, out[0].end()), 0.5 * std::sqrt (1.0 - w), 2e-3);
        EXPECT_NEAR (*std::max_element (out[0].begin() + from, out[0].end()), 0.5 * (std::sqrt (1.0 - w) + std::sqrt (w)), 2e-3);
    }
    {
        // Shape near 1: the curve is almost square, at its ends most of the time.
        UnitHarness h (idOf (qx::fx::TrePan), { { "e", 1.0 } }, fs, 256);
        const auto out = h.renderMono (constant (n));
        int nearEnds = 0;
        for (int i = from; i < n; ++i)
            nearEnds += (out[0][(size_t) i] < 0.05f || out[0][(size_t) i] > 0.45f) ? 1 : 0;
        EXPECT_GT (nearEnds, (n - from) * 8 / 10);
    }
}

// Synced while the host plays, the LFO's phase follows the host position block by block, through
// loops and jumps; stopped, it runs on freely; with the rate modulated it is not realigned.
TEST (TrePan, SyncedPhaseFollowsTheHostThroughLoopsAndJumps)
{
    constexpr double fs = 48000.0;
    constexpr int block = 256;
    UnitHarness h (idOf (qx::fx::TrePan), {}, fs, block); // synced, half a bar at 120 bpm: 0.5 cycle per beat
    h.data.bpm = 120.0f;
    h.data.isPlaying = true;
    const double beatsPerBlock = block / fs * 2.0;
    auto gainAtPhase = [] (double p) { return 0.5 * (0.5 + 0.5 * std::sin (2.0 * pi * p)); };

    double ppq = 3.0;
    for (int b = 0; b < 600; ++b)
    {
        if (b == 200)
            ppq = 1.25; // a loop back
        if (b == 400)
            ppq = 17.6; // a jump forward
        h.data.ppqPos = (float) ppq;
        const auto out = h.renderMono (constant (block));
        if (b >= 1)
        {
            const double phase = frac (ppq * 0.5) + 1.0 / fs;
            ASSERT_NEAR (out[0][0], gainAtPhase (phase), 2e-3) << "block " << b << " at beat " << ppq;
        }
        ppq += beatsPerBlock;
    }

    // Stopped: a new host position does not move the LFO.
    h.data.isPlaying = false;
    float last = h.renderMono (constant (block))[0].back();
    h.data.ppqPos = 40.3f;
    auto out = h.renderMono (constant (block));
    EXPECT_NEAR (out[0][0], last, 1e-3f);

    // Modulated rate: no realignment either.
    h.data.isPlaying = true;
    h.set ("c1", 9);
    h.set ("c2", 1);
    h.renderMono (constant (block));
    last = h.renderMono (constant (block))[0].back();
    h.data.ppqPos = 7.1f;
    out = h.renderMono (constant (block));
    EXPECT_NEAR (out[0][0], last, 1e-3f);
}

TEST (TrePan, PublishesItsWaveDrawingValues)
{
    UnitHarness h (idOf (qx::fx::TrePan), { { "d", 0.7 }, { "e", 0.3 }, { "f", 0.2 }, { "g", 0.1 }, { "i", 2 }, { "g1", 4 }, { "g2", 50 } }, 48000.0, 256);
    h.setSourceValue (4, 0.4f);
    h.renderMono (constant (256));
    EXPECT_FLOAT_EQ (h.displayValue (50), 1.0f);
    EXPECT_FLOAT_EQ (h.displayValue (51), 2.0f);
    EXPECT_FLOAT_EQ (h.displayValue (52), 0.1f);
    EXPECT_FLOAT_EQ (h.displayValue (53), 0.2f);
    EXPECT_FLOAT_EQ (h.displayValue (54), 0.3f);
    EXPECT_FLOAT_EQ (h.displayValue (55), 0.7f);
    EXPECT_FLOAT_EQ (h.displayValue (4), 0.2f); // "g"'s offset, fifth among "c".."h"
    h.data.dispVals.set (idOf (qx::fx::TrePan) * 100 + 50, 0.0f);
    h.set ("a", 0);
    h.renderMono (constant (256));
    EXPECT_FLOAT_EQ (h.displayValue (50), 1.0f) << "written whether on or off";
}

// A stored wave beyond the four shapes is held to the last one.
TEST (TrePan, WaveChoiceFromAStateIsHeldToItsRange)
{
    UnitHarness h (idOf (qx::fx::TrePan), { { "i", 9 } }, 48000.0, 256);
    const auto out = h.renderMono (constant (48000));
    EXPECT_FLOAT_EQ (h.displayValue (51), 3.0f);
    EXPECT_TRUE (allFinite (out[0].data(), 48000));
}

//==============================================================================
// Every modulatable parameter publishes its live offset at the unit's display-key base + its
// position among the modulatable letters, and only there.
class PublishedOffsets : public ::testing::TestWithParam<int> {};

TEST_P (PublishedOffsets, EachLetterAtItsPosition)
{
    const int type = GetParam();
    UnitHarness probe (idOf (type));
    const auto& table = probe.unit->getSettings().table();
    std::vector<char> letters;
    for (int r = 0; r < table.size; ++r)
        if (table.rows[r].kind == SettingKind::modulatable)
            letters.push_back (table.rows[r].letter);
    std::sort (letters.begin(), letters.end());
    for (size_t k = 0; k < letters.size(); ++k)
    {
        const juce::String l = juce::String::charToString (letters[k]);
        UnitHarness h (idOf (type), { { (l + "1").toRawUTF8(), 3 }, { (l + "2").toRawUTF8(), 50 } }, 48000.0, 256);
        h.setSourceValue (3, 0.4f);
        h.renderMono (std::vector<float> (256, 0.0f));
        for (size_t j = 0; j < letters.size(); ++j)
            EXPECT_FLOAT_EQ (h.displayValue ((int) j), j == k ? 0.2f : 0.0f) << "letter " << letters[k] << " key " << j;
    }
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, PublishedOffsets,
                          ::testing::Values (qx::fx::Chorus, qx::fx::TriChorus, qx::fx::Vibrato, qx::fx::Flanger, qx::fx::BbpFlanger, qx::fx::Phaser,
                                             qx::fx::DualComb, qx::fx::TrePan, qx::fx::Reverb, qx::fx::Modverb, qx::fx::Tremverb),
                          [] (const ::testing::TestParamInfo<int>& info) { return "Type" + std::to_string (info.param); });

// Blocks of any length up to the prepared size, including single samples, keep the units finite
// and their level where whole blocks put it.
class OddBlocks : public ::testing::TestWithParam<int> {};

TEST_P (OddBlocks, AnyBlockLengthGivesTheSameLevel)
{
    const int type = GetParam();
    const auto x = whiteNoise (96000, 0.5f, 17);
    UnitHarness whole (idOf (type), {}, 48000.0, 256);
    const auto reference = whole.renderMono (x);
    const double level = rms (reference[0].data() + 48000, 48000); // a whole cycle of the slowest LFO
    for (int blockSize : { 1, 3, 255 })
    {
        UnitHarness h (idOf (type), {}, 48000.0, 256);
        const auto out = h.renderMono (x, blockSize);
        ASSERT_TRUE (allFinite (out[0].data(), 96000) && allFinite (out[1].data(), 96000)) << blockSize;
        EXPECT_NEAR (toDb (rms (out[0].data() + 48000, 48000) / level), 0.0, 1.0) << "blocks of " << blockSize;
    }
}

INSTANTIATE_TEST_SUITE_P (ModulationUnits, OddBlocks,
                          ::testing::Values (qx::fx::Chorus, qx::fx::TriChorus, qx::fx::Vibrato, qx::fx::Flanger, qx::fx::BbpFlanger, qx::fx::Phaser,
                                             qx::fx::DualComb, qx::fx::TrePan, qx::fx::Reverb, qx::fx::Modverb, qx::fx::Tremverb),
                          [] (const ::testing::TestParamInfo<int>& info) { return "Type" + std::to_string (info.param); });
