#include <gtest/gtest.h>

#include "DistDynUnitSupport.h"
#include "engine/FxTypes.h"

using namespace qxtest;
using namespace qx::fx;

namespace
{
constexpr double tone = 1000.0;

int unitOf (int type) { return type * 1000 + 100; }

double gainOfDb (double db) { return std::pow (10.0, db / 20.0); }

/** Renders two seconds of a 1 kHz sine and compares the fundamental and third harmonic of the
    second with the Fourier series of the curve the unit should apply to it. */
void expectUnitCurve (UnitHarness& h, const std::function<double (double)>& curve, double amplitude, double toleranceDb,
                      const std::string& what)
{
    const int n = (int) h.sampleRate;
    const auto x = sine (tone, h.sampleRate, 2 * n, (float) amplitude);
    const auto out = h.renderMono (x);
    ASSERT_TRUE (allFinite (out[0].data(), 2 * n));
    for (int k : { 1, 3 })
    {
        const double expected = curveHarmonic (curve, amplitude, k);
        if (expected < 1.0e-3)
            continue;
        EXPECT_NEAR (toDb (harmonicOf (out[0], tone, k, h.sampleRate, n, n)), toDb (expected), toleranceDb)
            << what << ", harmonic " << k;
    }
}

/** Largest level of the components that a tone f0's harmonics fold to below the Nyquist
    frequency (every k f0 above it, reflected), relative to the fundamental, in dB. */
double worstAliasDb (const std::vector<float>& y, double f0, double rate, int start, int n)
{
    const double fundamental = harmonicOf (y, f0, 1, rate, start, n);
    double worst = 0.0;
    for (int k = 2; k <= 60; ++k)
    {
        const double f = k * f0;
        if (f < rate / 2)
            continue;
        double folded = std::fmod (f, rate);
        if (folded > rate / 2)
            folded = rate - folded;
        if (std::fmod (folded, f0) == 0.0 || folded < 20.0)
            continue; // lands on a true harmonic or at DC
        worst = std::max (worst, std::abs (bin (y.data(), start, n, folded, rate)));
    }
    return toDb (worst / fundamental);
}
} // namespace

struct ClipUnitCase
{
    int curve;
    float drive, output;
    double amplitude;
};

class ClipperUnit : public ::testing::TestWithParam<ClipUnitCase> {};

// Drive 12 x c dB into the curve, then 24 x d - 12 dB: the clip curves read from steady sines.
TEST_P (ClipperUnit, ClipsWithTheChosenCurveBetweenItsGains)
{
    const auto c = GetParam();
    UnitHarness h (unitOf (Clip), { { "b", c.curve }, { "c", c.drive }, { "d", c.output } });
    const double in = gainOfDb (12.0 * c.drive), out = gainOfDb (24.0 * c.output - 12.0);
    expectUnitCurve (h, [&] (double x) { return out * clipCurve (c.curve, in * x); }, c.amplitude, 0.06, "curve " + std::to_string (c.curve));
}

INSTANTIATE_TEST_SUITE_P (Distortion, ClipperUnit,
                          ::testing::Values (ClipUnitCase { 0, 1.0f, 0.5f, 0.5 }, ClipUnitCase { 0, 0.0f, 0.25f, 3.0 },
                                             ClipUnitCase { 1, 0.5f, 0.5f, 1.0 }, ClipUnitCase { 2, 1.0f, 0.75f, 0.35 },
                                             ClipUnitCase { 3, 1.0f, 0.5f, 0.45 }, ClipUnitCase { 3, 0.0f, 1.0f, 0.8 }));

// Fold amount 0.995 v^1.3 + 0.025, three parabolic folds; the panel's curve follows status 50.
TEST (FoldUnit, FoldsByItsDriveAndPublishesIt)
{
    for (float drive : { 0.0f, 0.4f, 1.0f })
    {
        UnitHarness h (unitOf (Fold), { { "b", drive }, { "c", 0.5f } });
        const double g = 0.995 * std::pow (std::max (drive, 0.00001f), 1.3) + 0.025;
        auto s = [] (double u) { return u * std::abs (u) - 2.0 * u; };
        expectUnitCurve (h, [&] (double x) { return s (2.0 * s (2.0 * s (-1.9342 * g * x))); }, 0.8, 0.15,
                         "drive " + std::to_string (drive));
        EXPECT_NEAR (h.displayValue (50), std::max (drive, 0.00001f), 1e-6f);
    }
}

