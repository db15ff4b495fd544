#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SpectrumPeak.h"
#include "UnitTestTools.h"

using namespace qxtest;

namespace
{
constexpr int simpleDelay = 10100, grainDelay = 11100, filterDelay = 12100, modDelay = 13100, tapeDelay = 14100;
constexpr int wowFlutter = 23100, pitchShifter = 35100;
constexpr int sourceId = 5000; // a modulation source the tests drive through the mod-value map

double amplitudeAt (const std::vector<float>& x, int start, int n, double freq, double rate)
{
    return std::abs (bin (x.data(), start, n, freq, rate));
}

/** Magnitude of the bilinear first-order low-pass (or high-pass) at f. */
double onePole (double cutoff, double f, double rate, bool highpass)
{
    const double r = std::tan (pi * f / rate) / std::tan (pi * std::min (cutoff, 0.49 * rate) / rate);
    return highpass ? r / std::sqrt (1.0 + r * r) : 1.0 / std::sqrt (1.0 + r * r);
}

/** Echo positions of an impulse train: the largest sample after each impulse, within its period. */
std::vector<int> echoDelays (const std::vector<float>& out, int first, int period, int count, int skip)
{
    std::vector<int> delays;
    for (int k = 0; k < count; ++k)
    {
        const int at = first + k * period + skip;
        delays.push_back (skip + indexOfPeak (out.data() + at, period - skip));
    }
    return delays;
}
} // namespace

//==================================================================================================
struct EchoCase
{
    const char* name;
    Props props;
    float bpm;
    double leftSeconds, rightSeconds;
    double tolerance = 0.0; // relative; 0: one sample
};

class DelayEchoTimes : public ::testing::TestWithParam<EchoCase> {};

// An impulse comes back after the left and right delay times: note values of the tempo with the
// note modifier, free times from 30 ms to 1 s, the offset factor and the left/right ratio, the
// tempo fallback for a tempo that is no positive number, and times beyond the line held at the
// longest readable delay (the longest delay in use minus 16 samples).
TEST_P (DelayEchoTimes, ImpulseComesBackAfterTheDelayTime)
{
    const auto& c = GetParam();
    Props props { { "h", 0.0 }, { "l", 1.0 }, { "j", 1.0 } };
    props.insert (props.end(), c.props.begin(), c.props.end());
    auto h = makeUnit (simpleDelay, props);
    h->data.bpm = c.bpm;
    h->data.bpmInv = 1.0f / c.bpm;
    h->setSourceValue (sourceId, 1.0f);
    h->unit->reset(); // a transport start: the longest delay is derived from the new tempo
    settle (*h, 3.0);

    const double longest = std::max (c.leftSeconds, c.rightSeconds);
    const auto out = h->renderMono (impulse ((int) ((longest + 0.2) * 48000.0), 100));
    for (int ch = 0; ch < 2; ++ch)
    {
        const double expected = 100 + std::floor (48000.0 * (ch == 0 ? c.leftSeconds : c.rightSeconds));
        const double tolerance = std::max (1.0, c.tolerance * (expected - 100));
        EXPECT_NEAR (onset (out[(size_t) ch], 104), expected, tolerance) << c.name << (ch == 0 ? " left" : " right");
    }
}