struct DriveUnitCase
{
    int mode;
    float drive;
    double amplitude;
};

class OdDistUnit : public ::testing::TestWithParam<DriveUnitCase> {};

// "OD" and "Satu" with the tone stage flat (all bands at 0.5): the drive curves alone.
TEST_P (OdDistUnit, ShapesWithTheDriveCurveOfItsMode)
{
    const auto c = GetParam();
    UnitHarness h (unitOf (OdDist), { { "b", c.mode }, { "c", c.drive }, { "d", 0.5f } });
    const auto curve = driveCurve (c.mode, std::max (c.drive, 0.00001f));
    expectUnitCurve (h, curve, c.amplitude, 0.06, "mode " + std::to_string (c.mode));
}

INSTANTIATE_TEST_SUITE_P (Distortion, OdDistUnit,
                          ::testing::Values (DriveUnitCase { 0, 0.0f, 0.9 }, DriveUnitCase { 0, 0.7f, 0.9 }, DriveUnitCase { 0, 1.0f, 0.6 },
                                             DriveUnitCase { 2, 0.0f, 0.9 }, DriveUnitCase { 2, 0.6f, 0.7 }, DriveUnitCase { 2, 1.0f, 1.5 }));

// A band setting of 1 gives +10 dB at its frequency, 0 gives -10 dB (the drive stays transparent).
TEST (OdDistUnit, ToneBandsLiftAndCutAtTheirFrequencies)
{
    struct Band
    {
        const char* letter;
        double hz;
    };
    for (const auto& band : { Band { "h", 100.0 }, Band { "g", 976.0 } })
        for (float setting : { 0.0f, 1.0f })
        {
            UnitHarness h (unitOf (OdDist), { { "b", 2 }, { "c", 0.0f }, { band.letter, setting } });
            EXPECT_NEAR (unitGainDb (h, band.hz), 20.0 * setting - 10.0, 0.05) << band.letter << " " << setting;
        }
    // The high shelf reaches its full gain well above 1380 Hz.
    UnitHarness h (unitOf (OdDist), { { "b", 2 }, { "c", 0.0f }, { "f", 1.0f } });
    EXPECT_NEAR (unitGainDb (h, 15000.0), 10.0, 0.3);
}

struct AliasCase
{
    int type;
    std::initializer_list<std::pair<const char*, juce::var>> settings;
    std::function<double (double)> curve; // what the unit applies to its input, gains included
    double freq;
    const char* what;
};

// A loud high tone through the oversampled units: what their harmonics fold back to lies far
// below the fundamental, and far below what the same curve at the host rate folds back.
TEST (OversampledUnits, KeepAliasedHarmonicsFarDown)
{
    auto fold = [] (double g)
    {
        return [g] (double x)
        {
            auto s = [] (double u) { return u * std::abs (u) - 2.0 * u; };
            return s (2.0 * s (2.0 * s (-1.9342 * g * x)));
        };
    };
    const AliasCase cases[] = {
        { Clip, { { "b", 0 }, { "c", 1.0f }, { "d", 0.5f } }, [] (double x) { return clampUnit (4.0 * x); }, 7001.0, "hard clip" },
        { Clip, { { "b", 3 }, { "c", 1.0f }, { "d", 0.5f } },
          [] (double x) { return 0.9 * std::sin (std::min (3.236068, std::max (-3.236068, 4.0 * x * 1.570796))); }, 7001.0, "sine clip" },
        { OdDist, { { "b", 2 }, { "c", 1.0f } }, [] (double x) { return std::abs (x) <= 1.0 ? x / (1.0 + x * x) : (x < 0 ? -0.5 : 0.5); },
          7001.0, "Satu" },
        { Fold, { { "b", 0.3f } }, fold (0.995 * std::pow (0.3, 1.3) + 0.025), 3001.0, "fold" },
    };
    for (const auto& c : cases)
    {
        UnitHarness h (unitOf (c.type), c.settings);
        const auto x = sine (c.freq, 48000.0, 96000, 0.5f);
        const auto out = h.renderMono (x);
        auto naive = x;
        for (auto& v : naive)
            v = (float) c.curve (v);
        const double ours = worstAliasDb (out[0], c.freq, 48000.0, 48000, 48000);
        const double atHostRate = worstAliasDb (naive, c.freq, 48000.0, 48000, 48000);
        EXPECT_LT (ours, -40.0) << c.what;
        EXPECT_LT (ours, atHostRate - 20.0) << c.what;
    }
}

struct FlatCase
{
    int type;
    double rate;
};

class HalfMixFlatness : public ::testing::TestWithParam<FlatCase> {};

// At mix 0.5 a transparent oversampled unit adds wet and dry in phase: the response is the flat
// sum of the two square-root gains (wet proportion 0.5^1.5), within 0.1 dB up to 10 kHz.
TEST_P (HalfMixFlatness, StaysFlatBelow10kHz)
{
    const auto c = GetParam();
    const bool isClip = c.type == Clip;
    UnitHarness h (unitOf (c.type), isClip ? std::initializer_list<std::pair<const char*, juce::var>> { { "b", 1 }, { "e", 0.5f } }
                                           : std::initializer_list<std::pair<const char*, juce::var>> { { "b", 2 }, { "e", 0.5f } },
                   c.rate);
    const double wet = std::pow (0.5, 1.5);
    const double expectedDb = toDb (std::sqrt (1.0 - wet) + std::sqrt (wet));
    for (double f : { 200.0, 1000.0, 3000.0, 6000.0, 8000.0, 10000.0 })
        EXPECT_NEAR (unitGainDb (h, f, 0.01f), expectedDb, 0.1) << f << " Hz at " << c.rate;
}

INSTANTIATE_TEST_SUITE_P (Distortion, HalfMixFlatness,
                          ::testing::Values (FlatCase { OdDist, 48000.0 }, FlatCase { OdDist, 44100.0 }, FlatCase { OdDist, 96000.0 },
                                             FlatCase { Clip, 48000.0 }));

// Low-pass settings up to 21 kHz are held below 0.49 x the sample rate: at 22.05 and 32 kHz the
// default low-pass is a first-order low-pass at 0.49 x the rate, stable and finite.
TEST (ToneFilters, HoldTheirCutoffBelowNyquist)
{
    for (double rate : { 22050.0, 32000.0 })
        for (int type : { Clip, Lofi, Fold })
        {
            UnitHarness h (unitOf (type), { { "b", type == Fold ? juce::var (0.0f) : juce::var (type == Clip ? 1 : 2) } }, rate);
            const double f = std::round (0.4 * rate);
            const int n = (int) rate;
            const auto x = sine (f, rate, 2 * n, 0.01f);
            const auto out = h.renderMono (x);
            ASSERT_TRUE (allFinite (out[0].data(), 2 * n)) << type << " at " << rate;
            if (type == Fold)
            {
                EXPECT_LT (peak (out[0].data(), 2 * n), 1.0f) << rate;
                continue;
            }
            // First-order low-pass at 0.49 fs seen through the bilinear transform.
            const double ratio = std::tan (pi * f / rate) / std::tan (pi * 0.49);
            const double expected = toDb (1.0 / std::sqrt (1.0 + ratio * ratio));
            EXPECT_NEAR (toDb (std::abs (gainAt (x.data(), out[0].data(), n, n, f, rate))), expected, 0.3) << type << " at " << rate;
        }
}

// Choices read from a state are held to their ranges: a curve of 9 acts as 3, -4 as 0.
TEST (Choices, OutOfRangeValuesActAsTheNearestChoice)
{
    struct Case
    {
        int type;
        float stored, nearest;
    };
    for (const auto& c : { Case { Clip, 9.0f, 3.0f }, Case { Clip, -4.0f, 0.0f }, Case { OdDist, 5.0f, 2.0f },
                           Case { PlsMd, 99.0f, 2.0f }, Case { Lofi, 3.7f, 2.0f } })
    {
        UnitHarness a (unitOf (c.type), { { "b", c.stored }, { "c", 0.8f } });
        UnitHarness b (unitOf (c.type), { { "b", c.nearest }, { "c", 0.8f } });
        const auto x = sine (440.0, 48000.0, 9600, 0.7f);
        const auto outA = a.renderMono (x);
        const auto outB = b.renderMono (x);
        const double tolerance = c.type == Lofi ? 1e-3 : 0.0; // the crusher's dither is random
        for (size_t i = 0; i < x.size(); i += 7)
            ASSERT_NEAR (outA[0][i], outB[0][i], tolerance) << c.type << " " << c.stored;
    }
}