INSTANTIATE_TEST_SUITE_P (
    SimpleDelay, DelayEchoTimes,
    ::testing::Values (
        EchoCase { "sync3", {}, 120.0f, 0.0625, 0.0625 },
        EchoCase { "wholeNote", { { "e", 0.999 } }, 120.0f, 2.0, 2.0 },
        EchoCase { "dotted", { { "e", 0.999 }, { "o", 2 } }, 120.0f, 3.0, 3.0 },
        EchoCase { "triplet", { { "e", 0.999 }, { "o", 1 } }, 120.0f, 240.0 * 0.666667 / 120.0, 240.0 * 0.666667 / 120.0 },
        EchoCase { "unknownModifier", { { "e", 0.999 }, { "o", 5 } }, 120.0f, 2.0, 2.0 },
        EchoCase { "freeShortest", { { "b", 0 }, { "e", 0.0 } }, 120.0f, 0.030, 0.030, 0.01 },
        EchoCase { "freeLongest", { { "b", 0 }, { "e", 1.0 } }, 120.0f, 1.0, 1.0, 0.002 },
        EchoCase { "freeModulatedBelowShortest", { { "b", 0 }, { "e", 0.0 }, { "e1", sourceId }, { "e2", -100 } }, 120.0f, 0.030, 0.030 },
        EchoCase { "offsetLow", { { "f", 0.0 } }, 120.0f, 0.0625 * 0.666667, 0.0625 * 0.666667, 0.001 },
        EchoCase { "offsetHigh", { { "f", 1.0 } }, 120.0f, 0.0625 * 1.333333, 0.0625 * 1.333333, 0.001 },
        EchoCase { "ratioLow", { { "g", 0.0 } }, 120.0f, 0.0625, 0.0625 * 0.67, 0.001 },
        EchoCase { "ratioHigh", { { "g", 1.0 } }, 120.0f, 0.0625, 0.0625 * 1.3333333, 0.001 },
        EchoCase { "fastTempo", {}, 999.0f, 7.5 / 999.0, 7.5 / 999.0 },
        EchoCase { "zeroTempoFallsBackTo120", {}, 0.0f, 0.0625, 0.0625 },
        EchoCase { "nanTempoFallsBackTo120", {}, std::numeric_limits<float>::quiet_NaN(), 0.0625, 0.0625 },
        EchoCase { "rightHeldAtLongest", { { "e", 0.999 }, { "o", 2 }, { "f", 1.0 }, { "g", 1.0 } }, 120.0f, 4.0, (216000.0 - 16.0) / 48000.0, 0.001 },
        EchoCase { "lineCapAtSlowTempo", { { "e", 0.999 }, { "o", 2 }, { "f", 1.0 } }, 30.0f, (576000.0 - 16.0) / 48000.0,
                   (576000.0 - 16.0) / 48000.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

// The delay time glides through a 0.6 Hz one-pole low-pass. After a reset both channels start from
// the left time and the right one glides to its own (ratio "g"): the right channel's echo times
// follow d(t) = dR - (dR - dL) exp(-t / tau) with tau = 1 / (2 pi 0.6) s.
TEST (SimpleDelay, RightDelayGlidesWithTheSlowSmoothersTimeConstant)
{
    constexpr double fs = 48000.0;
    constexpr int period = 480;
    auto h = makeUnit (simpleDelay, { { "b", 0.0 }, { "e", 0.3 }, { "g", 1.0 }, { "h", 0.0 }, { "l", 1.0 }, { "j", 1.0 } }, fs, 256);
    const int n = (int) (2.0 * fs);
    const auto out = h->renderMono (impulseTrain ((size_t) n, period));

    // Echo k of the impulse at k x period, located to a fraction of a sample by its centroid.
    auto echoTimes = [&] (const std::vector<float>& y) {
        std::vector<std::pair<double, double>> times; // (output time, delay)
        int last = -period;
        // The mixer glides from its defaults for 50 ms, letting the first input clicks through:
        // the first echo comes later than that, from the click at 0.
        for (int i = 3000; i + 2 < n; ++i)
        {
            if (! (y[(size_t) i] > 0.05f && y[(size_t) i] >= y[(size_t) i - 1] && y[(size_t) i] > y[(size_t) i + 1]) || i - last < period / 2)
                continue;
            double w = 0.0, wt = 0.0;
            for (int j = i - 2; j <= i + 2; ++j)
            {
                const double a = std::max (0.0f, y[(size_t) j]);
                w += a;
                wt += a * j;
            }
            const double t = wt / w;
            times.push_back ({ t, t - (double) (times.size() * period) });
            last = i;
        }
        return times;
    };
    const auto left = echoTimes (out[0]);
    const auto right = echoTimes (out[1]);
    ASSERT_GT (left.size(), 50u);
    ASSERT_GT (right.size(), 50u);
    const double dL = left.back().second;
    EXPECT_NEAR (left[left.size() / 2].second, dL, 0.1) << "the left time stays";
    const double dR = 1.3333333 * dL;

    // Fit tau over the part of the glide between 90 % and 10 % of the way.
    double sxx = 0.0, sxy = 0.0;
    int used = 0;
    for (const auto& [t, d] : right)
    {
        const double remaining = (dR - d) / (dR - dL);
        if (remaining > 0.9 || remaining < 0.1)
            continue;
        const double seconds = t / fs; // the delay read at output time t; the glide runs from the start
        sxx += seconds * seconds;
        sxy += seconds * -std::log (remaining);
        ++used;
    }
    ASSERT_GT (used, 20);
    const double tau = sxx / sxy;
    const double expected = 1.0 / (2.0 * pi * 0.6);
    EXPECT_NEAR (tau, expected, 0.03 * expected) << used << " echoes";
}

// With the defaults at 120 beats per minute the first repeat comes 62.5 ms after the input on both
// channels, mixed at the wet proportion 0.3^1.8 by the square-root rule (wet gain 0.3388, dry 0.9408)
// and shaped by the 9.6 kHz low-pass and 20 Hz high-pass; each repeat is about 0.3 of the one before.
TEST (SimpleDelay, DefaultsGiveTheDocumentedFirstRepeatsAndMix)
{
    auto h = makeUnit (simpleDelay);
    settle (*h, 1.0);
    auto x = sine (1000.0, 48000.0, 480, 0.5f);
    x.resize (24000, 0.0f);
    const auto out = h->renderMono (x);
    const double filters = onePole (9563.5, 1000.0, 48000.0, false) * onePole (20.0, 1000.0, 48000.0, true);
    const double wet = std::sqrt (std::pow (0.3, 1.8)), dry = std::sqrt (1.0 - std::pow (0.3, 1.8));
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& y = out[(size_t) ch];
        EXPECT_NEAR (amplitudeAt (y, 0, 480, 1000.0, 48000.0), 0.5 * dry, 0.5 * dry * 0.01);
        const double first = amplitudeAt (y, 3000, 480, 1000.0, 48000.0);
        EXPECT_NEAR (first, 0.5 * wet * filters, 0.5 * wet * 0.02);
        const double second = amplitudeAt (y, 6000, 480, 1000.0, 48000.0);
        EXPECT_NEAR (second / first, 0.3 * filters, 0.3 * 0.02);
        EXPECT_LT (amplitudeAt (y, 1500, 480, 1000.0, 48000.0), 0.01 * first); // nothing between
    }
}

// The feedback saturation never returns more than it receives, so at the maximum feedback the
// repeats of an impulse never grow ...
TEST (SimpleDelay, RepeatsAtFullFeedbackNeverGrow)
{
    auto h = makeUnit (simpleDelay, { { "b", 0 }, { "e", 0.0 }, { "h", 1.0 }, { "j", 1.0 }, { "l", 1.0 } });
    settle (*h, 0.5);
    const auto out = h->renderMono (impulse (48000, 0));
    const int period = onset (out[0], 4);
    ASSERT_GT (period, 1000);
    float last = 10.0f;
    for (int k = 1; k < 30; ++k)
    {
        const float p = peak (out[0].data() + k * period - period / 2, period);
        EXPECT_LE (p, last + 1e-6f) << k;
        last = p;
    }
    EXPECT_GT (last, 0.05f); // and they keep sounding
}

class DelayFeedbackStress : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// ... and two minutes of loud noise at full feedback and +12 dB stay bounded and finite in every delay.
TEST_P (DelayFeedbackStress, MinutesOfLoudNoiseAtFullFeedbackStayBounded)
{
    const auto [id, pingPong] = GetParam();
    auto h = makeUnit (id, { { "b", 0 }, { "e", 0.0 }, { "h", 1.0 }, { "j", 1.0 }, { "i", 0.0 }, { "k", 1.0 }, { "l", 1.0 },
                             { "c", pingPong ? 1 : 0 }, { "p", 0.9 }, { "q", 0.9 } },
                       48000.0, 512);
    std::vector<float> peaks;
    for (int second = 0; second < 120; ++second)
    {
        const auto out = h->render (noise (48000, 1.0f, second), noise (48000, 1.0f, 1000 + second));
        float p = 0.0f;
        for (const auto& ch : out)
        {
            ASSERT_TRUE (allFinite (ch.data(), (int) ch.size())) << second;
            p = std::max (p, peak (ch.data(), (int) ch.size()));
        }
        peaks.push_back (p);
    }
    const float early = *std::max_element (peaks.begin() + 1, peaks.begin() + 10);
    const float late = *std::max_element (peaks.end() - 10, peaks.end());
    EXPECT_LT (late, 16.0f);
    EXPECT_LT (late, 1.5f * early);
}

INSTANTIATE_TEST_SUITE_P (Delays, DelayFeedbackStress,
                          ::testing::Combine (::testing::Values (simpleDelay, grainDelay, filterDelay, modDelay, tapeDelay),
                                              ::testing::Bool()));

// Ping-pong: the input enters once as a mono sum, the first repeat sounds on the left after the
// left time, the next on the right after the right time more, and so on.
TEST (SimpleDelay, PingPongAlternatesSidesStartingLeft)
{
    auto h = makeUnit (simpleDelay, { { "c", 1 }, { "g", 0.0 }, { "h", 0.5 }, { "j", 1.0 }, { "l", 1.0 } });
    settle (*h, 3.0);
    std::vector<float> silent (20000, 0.0f);
    const auto out = h->render (silent, impulse (20000, 100)); // right input only
    const int dL = 3000, dR = (int) std::floor (3000.0 * 0.67);
    EXPECT_NEAR (onset (out[0], 104), 100 + dL, 1);
    EXPECT_NEAR (onset (out[1], 104), 100 + dL + dR, 1);
    EXPECT_NEAR (onset (out[0], 100 + dL + 1000, 0.01f), 100 + 2 * dL + dR, 1);
    EXPECT_NEAR (peak (out[0].data() + 100 + dL - 2, 8), 0.707f * (float) onePole (20000.0, 0.0, 48000.0, false) * 0.79f, 0.05f);
}

TEST (SimpleDelay, PingPongInAMonoLaneIsTheStandardDelay)
{
    std::vector<float> results[2];
    for (int pingPong : { 0, 1 })
    {
        auto h = makeUnit (simpleDelay, { { "c", pingPong }, { "h", 0.6 } });
        auto x = impulse (48000, 24010); // after half a second for the controls to settle
        for (size_t start = 0; start < x.size(); start += 256)
        {
            float* ch[] = { x.data() + start };
            juce::dsp::AudioBlock<float> block (ch, 1, std::min ((size_t) 256, x.size() - start));
            h->unit->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        results[pingPong] = x;
    }
    for (size_t i = 0; i < results[0].size(); ++i)
        ASSERT_EQ (results[0][i], results[1][i]) << i;
    EXPECT_GT (peak (results[0].data() + 24000 + 3000, 200), 0.1f);
}

// Reverse: the wet path hears the input played backwards in half-second chunks (an impulse 0.1 s
// into a second comes out 0.1 s before its end), the dry path is unreversed.
TEST (SimpleDelay, ReverseFeedsTheLineWithReversedChunks)
{
    auto h = makeUnit (simpleDelay, { { "d", 1 }, { "h", 0.0 }, { "j", 1.0 } });
    const auto out = h->renderMono (impulse (60000, 4800));
    const double dry = std::sqrt (1.0 - std::pow (0.3, 1.8));
    EXPECT_NEAR (out[0][4800], dry, 1e-3);
    EXPECT_EQ (onset (out[0], 4801, 0.01f), 48000 - 4800 + 3000);
    EXPECT_EQ (onset (out[1], 4801, 0.01f), 48000 - 4800 + 3000);
}

// Ducking by the unit's own input: while a loud input plays, the repeats are pushed down; once it
// stops they come back within the release.
TEST (SimpleDelay, LoudInputDucksTheRepeatsUntilItStops)
{
    std::vector<float> loud = sine (500.0, 48000.0, 48000, 0.5f);
    loud.resize (96000, 0.0f);
    std::vector<float> outs[2];
    for (int ducking : { 0, 1 })
    {
        auto h = makeUnit (simpleDelay, { { "l", 1.0 }, { "m", ducking ? 1.0 : 0.0 }, { "n", 0.0 } });
        settle (*h, 0.5);
        outs[ducking] = h->renderMono (loud)[0];
    }
    const double during = rms (outs[1].data() + 24000, 19200) / rms (outs[0].data() + 24000, 19200);
    const double after = rms (outs[1].data() + 49440, 1440) / rms (outs[0].data() + 49440, 1440);
    EXPECT_LT (toDb (during), -30.0);
    EXPECT_GT (toDb (after), -6.0);
}

// Switched off, a delay fades its wet part out and passes the input; switched on again it starts
// from an empty line, so no old echo returns.
TEST (DelayUnits, PowerCycleLetsTheInputThroughAndForgetsOldEchoes)
{
    for (int id : { simpleDelay, grainDelay, filterDelay, modDelay, tapeDelay })
    {
        auto h = makeUnit (id, { { "h", 0.9 }, { "l", 0.8 } });
        h->renderMono (noise (24000, 0.5f, 9)); // fills the line and the loop
        h->set ("a", 0);
        const auto x = sine (700.0, 48000.0, 9600, 0.3f);
        const auto off = h->renderMono (x);
        for (size_t i = 4800; i < x.size(); ++i)
            ASSERT_NEAR (off[0][i], x[i], 1e-5f) << id << " " << i;
        h->set ("a", 1);
        const auto on = h->renderMono (std::vector<float> (48000, 0.0f));
        EXPECT_EQ (peak (on[0].data(), 48000), 0.0f) << id;
        EXPECT_EQ (peak (on[1].data(), 48000), 0.0f) << id;
    }
}

//==================================================================================================
// Modulation offsets are published under the display keys of the parameters' positions.
TEST (DelayUnits, ModulationOffsetsArePublishedAtTheirKeys)
{
    struct Row
    {
        int id;
        const char* letter;
        int key;
    };
    for (const auto& row : { Row { simpleDelay, "e", 0 }, Row { simpleDelay, "f", 1 }, Row { simpleDelay, "g", 2 },
                             Row { simpleDelay, "h", 3 }, Row { simpleDelay, "l", 7 }, Row { grainDelay, "p", 8 },
                             Row { grainDelay, "r", 10 }, Row { filterDelay, "q", 9 }, Row { modDelay, "r", 10 },
                             Row { tapeDelay, "s", 11 }, Row { wowFlutter, "f", 3 }, Row { pitchShifter, "e", 3 } })
    {
        auto h = makeUnit (row.id, { { std::string (row.letter) + "1", sourceId }, { std::string (row.letter) + "2", 50 } });
        h->setSourceValue (sourceId, 0.4f);
        h->renderMono (std::vector<float> (256, 0.0f));
        EXPECT_FLOAT_EQ (h->displayValue (row.key), 0.2f) << row.id << " " << row.letter;
    }
}

//==================================================================================================
// Grain Delay: in "FDBK" every repeat is shifted once more (an octave up each time at +12
// semitones), in "Pre" every repeat has the same shifted pitch; at the centre of "Tune" and "Fine"
// there is no shift. (Long grains keep the spectral peak of the grain output within a few hertz
// of the shifted pitch.)
TEST (GrainDelay, RepeatsArePitchedPerPassInTheLoopAndOnceBeforeIt)
{
    struct Row
    {
        double tune;
        int target;
        double first, second;
    };
    for (const auto& row : { Row { 0.755, 1, 880.0, 1760.0 }, Row { 0.755, 0, 880.0, 880.0 }, Row { 0.5, 1, 440.0, 440.0 } })
    {
        auto h = makeUnit (grainDelay, { { "b", 0 }, { "e", 1.0 }, { "h", 0.7 }, { "l", 1.0 }, { "p", row.tune }, { "q", 0.5 },
                                         { "r", 1.0 }, { "s", row.target } });
        settle (*h, 0.2);
        auto x = sine (440.0, 48000.0, 24000, 0.5f);
        x.resize (150000, 0.0f);
        const auto out = h->renderMono (x);
        for (const auto& ch : out)
        {
            EXPECT_NEAR (dominantFrequency (ch, 48000 + 3000, 14, 48000.0, 100.0, 4000.0), row.first, row.first * 0.01)
                << row.tune << " " << row.target;
            EXPECT_NEAR (dominantFrequency (ch, 96000 + 3000, 14, 48000.0, 100.0, 4000.0), row.second, row.second * 0.01)
                << row.tune << " " << row.target;
        }
    }
}

//==================================================================================================
struct BandCase
{
    double rate;
    double freqControl, widthControl;
    double testHz;
};

class FilterDelayBand : public ::testing::TestWithParam<BandCase> {};

// Every repeat passes the band-pass centred at 50 x 240^p Hz (held below 0.49 x the sample rate)
// with Q = (128^(1 - q) - 1) / 127 x 1.55 + 0.05, whose bilinear response is
// 1 / sqrt (1 + Q^2 (W / W0 - W0 / W)^2) with W = tan (pi f / fs); the feedback filters (20 Hz, and
// 20 kHz held like the centre) and the linear interpolation of a fractional delay add their own
// small losses.
TEST_P (FilterDelayBand, RepeatsFollowTheBandPass)
{
    const auto c = GetParam();
    auto h = makeUnit (filterDelay, { { "h", 0.0 }, { "l", 1.0 }, { "j", 1.0 }, { "i", 0.0 }, { "p", c.freqControl }, { "q", c.widthControl } },
                       c.rate, 32);
    settle (*h, 2.0, 32);
    const int n = (int) c.rate;
    const auto x = sine (c.testHz, c.rate, n, 0.25f);
    const auto out = h->renderMono (x, 32);
    const double measured = std::abs (gainAt (x.data(), out[0].data(), n / 2, n / 2, c.testHz, c.rate));

    const double centre = std::min (50.0 * std::pow (240.0, std::min (c.freqControl, 0.9999999)), 0.49 * c.rate);
    const double w = std::clamp (c.widthControl, 0.000001, 0.9999999);
    const double q = (std::pow (128.0, 1.0 - w) - 1.0) / 127.0 * 1.55 + 0.05;
    const double W = std::tan (pi * c.testHz / c.rate), W0 = std::tan (pi * centre / c.rate);
    const double band = 1.0 / std::sqrt (1.0 + q * q * std::pow (W / W0 - W0 / W, 2.0));
    const double delaySamples = c.rate * 0.0625 * (0.666667 * 0.5 + 0.666666);
    const double frac = delaySamples - std::floor (delaySamples);
    const double interpolation = std::abs ((1.0 - frac) + frac * std::exp (std::complex<double> (0.0, -2.0 * pi * c.testHz / c.rate)));
    const double expected = band * interpolation * onePole (20.0, c.testHz, c.rate, true) * onePole (20000.0, c.testHz, c.rate, false);
    EXPECT_NEAR (toDb (measured), toDb (expected), 0.25);
    EXPECT_TRUE (allFinite (out[0].data(), n));
}

INSTANTIATE_TEST_SUITE_P (FilterDelay, FilterDelayBand,
                          ::testing::Values (BandCase { 48000.0, 0.5, 0.0, 774.6 }, BandCase { 48000.0, 0.5, 0.0, 3098.0 },
                                             BandCase { 48000.0, 0.5, 1.0, 3098.0 }, BandCase { 48000.0, 0.2, 0.5, 300.0 },
                                             BandCase { 22050.0, 1.0, 0.0, 10000.0 }, BandCase { 22050.0, 1.0, 0.0, 5000.0 },
                                             BandCase { 192000.0, 1.0, 0.5, 12000.0 }));

// The display filter (the centre and Q the unit plays, designed at 44.1 kHz) is published with
// flags 1 under keys 50 and 60 when the controls change or the panel clears key 60; the raw bases
// go to keys 51 and 52 every block.
TEST (FilterDelay, PublishesItsDisplayFilterWhenAskedOrChanged)
{
    auto h = makeUnit (filterDelay, { { "p", 1.0 }, { "q", 0.0 } });
    h->renderMono (std::vector<float> (256, 0.0f));
    EXPECT_EQ (h->displayValue (50), 1.0f);
    EXPECT_EQ (h->displayValue (60), 1.0f);
    EXPECT_EQ (h->displayValue (51), 1.0f);
    EXPECT_EQ (h->displayValue (52), 0.0f);

    auto magnitudeAt = [] (const float* c, double f) {
        const auto z1 = std::exp (std::complex<double> (0.0, -2.0 * pi * f / 44100.0));
        return std::abs (((double) c[0] + (double) c[1] * z1 + (double) c[2] * z1 * z1) / ((double) c[3] + (double) c[4] * z1 + (double) c[5] * z1 * z1));
    };
    float c[6] {};
    ASSERT_EQ (h->data.fltDispVals.read (filterDelay, c, 6), 6);
    EXPECT_NEAR (magnitudeAt (c, 12000.0), 1.0, 1e-3) << "the top of the played range";
    EXPECT_LT (magnitudeAt (c, 6000.0), 0.5);

    const float sentinel[6] = { 9, 9, 9, 9, 9, 9 };
    h->data.fltDispVals.write (filterDelay, sentinel, 6);
    h->renderMono (std::vector<float> (256, 0.0f)); // nothing changed: nothing published
    h->data.fltDispVals.read (filterDelay, c, 6);
    EXPECT_EQ (c[0], 9.0f);
    h->data.dispVals.set (filterDelay * 100 + 60, 0.0f); // the panel asks
    h->renderMono (std::vector<float> (256, 0.0f));
    h->data.fltDispVals.read (filterDelay, c, 6);
    EXPECT_NEAR (magnitudeAt (c, 12000.0), 1.0, 1e-3);

    h->set ("p", 0.0);
    h->data.fltDispVals.write (filterDelay, sentinel, 6);
    h->renderMono (std::vector<float> (256, 0.0f)); // a changed control publishes again
    h->data.fltDispVals.read (filterDelay, c, 6);
    EXPECT_NEAR (magnitudeAt (c, 50.0), 1.0, 1e-3);
    EXPECT_EQ (h->displayValue (51), 0.0f);

    // The drawn band is the played one: centre 50 x 240^p Hz, half-power points where
    // r - 1/r = 1/Q with the played Q, (128^(1 - q) - 1) / 127 x 1.55 + 0.05.
    for (const auto [p, q] : { std::pair { 0.5, 0.5 }, std::pair { 0.3, 0.0 }, std::pair { 0.4, 0.5 } })
    {
        h->set ("p", p);
        h->set ("q", q);
        h->renderMono (std::vector<float> (256, 0.0f));
        h->data.fltDispVals.read (filterDelay, c, 6);
        const double centre = 50.0 * std::pow (240.0, p);
        const double quality = (std::pow (128.0, 1.0 - q) - 1.0) / 127.0 * 1.55 + 0.05;
        const double half = 0.5 / quality, r = half + std::sqrt (half * half + 1.0);
        EXPECT_NEAR (magnitudeAt (c, centre), 1.0, 1e-3) << p;
        EXPECT_LT (magnitudeAt (c, centre * 1.05), magnitudeAt (c, centre)) << p;
        EXPECT_LT (magnitudeAt (c, centre / 1.05), magnitudeAt (c, centre)) << p;
        EXPECT_NEAR (magnitudeAt (c, centre * r), std::sqrt (0.5), 0.03) << p << " " << q;
        EXPECT_NEAR (magnitudeAt (c, centre / r), std::sqrt (0.5), 0.03) << p << " " << q;
    }
}

//==================================================================================================
// Mod Delay on the amplitude: the wet level swings between 1 - depth and 1 at the LFO rate (a bar
// at 120 beats per minute with the delay synced and "p" at 0.4: 0.5 Hz); "r" at 1 puts the right
// channel half a cycle off.
TEST (ModDelay, AmplitudeModeIsATremoloOnTheRepeats)
{
    auto h = makeUnit (modDelay, { { "s", 1 }, { "p", 0.4 }, { "q", 1.0 }, { "r", 1.0 }, { "h", 0.0 }, { "l", 1.0 } });
    const auto out = h->renderMono (sine (1000.0, 48000.0, 6 * 48000, 0.5f));
    const auto left = envelope (out[0], 480), right = envelope (out[1], 480);
    // Minima of the left envelope, one per 2 s cycle (100 windows of 10 ms per second).
    std::vector<int> minima;
    for (int start = 50; start + 200 <= (int) left.size(); start += 200)
        minima.push_back ((int) (std::min_element (left.begin() + start, left.begin() + start + 200) - left.begin()));
    ASSERT_GE (minima.size(), 2u);
    for (size_t k = 1; k < minima.size(); ++k)
        EXPECT_NEAR (minima[k] - minima[k - 1], 200, 3);
    const double top = *std::max_element (left.begin() + 50, left.end());
    EXPECT_LT (left[(size_t) minima[1]], 0.02 * top);
    EXPECT_GT (right[(size_t) minima[1]], 0.9 * top); // the right channel is at its top there
}

// On the delay time the LFO lengthens the delay by 0 .. 6 ms x depth, never shortens it.
TEST (ModDelay, TimeModeAddsUpToSixMillisecondsToTheDelay)
{
    auto h = makeUnit (modDelay, { { "p", 0.4 }, { "q", 1.0 }, { "h", 0.0 }, { "l", 1.0 }, { "j", 1.0 } });
    settle (*h, 0.1);
    const auto out = h->renderMono (impulseTrain (5 * 48000, 2400))[0];
    const auto delays = echoDelays (out, 0, 2400, 95, 10);
    const auto [lo, hi] = std::minmax_element (delays.begin() + 2, delays.end());
    EXPECT_NEAR (*lo, 3000 - 2400, 3);
    EXPECT_NEAR (*hi, 3000 - 2400 + 288, 4);
}

// With no depth the unit is the plain delay (the depth floor moves nothing audible); a wave
// choice from a state beyond the two tables is held to the last one.
TEST (ModDelay, WithoutDepthItIsThePlainDelayAndWaveChoicesAreHeld)
{
    const auto x = noise (24000, 0.5f, 3);
    const auto plain = makeUnit (simpleDelay)->renderMono (x);
    for (int target : { 0, 1 })
    {
        const auto mod = makeUnit (modDelay, { { "s", target }, { "q", 0.0 }, { "p", 0.7 } })->renderMono (x);
        for (size_t i = 0; i < x.size(); i += 3)
            ASSERT_NEAR (mod[0][i], plain[0][i], 1e-3f) << target << " " << i;
    }
    const auto one = makeUnit (modDelay, { { "u", 1 }, { "q", 0.8 } })->renderMono (x);
    const auto seven = makeUnit (modDelay, { { "u", 7 }, { "q", 0.8 } })->renderMono (x);
    const auto zero = makeUnit (modDelay, { { "u", 0 }, { "q", 0.8 } })->renderMono (x);
    const auto negative = makeUnit (modDelay, { { "u", -3 }, { "q", 0.8 } })->renderMono (x);
    EXPECT_EQ (one, seven);
    EXPECT_EQ (zero, negative);
    EXPECT_NE (one, zero);
}

//==================================================================================================
// Tape Delay: the wow and flutter act on the wet path only, moving the repeats by 0 .. 5 ms x the
// wow depth; with both depths at 0 the unit is the plain delay.
TEST (TapeDelay, WowMovesTheRepeatsAndNotTheDryPath)
{
    auto h = makeUnit (tapeDelay, { { "h", 0.0 }, { "j", 1.0 }, { "q", 1.0 }, { "s", 0.0 } });
    settle (*h, 0.1);
    const auto out = h->renderMono (impulseTrain (5 * 48000, 2400, 10))[0];
    const auto delays = echoDelays (out, 10, 2400, 95, 10);
    const auto [lo, hi] = std::minmax_element (delays.begin() + 2, delays.end());
    EXPECT_NEAR (*lo, 3000 - 2400, 3);
    EXPECT_NEAR (*hi, 3000 - 2400 + 240, 4);
    const double dry = std::sqrt (1.0 - std::pow (0.3, 1.8));
    for (int k = 1; k < 90; ++k)
        ASSERT_NEAR (out[(size_t) (10 + k * 2400)], dry, 1e-3) << k; // the dry impulses stay in place

    const auto x = noise (24000, 0.5f, 4);
    const auto plain = makeUnit (simpleDelay)->renderMono (x);
    const auto still = makeUnit (tapeDelay, { { "q", 0.0 }, { "s", 0.0 } })->renderMono (x);
    for (size_t i = 0; i < x.size(); i += 3)
        ASSERT_NEAR (still[0][i], plain[0][i], 1e-3f) << i;
}

// The Tape Delay publishes its wow phase under key 50 at the end of every block, advancing at the
// wow rate (6 Hz at "p" = 1).
TEST (TapeDelay, PublishesItsWowPhase)
{
    auto h = makeUnit (tapeDelay, { { "p", 1.0 } }, 48000.0, 128);
    settle (*h, 0.2, 128);
    const float before = h->displayValue (50);
    h->renderMono (std::vector<float> (128, 0.0f), 128);
    const float after = h->displayValue (50);
    EXPECT_TRUE (after >= 0.0f && after < 1.0f) << after;
    EXPECT_NEAR (std::fmod (after - before + 1.0f, 1.0f), 6.0 * 128.0 / 48000.0, 2e-3);
}

//==================================================================================================
// Wow Flutter: the delay follows the wow between 0 and 5 ms x depth (flutter off), at the wow rate
// of the table (6 Hz at "c" = 1); the wow phase is published under key 50.
TEST (WowFlutter, WowSweepsTheDelayAndThePhaseIsPublished)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        auto h = makeUnit (wowFlutter, { { "c", 1.0 }, { "d", 1.0 }, { "f", 0.0 } }, rate, 128);
        settle (*h, 0.2, 128);
        const int period = (int) (rate / 100.0);
        const auto out = h->renderMono (impulseTrain ((size_t) rate, period), 128)[0];
        const auto delays = echoDelays (out, 0, period, 100, 0);
        const auto [lo, hi] = std::minmax_element (delays.begin(), delays.end());
        EXPECT_NEAR (*lo, 0.0, 0.05 * 0.005 * rate + 1) << rate;
        EXPECT_NEAR (*hi, 0.005 * rate, 0.05 * 0.005 * rate + 1) << rate;

        const float before = h->displayValue (50);
        h->renderMono (std::vector<float> (128, 0.0f), 128);
        const float after = h->displayValue (50);
        EXPECT_NEAR (std::fmod (after - before + 1.0f, 1.0f), 6.0 * 128.0 / rate, 2e-3) << rate;
    }
}

TEST (WowFlutter, SwitchedOffTheDepthsGlideAwayAndTheInputPasses)
{
    auto h = makeUnit (wowFlutter, { { "d", 1.0 }, { "f", 1.0 } });
    const auto x = sine (1000.0, 48000.0, 48000, 0.5f);
    auto moving = h->renderMono (x)[0];
    double err = 0.0;
    for (size_t i = 24000; i < x.size(); ++i)
        err = std::max (err, (double) std::abs (moving[i] - x[i]));
    EXPECT_GT (err, 0.05);
    h->set ("a", 0);
    const auto out = h->renderMono (x)[0];
    for (size_t i = 24000; i < x.size(); i += 5)
        ASSERT_NEAR (out[i], x[i], 1e-3f) << i;
}

//==================================================================================================
struct PitchCase
{
    double tune;
    double expectedHz;
};

class PitchShifterRatio : public ::testing::TestWithParam<PitchCase> {};

// Whole semitones from "Tune" (-24..+24; "Tune" at 0.755 is +12): a 440 Hz sine at +12 semitones
// comes out at 880 Hz within 1 %.
TEST_P (PitchShifterRatio, ShiftsASineByWholeSemitones)
{
    const auto c = GetParam();
    auto h = makeUnit (pitchShifter, { { "b", c.tune } });
    const auto out = h->renderMono (sine (440.0, 48000.0, 24000 + 65536, 0.5f))[0];
    EXPECT_NEAR (dominantFrequency (out, 24000, 16, 48000.0, 50.0, 4000.0), c.expectedHz, c.expectedHz * 0.01);
}

INSTANTIATE_TEST_SUITE_P (PitchShifter, PitchShifterRatio,
                          ::testing::Values (PitchCase { 0.755, 880.0 }, PitchCase { 0.245, 220.0 }, PitchCase { 0.5, 440.0 },
                                             PitchCase { 0.65, 440.0 * std::pow (2.0, 7.0 / 12.0) },
                                             PitchCase { 0.53, 440.0 * std::pow (2.0, 1.0 / 12.0) }));

// The total shift in semitones is published under key 50: the centre step of "Tune" is twice as
// wide as the others, the ends give -24 and +24, "Fine" adds up to half a semitone either way.
TEST (PitchShifter, PublishesTheTotalShift)
{
    struct Row
    {
        double tune, fine;
        float semitones;
    };
    for (const auto& row : { Row { 0.51, 0.5, 0.0f }, Row { 0.53, 0.5, 1.0f }, Row { 0.47, 0.5, -1.0f }, Row { 1.0, 0.5, 24.0f },
                             Row { 0.0, 0.5, -24.0f }, Row { 0.5, 1.0, 0.499999f }, Row { 0.5, 0.0, -0.49999f } })
    {
        auto h = makeUnit (pitchShifter, { { "b", row.tune }, { "c", row.fine } });
        h->renderMono (std::vector<float> (256, 0.0f));
        EXPECT_NEAR (h->displayValue (50), row.semitones, 1e-5f) << row.tune << " " << row.fine;
    }
}

// Without a shift the input comes through the grains delayed by half a grain (grain 0.5:
// 0.5 x (0.005 + 0.145 x 0.5) s = 38.75 ms); with the mix at 0 the input passes untouched.
TEST (PitchShifter, DefaultsDelayByHalfAGrainAndMixZeroIsTheInput)
{
    const auto shifted = makeUnit (pitchShifter)->renderMono (impulse (4000, 10))[0];
    EXPECT_NEAR (indexOfPeak (shifted.data(), 4000), 10 + 1860, 1);

    auto h = makeUnit (pitchShifter, { { "e", 0.0 }, { "b", 0.9 } });
    const auto x = noise (24000, 0.5f, 5);
    const auto out = h->renderMono (x)[0];
    for (size_t i = 4800; i < x.size(); ++i)
        ASSERT_EQ (out[i], x[i]) << i;
}