// With a modulated drive the offset enters twice: base 0.25 and an offset of 0.25 drive the
// curve by 12 x 0.75 = 9 dB, and the offset itself is published for the knob.
TEST (ClipperUnit, ModulatedDriveCountsItsOffsetTwice)
{
    UnitHarness h (unitOf (Clip), { { "b", 1 }, { "c", 0.25f }, { "c1", 5 }, { "c2", 25 } });
    h.setSourceValue (5, 1.0f);
    EXPECT_NEAR (unitGainDb (h, tone, 0.002f), 9.0, 0.05);
    EXPECT_FLOAT_EQ (h.displayValue (0), 0.25f);
    EXPECT_FLOAT_EQ (h.displayValue (1), 0.0f);
}

// "SR": truncate (100 + 44000 (P (v ln 20) - 1) / 19) new samples per 44100; "Bit": 2^floor
// (15.5 v + 1) levels, both published for the panel's staircase.
TEST (LofiUnit, PublishesItsRateAndLevelTables)
{
    const std::pair<float, float> rates[] = { { 0.0f, 100.0f }, { 0.25f, 2681.0f }, { 0.5f, 8140.0f }, { 0.75f, 19684.0f }, { 1.0f, 44054.0f } };
    const std::pair<float, float> levels[] = { { 0.0f, 2.0f }, { 0.5f, 256.0f }, { 1.0f, 65536.0f } };
    for (const auto& [v, hz] : rates)
    {
        UnitHarness h (unitOf (Lofi), { { "c", v } });
        h.renderMono (std::vector<float> (256, 0.0f));
        EXPECT_EQ (h.displayValue (51), hz) << v;
        EXPECT_EQ (h.displayValue (50), 1.0f);
    }
    for (const auto& [v, count] : levels)
    {
        UnitHarness h (unitOf (Lofi), { { "d", v } });
        h.renderMono (std::vector<float> (256, 0.0f));
        EXPECT_EQ (h.displayValue (52), count) << v;
    }
    UnitHarness off (unitOf (Lofi), { { "a", 0 } });
    off.renderMono (std::vector<float> (256, 0.0f));
    EXPECT_EQ (off.displayValue (50), 1.0f);
}

// At 44.1 kHz a rate of 8140 samples a second images a 1 kHz tone to 7140 and 9140 Hz.
TEST (LofiUnit, SamplesAndHoldsAtTheRateOfItsTable)
{
    UnitHarness h (unitOf (Lofi), { { "c", 0.5f } }, 44100.0);
    const auto x = sine (tone, 44100.0, 88200, 0.5f);
    const auto out = h.renderMono (x);
    const double fundamental = harmonicOf (out[0], tone, 1, 44100.0, 44100, 44100);
    for (double image : { 7140.0, 9140.0 })
    {
        const double level = std::abs (bin (out[0].data(), 44100, 44100, image, 44100.0));
        EXPECT_GT (toDb (level / fundamental), -30.0) << image;
        for (double miss : { -40.0, 40.0 })
            EXPECT_LT (std::abs (bin (out[0].data(), 44100, 44100, image + miss, 44100.0)), 0.1 * level) << image;
    }
}

/** The documented carrier curve: 1 + 10000 (7500^v - 1) / 7499 Hz. */
double carrierHzFor (double v) { return 1.0 + 10000.0 * (std::pow (7500.0, v) - 1.0) / 7499.0; }

struct CarrierCase
{
    float control;
    double carrierHz;
};

class RingUnit : public ::testing::TestWithParam<CarrierCase> {};

// Carrier 1 + 10000 (7500^v - 1) / 7499 Hz: a 1 kHz tone comes out at 1000 +- the carrier and
// nothing is left at 1 kHz. Path A lags path B by 90 degrees, so the sum X + Y is the lower
// sideband and the doubled difference the upper: 0.4 x 0.70711 and 0.4 x 1.41421 of the input.
TEST_P (RingUnit, MovesAToneByItsCarrierFrequency)
{
    const auto c = GetParam();
    UnitHarness h (unitOf (Ring), { { "b", c.control } });
    const auto x = sine (tone, 48000.0, 2 * 48000, 0.5f);
    const auto out = h.renderMono (x);
    const int start = 48000, n = 9600; // 5 Hz resolution: the 256-point curve is within 1 Hz
    for (size_t ch = 0; ch < 2; ++ch)
    {
        const double lower = windowedLevel (out[ch], start, n, std::abs (tone - c.carrierHz), 48000.0);
        const double upper = windowedLevel (out[ch], start, n, tone + c.carrierHz, 48000.0);
        EXPECT_NEAR (lower, 0.4 * 0.70711 * 0.5, 0.01) << c.control;
        EXPECT_NEAR (upper, 0.4 * 1.41421 * 0.5, 0.01) << c.control;
        EXPECT_LT (windowedLevel (out[ch], start, n, tone, 48000.0), 0.01) << c.control;
        for (double miss : { -12.0, 12.0 })
            EXPECT_LT (windowedLevel (out[ch], start, n, tone + c.carrierHz + miss, 48000.0), 0.1 * upper) << c.control;
    }
}

INSTANTIATE_TEST_SUITE_P (Distortion, RingUnit,
                          ::testing::Values (CarrierCase { 0.3f, 19.05 }, CarrierCase { 0.5f, 115.15 }, CarrierCase { 0.9f, carrierHzFor (0.9) },
                                             CarrierCase { 1.0f, 10001.0 }));

// The fine offset: 0 in the dead zone (both channels alike), -500 Hz at the bottom.
TEST (RingUnit, OffsetsTheRightCarrier)
{
    UnitHarness same (unitOf (Ring), { { "b", 0.5f }, { "c", 0.502f } });
    const auto x = sine (tone, 48000.0, 48000, 0.5f);
    const auto out = same.renderMono (x);
    for (size_t i = 24000; i < x.size(); i += 3) // once the offset has ramped from 0.5 Hz to 0
        ASSERT_EQ (out[0][i], out[1][i]);

    UnitHarness apart (unitOf (Ring), { { "b", 0.9f }, { "c", 0.0f } });
    const auto y = sine (tone, 48000.0, 2 * 48000, 0.5f);
    const auto outApart = apart.renderMono (y);
    const double fc = carrierHzFor (0.9);
    EXPECT_GT (windowedLevel (outApart[0], 48000, 24000, tone + fc, 48000.0), 0.1);
    EXPECT_LT (windowedLevel (outApart[1], 48000, 24000, tone + fc, 48000.0), 0.005);
    EXPECT_GT (windowedLevel (outApart[1], 48000, 24000, tone + fc - 500.0, 48000.0), 0.1);
}

// Hostile input at both ends of every setting: DC, a full-scale square wave and +40 dB peaks
// leave every one of these units finite; silence afterwards (a minute of it at the low rate)
// ends in silence.
TEST (HostileInput, KeepsEveryUnitFiniteAndLetsItFallSilent)
{
    for (int type : { Lofi, Clip, OdDist, Fold, PlsMd, Ring, Comp, Gate, EnvShpr, Limiter })
        for (float setting : { 0.0f, 1.0f })
            for (double rate : { 22050.0, 192000.0 })
            {
                UnitHarness h (unitOf (type), {}, rate, 128);
                const auto& table = h.unit->getSettings().table();
                for (int r = 0; r < table.size; ++r)
                    if (table.rows[r].letter != 'a')
                        h.set (juce::String::charToString (table.rows[r].letter).toRawUTF8(), setting);
                const int n = (int) rate / 2;
                std::vector<float> dc ((size_t) n, 1.0f), square ((size_t) n), loud = sine (997.0, rate, n, 100.0f);
                for (int i = 0; i < n; ++i)
                    square[(size_t) i] = (i / (int) (rate / 200.0)) % 2 == 0 ? 1.0f : -1.0f;
                for (const auto* x : { &dc, &square, &loud })
                {
                    const auto out = h.renderMono (*x);
                    for (const auto& ch : out)
                        ASSERT_TRUE (allFinite (ch.data(), n)) << type << " setting " << setting << " at " << rate;
                }
                const auto quiet = h.renderMono (std::vector<float> ((size_t) ((rate < 50000.0 ? 60.0 : 5.0) * rate), 0.0f));
                EXPECT_LT (peak (quiet[0].data() + quiet[0].size() - 4096, 4096), 1e-6f) << type << " setting " << setting << " at " << rate;
            }
}
