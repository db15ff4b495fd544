#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "UnitMeasure.h"
#include "effects/FormantEngine.h"
#include "effects/FrqShftrEngine.h"
#include "effects/LadderEngine.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr int biquadId = qx::fx::Biquad * 1000 + 100;
constexpr int ladderId = qx::fx::Ladder * 1000 + 100;
constexpr int eqId = qx::fx::ThrBndEQ * 1000 + 100;
constexpr int formantId = qx::fx::Formant * 1000 + 100;
constexpr int tiltId = qx::fx::TiltEq * 1000 + 100;
constexpr int shifterId = qx::fx::FrqShftr * 1000 + 100;

/** Knob position of a Biquad frequency: f = 20 x 1000^v. */
double biquadFreqPos (double hz) { return std::log (hz / 20.0) / std::log (1000.0); }
/** Knob position of a Biquad Q: Q = 0.1 + 9.9 (128^v - 1) / 127. */
double biquadQPos (double q) { return std::log (1.0 + (q - 0.1) * 127.0 / 9.9) / std::log (128.0); }

const double butterworthQ = 1.0 / std::sqrt (2.0);
} // namespace

//==============================================================================
// Biquad

struct BiquadCase
{
    const char* name;
    int response;
    float gainPos;      // "e"
    double freqRatio;   // measured at f x ratio
    double expectedDb;  // gain there
    double toleranceDb; // or, with expectedDb below -100, the gain must lie below -60 dB
};

inline std::ostream& operator<< (std::ostream& os, const BiquadCase& c) { return os << c.name; }

class BiquadResponse : public ::testing::TestWithParam<BiquadCase> {};

// At f = 632 Hz (frequency position 0.5) with Q 0.7071 each response has its textbook value: the
// low- and high-pass are 3.01 dB down at f, the band-pass peaks at 0 dB, the notch is deep, the
// bell lifts f by the full gain and the shelves reach it far from f. The gain only acts on the
// shelves and the bell.
TEST_P (BiquadResponse, MatchesTheResponseAtTheExampleSettings)
{
    const auto& c = GetParam();
    const double f = 20.0 * std::pow (1000.0, 0.5);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        UnitHarness h (biquadId, { { "b", c.response }, { "c", 0.5 }, { "d", biquadQPos (butterworthQ) }, { "e", c.gainPos } }, rate, 256);
        const double db = unitGainDbAt (h, f * c.freqRatio);
        if (c.expectedDb < -100.0)
            EXPECT_LT (db, -60.0) << rate;
        else
            EXPECT_NEAR (db, c.expectedDb, c.toleranceDb) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Biquad, BiquadResponse,
    ::testing::Values (BiquadCase { "LowPassAtF", 0, 0.5f, 1.0, -3.0103, 0.03 },
                       BiquadCase { "LowPassGainHasNoEffect", 0, 1.0f, 1.0, -3.0103, 0.03 },
                       BiquadCase { "LowPassPassband", 0, 0.5f, 0.1, 0.0, 0.05 },
                       BiquadCase { "BandPassPeak", 1, 0.0f, 1.0, 0.0, 0.03 },
                       BiquadCase { "HighPassAtF", 2, 0.5f, 1.0, -3.0103, 0.03 },
                       BiquadCase { "HighPassPassband", 2, 0.5f, 10.0, 0.0, 0.1 },
                       BiquadCase { "NotchAtF", 3, 1.0f, 1.0, -1000.0, 0.0 },
                       BiquadCase { "NotchPassband", 3, 0.5f, 0.1, 0.0, 0.15 },
                       BiquadCase { "LowShelfFullBoost", 4, 1.0f, 0.05, 12.0, 0.2 },
                       BiquadCase { "LowShelfFullCut", 4, 0.0f, 0.05, -12.0, 0.2 },
                       BiquadCase { "LowShelfLeavesHighs", 4, 1.0f, 20.0, 0.0, 0.2 },
                       BiquadCase { "LowShelfFlatAtCentre", 4, 0.5f, 0.05, 0.0, 0.01 },
                       BiquadCase { "BellFullBoostAtF", 5, 1.0f, 1.0, 12.0, 0.03 },
                       BiquadCase { "BellFullCutAtF", 5, 0.0f, 1.0, -12.0, 0.03 },
                       BiquadCase { "BellLeavesFarFrequencies", 5, 1.0f, 0.05, 0.0, 0.3 },
                       BiquadCase { "HighShelfFullBoost", 6, 1.0f, 20.0, 12.0, 0.2 },
                       BiquadCase { "HighShelfLeavesLows", 6, 1.0f, 0.05, 0.0, 0.2 }),
    [] (const ::testing::TestParamInfo<BiquadCase>& info) { return std::string (info.param.name); });

// At 22.05 and 32 kHz the top of the frequency range (about 20 kHz) lies above Nyquist; the
// filter is held just below it and keeps working: an open low-pass passes 1 kHz, a high-pass there
// removes it, nothing turns non-finite.
TEST (Biquad, TopFrequencyStaysBelowNyquistAtLowSampleRates)
{
    for (double rate : { 22050.0, 32000.0 })
    {
        for (int response = 0; response < 7; ++response)
        {
            UnitHarness h (biquadId, { { "b", response }, { "c", 1.0 }, { "d", biquadQPos (butterworthQ) }, { "e", 1.0 } }, rate, 128);
            const auto out = h.renderMono (noise ((int) rate / 2, 1.0f, response));
            ASSERT_TRUE (allFinite (out[0].data(), (int) out[0].size())) << response << " at " << rate;
            ASSERT_LT (peak (out[0].data(), (int) out[0].size()), 8.0f) << response << " at " << rate;
        }
        UnitHarness lowPass (biquadId, { { "b", 0 }, { "c", 1.0 }, { "d", biquadQPos (butterworthQ) } }, rate, 128);
        EXPECT_NEAR (unitGainDbAt (lowPass, 1000.0), 0.0, 0.1) << rate;
        UnitHarness highPass (biquadId, { { "b", 2 }, { "c", 1.0 }, { "d", biquadQPos (butterworthQ) } }, rate, 128);
        EXPECT_LT (unitGainDbAt (highPass, 1000.0), -30.0) << rate;
    }
}

// The panel's display gets the unnormalised coefficients of the response for a fixed 44.1 kHz and
// a 20 Hz..22 kHz axis (f = 20 x 1100^v): a Butterworth low-pass is 3.01 dB down at that
// frequency. The coefficients are sent again only when something changed or the panel asks.
TEST (Biquad, PublishesDisplayCoefficientsAndRepublishesOnRequest)
{
    UnitHarness h (biquadId, { { "b", 0 }, { "c", 0.5 }, { "d", biquadQPos (butterworthQ) } }, 48000.0, 256);
    h.renderMono (std::vector<float> (512, 0.0f));
    float c[6] {};
    ASSERT_EQ (h.data.fltDispVals.read (biquadId, c, 6), 6);
    const double fd = 20.0 * std::sqrt (1100.0), fs = 44100.0;
    const auto z1 = std::polar (1.0, -2.0 * pi * fd / fs);
    const double b0 = c[0], b1 = c[1], b2 = c[2], a0 = c[3], a1 = c[4], a2 = c[5];
    const auto response = (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
    EXPECT_NEAR (toDb (std::abs (response)), -3.0103, 0.01);
    EXPECT_EQ (h.displayValue (50), 1.0f);
    EXPECT_EQ (h.displayValue (60), 1.0f);
    EXPECT_FLOAT_EQ (h.displayValue (51), 0.5f); // the frequency knob's base

    h.data.dispVals.set (biquadId * 100 + 50, 0.0f); // the panel took them
    h.renderMono (std::vector<float> (512, 0.0f));
    EXPECT_EQ (h.displayValue (50), 0.0f) << "nothing changed: nothing sent";

    h.data.dispVals.set (biquadId * 100 + 60, 0.0f); // the panel asks
    h.renderMono (std::vector<float> (256, 0.0f));
    EXPECT_EQ (h.displayValue (50), 1.0f);
    EXPECT_EQ (h.displayValue (60), 1.0f);
}

// A frequency modulated by a source moves the filter and publishes the offset under the
// parameter's display key (frequency first, then Q and gain).
TEST (Biquad, ModulatedFrequencyMovesTheFilterAndPublishesItsOffset)
{
    UnitHarness h (biquadId, { { "b", 0 }, { "c", 0.5 }, { "d", biquadQPos (butterworthQ) }, { "c1", 9001 }, { "c2", 50 } }, 48000.0, 256);
    h.setSourceValue (9001, 0.0f);
    const double f = 20.0 * std::pow (1000.0, 0.5);
    EXPECT_NEAR (unitGainDbAt (h, f), -3.01, 0.05);
    h.setSourceValue (9001, -1.0f); // offset -0.5: f / 31.6
    EXPECT_LT (unitGainDbAt (h, f), -50.0);
    EXPECT_FLOAT_EQ (h.displayValue (0), -0.5f);
    EXPECT_FLOAT_EQ (h.displayValue (1), 0.0f);
}

//==============================================================================
// Ladder

namespace
{
/** Ladder cutoff position for a nominal cutoff: 20 x 1100^v Hz. */
double ladderPos (double hz) { return std::log (hz / 20.0) / std::log (1100.0); }
} // namespace

// The three responses fall or rise at 24 dB per octave away from the cutoff, which sounds an
// octave above its nominal value (the pole is computed for the base rate, the ladder runs at
// twice the rate). Small signal, no resonance, no drive.
TEST (Ladder, ResponsesHaveFourPoleSlopes)
{
    const double nominal = 500.0, sounding = 2.0 * nominal;
    auto gainDb = [&] (int response, double f)
    {
        UnitHarness h (ladderId, { { "b", response }, { "c", ladderPos (nominal) }, { "d", 0.0 }, { "e", 0.0 }, { "f", 0.0 } }, 48000.0, 256);
        h.renderMono (std::vector<float> (9600, 0.0f)); // the cutoff glides up from 20 Hz first
        return unitGainDbAt (h, f, 0, 0.5);
    };
    const double lowPassSlope = gainDb (0, 8.0 * sounding) - gainDb (0, 4.0 * sounding);
    EXPECT_NEAR (lowPassSlope, -24.0, 3.0);
    const double highPassSlope = gainDb (2, sounding / 8.0) - gainDb (2, sounding / 4.0);
    EXPECT_NEAR (highPassSlope, -24.0, 3.0);
    EXPECT_NEAR (gainDb (2, 8.0 * sounding), gainDb (0, sounding / 8.0), 1.5) << "both pass their band alike";
    const double bandPeak = gainDb (1, sounding);
    EXPECT_GT (bandPeak - gainDb (1, sounding / 8.0), 20.0);
    EXPECT_GT (bandPeak - gainDb (1, sounding * 8.0), 20.0);
}

// Resonance at its top makes the ladder ring on by itself after a short burst (in the upper
// cutoff range, where its four stages' loop gain reaches 1); without resonance the burst dies
// away.
TEST (Ladder, FullResonanceSelfOscillates)
{
    for (double d : { 1.0, 0.0 })
    {
        UnitHarness h (ladderId, { { "c", 0.85 }, { "d", d }, { "e", 0.0 } }, 48000.0, 256);
        auto x = noise (48000, 0.0f, 1);
        for (int i = 4800; i < 5280; ++i)
            x[(size_t) i] = 0.5f * std::sin (0.3 * i);
        const auto out = h.renderMono (x);
        const double tail = rms (out[0].data() + 43200, 4800);
        if (d > 0.5)
            EXPECT_GT (tail, 0.05) << "still ringing 0.8 s later";
        else
            EXPECT_LT (tail, 1e-6);
    }
}

// At 44.1 kHz and glide 0.3 the cutoff covers about 7 % of its remaining distance per 64
// oversampled samples, so a jump has 1/e of its way left after about 14 of them.
TEST (Ladder, CutoffGlideSettlesWithItsTimeConstant)
{
    UnitHarness h (ladderId, { { "c", 0.2 }, { "f", 0.3 } }, 44100.0, 32);
    h.renderMono (std::vector<float> (44100, 0.0f));
    auto* ladder = dynamic_cast<LadderEngine*> (h.unit.get());
    ASSERT_NE (ladder, nullptr);
    ASSERT_NEAR (ladder->getGlideState(), 0.2f, 1e-4f);
    h.set ("c", 0.8);
    h.renderMono (std::vector<float> (14 * 32, 0.0f)); // 14 sub-blocks of 64 samples at 88.2 kHz
    EXPECT_NEAR ((0.8f - ladder->getGlideState()) / 0.6f, 1.0f / std::exp (1.0f), 0.03f);
}

// The wet path lags by the oversampler's latency, rounded up to whole samples (4), and the dry
// path by as much, so the crossfade when the unit is switched off does not comb: a 10 kHz tone
// never dips on its way to dry.
TEST (Ladder, DryPathFollowsTheLatencySoTheCrossfadeDoesNotComb)
{
    UnitHarness h (ladderId, { { "c", 1.0 }, { "d", 0.0 }, { "e", 0.0 }, { "f", 0.0 } }, 48000.0, 128);
    EXPECT_EQ (h.unit->getNumLatency(), 4);
    const auto x = sine (10000.0, 48000.0, 24000, 0.1f);
    h.renderMono (x);
    h.set ("a", 0);
    const auto out = h.renderMono (x);
    const double input = rms (x.data(), 4800);
    for (int start = 0; start < 4800; start += 96) // the 0.05 s crossfade, in 2 ms windows
        ASSERT_GT (rms (out[0].data() + start, 96), 0.8 * input) << start;
}

TEST (Ladder, ReportsNoLatencyBeforeItIsPrepared)
{
    juce::UndoManager um;
    MasterData data (um);
    juce::ValueTree root ("mastertree");
    auto unit = createFxEngine (ladderId, root, data);
    EXPECT_EQ (unit->getNumLatency(), 0);
}

//==============================================================================
// 3-band EQ

// Every band flat at its centre: the signal passes at 0 dB and the published curve reads 1 at all
// 80 points.
TEST (ThreeBandEq, IsFlatAtItsDefaults)
{
    UnitHarness h (eqId, {}, 48000.0, 256);
    for (double f : { 40.0, 112.0, 1049.0, 4000.0, 15000.0 })
        EXPECT_NEAR (unitGainDbAt (h, f), 0.0, 0.01) << f;
    std::array<double, 256> curve {};
    ASSERT_EQ (h.data.dispCurves.read (eqId, curve.data(), 256), 256);
    for (int i = 0; i < 80; ++i)
        EXPECT_NEAR (curve[(size_t) i], 1.0, 1e-6) << i;
    EXPECT_EQ (curve[80], 0.0);
    EXPECT_EQ (h.displayValue (50), 1.0f);
}

struct EqBandCase
{
    const char* name;
    const char* letter; // the gain knob
    float position;
    double freqHz;      // where its full effect shows (bands at their centre frequencies)
    double expectedDb;
};

inline std::ostream& operator<< (std::ostream& os, const EqBandCase& c) { return os << c.name; }

class ThreeBandEqBand : public ::testing::TestWithParam<EqBandCase> {};

// Each gain spans -10..+10 dB: the bell at its centre (1049 Hz), the shelves on their plateaus.
TEST_P (ThreeBandEqBand, ReachesItsFullGain)
{
    const auto& c = GetParam();
    UnitHarness h (eqId, { { c.letter, c.position } }, 48000.0, 256);
    EXPECT_NEAR (unitGainDbAt (h, c.freqHz, 0, 1.0), c.expectedDb, 0.25);
}

INSTANTIATE_TEST_SUITE_P (ThreeBandEq, ThreeBandEqBand,
                          ::testing::Values (EqBandCase { "LowBoost", "b", 1.0f, 20.0, 10.0 },
                                             EqBandCase { "LowCut", "b", 0.0f, 20.0, -10.0 },
                                             EqBandCase { "MidBoost", "c", 1.0f, 220.0 * std::sqrt (5000.0 / 220.0), 10.0 },
                                             EqBandCase { "MidCut", "c", 0.0f, 220.0 * std::sqrt (5000.0 / 220.0), -10.0 },
                                             EqBandCase { "HighBoost", "d", 1.0f, 20000.0, 10.0 },
                                             EqBandCase { "HighCut", "d", 0.0f, 20000.0, -10.0 }),
                          [] (const ::testing::TestParamInfo<EqBandCase>& info) { return std::string (info.param.name); });

// The published curve follows the bands: a full mid boost at 44.1 kHz peaks at 10 dB at the
// display point nearest its centre, and the low band leaves 20 Hz alone.
TEST (ThreeBandEq, PublishedCurveShowsTheBands)
{
    UnitHarness h (eqId, { { "c", 1.0 } }, 44100.0, 256);
    h.renderMono (std::vector<float> (4410, 0.0f));
    std::array<double, 256> curve {};
    ASSERT_EQ (h.data.dispCurves.read (eqId, curve.data(), 256), 256);
    int best = 0;
    for (int i = 1; i < 80; ++i)
        if (curve[(size_t) i] > curve[(size_t) best])
            best = i;
    EXPECT_NEAR (toDb (curve[(size_t) best]), 10.0, 0.1);
    const double bestHz = 20.0 * std::pow (1100.0, best / 80.0);
    EXPECT_NEAR (std::log2 (bestHz / 1049.0), 0.0, 0.1);
    EXPECT_NEAR (toDb (curve[0]), 0.0, 0.2);
}

// At 22.05 and 32 kHz the high band's range ends below Nyquist: at its top the shelf stays
// finite and leaves the audible band alone, and in its middle it boosts the highs fully.
TEST (ThreeBandEq, HighBandStaysBelowNyquistAtLowRates)
{
    for (double rate : { 22050.0, 32000.0 })
    {
        UnitHarness top (eqId, { { "d", 1.0 }, { "g", 1.0 } }, rate, 128);
        const auto out = top.renderMono (noise ((int) rate, 1.0f, 3));
        ASSERT_TRUE (allFinite (out[0].data(), (int) out[0].size()));
        EXPECT_NEAR (unitGainDbAt (top, 1000.0), 0.0, 0.1) << rate;
        UnitHarness middle (eqId, { { "d", 1.0 }, { "g", 0.3 } }, rate, 128);
        EXPECT_NEAR (unitGainDbAt (middle, 0.45 * rate), 10.0, 0.5) << rate;
    }
}

//==============================================================================
// Formant

struct FormantCase
{
    int voice;
    float vowelPos;
    int vowel;
};

class FormantBands : public ::testing::TestWithParam<FormantCase> {};

// The three band-passes settle on the formants of the chosen vowel and voice: the response peaks
// at F1 and F2 of the table, and F1 is lifted by 0.4 x 1.2 x Q x L1 (Q 11.5).
TEST_P (FormantBands, PeakAtTheFormantsOfTheVowelAndVoice)
{
    static const double table[5][3][2] = { { { 730, 1090 }, { 850, 1220 }, { 1030, 1370 } },
                                           { { 530, 1840 }, { 610, 2330 }, { 690, 2610 } },
                                           { { 390, 1990 }, { 430, 2480 }, { 530, 2730 } },
                                           { { 570, 840 }, { 590, 920 }, { 680, 1060 } },
                                           { { 440, 1020 }, { 470, 1160 }, { 560, 1410 } } };
    static const double level1[5] = { 0.891251, 0.841395, 0.841395, 1.0, 0.891251 };
    const auto& c = GetParam();
    UnitHarness h (formantId, { { "b", c.voice }, { "c", c.vowelPos }, { "d", 0.0 } }, 48000.0, 256);
    h.renderMono (std::vector<float> (24000, 0.0f)); // the centres glide up from 0 Hz
    EXPECT_EQ (h.displayValue (51), (float) c.vowel);

    const int voice = juce::jlimit (0, 2, c.voice);
    for (int k = 0; k < 2; ++k)
    {
        const double formant = table[c.vowel][voice][k];
        const double atFormant = unitGainDbAt (h, formant, 0, 0.25);
        EXPECT_GT (atFormant, unitGainDbAt (h, formant * 0.94, 0, 0.25) + 2.0) << "F" << k + 1;
        EXPECT_GT (atFormant, unitGainDbAt (h, formant * 1.06, 0, 0.25) + 2.0) << "F" << k + 1;
        if (k == 0)
            EXPECT_NEAR (atFormant, toDb (0.4 * 1.2 * FormantEngine::bandQ * level1[c.vowel]), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P (Formant, FormantBands,
                          ::testing::Values (FormantCase { 0, 0.0f, 0 }, FormantCase { 1, 0.0f, 0 }, FormantCase { 2, 0.0f, 0 },
                                             FormantCase { 0, 2.0f / 9.0f, 1 }, FormantCase { 1, 0.5f, 2 },
                                             FormantCase { 2, 0.75f, 3 }, FormantCase { 0, 1.0f, 4 },
                                             FormantCase { 9, 0.0f, 0 },    // a voice past the table reads the last column
                                             FormantCase { -3, 0.95f, 4 }), // one below it the first
                          [] (const ::testing::TestParamInfo<FormantCase>& info)
                          { return "Voice" + std::to_string (info.param.voice + 10) + "Vowel" + std::to_string (info.param.vowel); });

TEST (Formant, VowelPositionSteps)
{
    const std::pair<float, int> rows[] = { { 0.0f, 0 }, { 0.2222f, 0 }, { 2.0f / 9.0f + 1e-6f, 1 }, { 0.4445f, 2 },
                                           { 0.67f, 3 }, { 0.889f, 4 }, { 1.0f, 4 }, { 5.0f, 4 }, { -1.0f, 0 } };
    for (const auto& [position, vowel] : rows)
        EXPECT_EQ (FormantEngine::vowelIndex (position), vowel) << position;
}

// Mix 0 gives the dry signal.
TEST (Formant, MixZeroPassesTheInput)
{
    UnitHarness h (formantId, { { "f", 0.0 } }, 48000.0, 256);
    EXPECT_NEAR (unitGainDbAt (h, 3000.0), 0.0, 0.01);
}

//==============================================================================
// Tilt EQ

// Flat at its defaults (curve 1 everywhere); a full tilt gives -12 dB far below the centre and
// +12 dB far above it, and the reverse at 0.
TEST (TiltEq, TiltsAroundItsCentre)
{
    {
        UnitHarness h (tiltId, {}, 48000.0, 256);
        EXPECT_NEAR (unitGainDbAt (h, 50.0), 0.0, 0.01);
        EXPECT_NEAR (unitGainDbAt (h, 12000.0), 0.0, 0.01);
        std::array<double, 256> curve {};
        ASSERT_EQ (h.data.dispCurves.read (tiltId, curve.data(), 256), 256);
        for (int i = 0; i < 80; ++i)
            EXPECT_NEAR (curve[(size_t) i], 1.0, 1e-6) << i;
    }
    for (float tilt : { 1.0f, 0.0f })
    {
        const double sign = tilt > 0.5f ? 1.0 : -1.0;
        UnitHarness h (tiltId, { { "c", tilt }, { "b", 0.5 } }, 48000.0, 256);
        EXPECT_NEAR (unitGainDbAt (h, 20.0, 0, 1.0), -12.0 * sign, 0.3);
        EXPECT_NEAR (unitGainDbAt (h, 20000.0), 12.0 * sign, 0.6);
        EXPECT_NEAR (unitGainDbAt (h, 50.0 * std::sqrt (240.0)), 0.0, 0.1) << "the shelves' half gains cancel at the centre";
    }
}

// The optional first-order cuts are 3.01 dB down at their cutoffs (high-pass 20 x 50^e,
// low-pass 1000 x 20^f) and gone at e = 0 and f = 1.
TEST (TiltEq, FirstOrderCutsSitAtTheirCutoffs)
{
    UnitHarness both (tiltId, { { "e", 0.5 }, { "f", 0.5 } }, 48000.0, 256);
    EXPECT_NEAR (unitGainDbAt (both, 20.0 * std::sqrt (50.0), 0, 1.0), -3.01, 0.1);
    EXPECT_NEAR (unitGainDbAt (both, 1000.0 * std::sqrt (20.0)), -3.01, 0.1);
    UnitHarness none (tiltId, { { "e", 0.0 }, { "f", 1.0 } }, 48000.0, 256);
    EXPECT_NEAR (unitGainDbAt (none, 20.0, 0, 1.0), 0.0, 0.01);
    EXPECT_NEAR (unitGainDbAt (none, 20000.0), 0.0, 0.01);
}

//==============================================================================
// Freq Shifter

namespace
{
/** [4/4] Pade approximant of e^x, as the unit's coarse curve uses it. */
double padeExp (double x)
{
    return (1680 + 840 * x + 180 * x * x + 20 * x * x * x + x * x * x * x) / (1680 - 840 * x + 180 * x * x - 20 * x * x * x + x * x * x * x);
}

/** Shift in Hz of the coarse and fine knob positions (each clamped to 0.00001..0.999999). */
double expectedShiftHz (double coarse, double fine)
{
    const double u = juce::jlimit (0.00001, 0.999999, coarse), v = juce::jlimit (0.00001, 0.999999, fine);
    const double ln20 = std::log (20.0);
    double c = 0.0;
    if (u > 0.5)
        c = 1.0 + 1000.0 * (padeExp ((2.0 * u - 1.0) * ln20) - 1.0) / 19.0;
    else if (u < 0.5)
        c = -(1.0 + 1000.0 * (padeExp ((1.00003 - 2.0 * u) * ln20) - 1.0) / 19.0);
    return c + (v == 0.5 ? 0.0 : 100.0 * v - 50.0);
}
} // namespace

struct ShiftCase
{
    float coarse, fine;
    double inHz;
};

inline std::ostream& operator<< (std::ostream& os, const ShiftCase& c) { return os << c.coarse << "/" << c.fine << " " << c.inHz << " Hz"; }

class FreqShift : public ::testing::TestWithParam<ShiftCase> {};

// A sine comes out moved by the shift at its own level (within the two Hilbert filters' passband
// ripple of 0.4 dB each); its mirror (the other sideband) stays at least 30 dB below. The panel
// gets the shift in Hz.
TEST_P (FreqShift, MovesEveryFrequencyAndRejectsTheOtherSideband)
{
    const auto& c = GetParam();
    const double shift = expectedShiftHz (c.coarse, c.fine);
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        UnitHarness h (shifterId, { { "b", c.coarse }, { "c", c.fine }, { "d", 0.5 } }, rate, 256);
        const int n = (int) rate;
        const auto out = h.renderMono (sine (c.inHz, rate, n, 0.5f));
        EXPECT_NEAR (levelDbAt (out[0], c.inHz + shift, rate, 0.5), 0.0, 0.8) << rate;
        EXPECT_LT (levelDbAt (out[0], c.inHz - shift, rate, 0.5), -30.0) << rate;
        EXPECT_NEAR (h.displayValue (50), shift, 0.01) << rate;
        EXPECT_EQ (out[0], out[1]) << "both channels share the oscillator";
    }
}

INSTANTIATE_TEST_SUITE_P (FreqShifter, FreqShift,
                          ::testing::Values (ShiftCase { 0.5f, 1.0f, 1000.0 },   // fine at its top: about +50 Hz
                                             ShiftCase { 0.5f, 0.0f, 1000.0 },   // fine at its bottom
                                             ShiftCase { 1.0f, 0.5f, 1000.0 },   // coarse at its top: about +1 kHz
                                             ShiftCase { 0.0f, 0.5f, 3000.0 },   // coarse at its bottom
                                             ShiftCase { 0.75f, 0.3f, 200.0 },
                                             ShiftCase { 1.0f, 1.0f, 300.0 }));

// At the centres the shift is exactly 0 and the signal passes at its level (within the filters'
// ripple); just off the coarse centre the shift jumps to about 1 Hz.
TEST (FreqShifter, CentredKnobsDoNotShift)
{
    UnitHarness h (shifterId, { { "d", 0.5 } }, 48000.0, 256);
    for (double f : { 200.0, 1000.0, 8000.0 })
        EXPECT_NEAR (unitGainDbAt (h, f), 0.0, 0.8) << f;
    EXPECT_EQ (h.displayValue (50), 0.0f);
    EXPECT_NEAR (FrqShftrEngine::coarseShiftHz (0.5001f), 1.0f, 0.1f);
    EXPECT_NEAR (FrqShftrEngine::coarseShiftHz (0.4999f), -1.0f, 0.1f);
}

// Gain at 0 and 1 is -12 and +12 dB against its centre; mix 0 gives the input back once the
// mixer's 0.05 s ramp is over.
TEST (FreqShifter, GainAndMix)
{
    UnitHarness centre (shifterId, { { "d", 0.5 } }, 48000.0, 256);
    const double reference = unitGainDbAt (centre, 1000.0);
    const std::pair<float, double> rows[] = { { 0.0f, -12.0 }, { 1.0f, 12.0 } };
    for (const auto& [gain, db] : rows)
    {
        UnitHarness h (shifterId, { { "d", gain } }, 48000.0, 256);
        EXPECT_NEAR (unitGainDbAt (h, 1000.0) - reference, db, 0.01) << gain;
    }
    UnitHarness dry (shifterId, { { "b", 1.0 }, { "e", 0.0 } }, 48000.0, 256);
    const auto x = sine (1000.0, 48000.0, 9600, 0.5f);
    const auto out = dry.renderMono (x);
    for (int i = 2400; i < 9600; i += 7)
        ASSERT_NEAR (out[0][(size_t) i], x[(size_t) i], 1e-6f) << i;
}

//==============================================================================
// Hostile input for every unit of this family

namespace
{
struct SweepCase
{
    const char* name;
    int unitId;
    const char* letter; // the frequency swept by a modulation source
    std::vector<std::pair<const char*, double>> properties;
    double settleSeconds = 1.0; // until every glide has arrived
};

inline std::ostream& operator<< (std::ostream& os, const SweepCase& c) { return os << c.name; }

const std::vector<SweepCase>& sweepCases()
{
    static const std::vector<SweepCase> cases = {
        { "BiquadLowPass", biquadId, "c", { { "b", 0 }, { "d", 1.0 } } },
        { "BiquadBell", biquadId, "c", { { "b", 5 }, { "d", 1.0 }, { "e", 1.0 } } },
        { "BiquadHighShelf", biquadId, "c", { { "b", 6 }, { "d", 1.0 }, { "e", 1.0 } } },
        { "LadderResonant", ladderId, "c", { { "d", 1.0 }, { "e", 1.0 }, { "f", 0.0 } } },
        { "LadderHighPass", ladderId, "c", { { "b", 2 }, { "d", 1.0 }, { "f", 0.0 } } },
        { "EqLow", eqId, "e", { { "b", 1.0 } } },
        { "EqMid", eqId, "f", { { "c", 1.0 } } },
        { "EqHigh", eqId, "g", { { "d", 1.0 } } },
        { "FormantVowel", formantId, "c", { { "d", 0.0 }, { "e", 1.0 } } },
        { "TiltCentre", tiltId, "b", { { "c", 1.0 }, { "d", 1.0 }, { "e", 0.5 }, { "f", 0.5 } } },
        { "Shifter", shifterId, "b", { { "d", 1.0 } } },
        { "BassMono", qx::fx::BassMono * 1000 + 100, "b", { { "c", 1.0 } } },
        { "Haas", qx::fx::Haas * 1000 + 100, "b", {}, 14.0 },
        { "Utility", qx::fx::Util * 1000 + 100, "d", { { "b", 1.0 } } },
    };
    return cases;
}
} // namespace

class FastSweep : public ::testing::TestWithParam<SweepCase> {};

// A source that jumps from one end of the range to the other every block drives the frequency
// over loud noise: the output stays finite and bounded at every sample rate.
TEST_P (FastSweep, OnLoudNoiseStaysFiniteAndBounded)
{
    const auto& c = GetParam();
    for (double rate : { 22050.0, 48000.0, 192000.0 })
    {
        UnitHarness h (c.unitId, {}, rate, 64);
        for (const auto& [name, value] : c.properties)
            h.set (name, value);
        h.set (c.letter, 0.5);
        h.set ((std::string (c.letter) + "1").c_str(), 9001);
        h.set ((std::string (c.letter) + "2").c_str(), 100);
        const auto x = noise ((int) (rate / 2), 1.0f, 11);
        for (size_t start = 0; start + 64 <= x.size(); start += 64)
        {
            h.setSourceValue (9001, (start / 64) % 2 == 0 ? -1.0f : 1.0f);
            const std::vector<float> chunk (x.begin() + (long) start, x.begin() + (long) start + 64);
            const auto out = h.renderMono (chunk);
            for (const auto& ch : out)
            {
                ASSERT_TRUE (allFinite (ch.data(), 64)) << rate << " at " << start;
                ASSERT_LT (peak (ch.data(), 64), 64.0f) << rate << " at " << start;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (FilterUnits, FastSweep, ::testing::ValuesIn (sweepCases()),
                          [] (const ::testing::TestParamInfo<SweepCase>& info) { return std::string (info.param.name); });

class BlockSizes : public ::testing::TestWithParam<SweepCase> {};

// Once settled, the sound does not depend on how the host cuts the blocks: blocks of 1 to 256
// samples give what whole blocks give. A mono block is processed too.
TEST_P (BlockSizes, SteadySoundDoesNotDependOnTheBlockSize)
{
    const auto& c = GetParam();
    auto make = [&c]
    {
        auto h = std::make_unique<UnitHarness> (c.unitId, std::initializer_list<std::pair<const char*, juce::var>> {}, 48000.0, 256);
        for (const auto& [name, value] : c.properties)
            h->set (name, value);
        h->set (c.letter, 0.3);
        return h;
    };
    auto whole = make(), cut = make();
    const auto settle = noise ((int) (c.settleSeconds * 48000.0), 0.3f, 5);
    whole->renderMono (settle);
    cut->renderMono (settle);

    const auto x = noise (9000, 0.3f, 6);
    const auto expected = whole->renderMono (x);
    Channels got (2);
    const int sizes[] = { 1, 7, 64, 33, 256, 100, 2, 129 };
    size_t start = 0;
    for (int k = 0; start < x.size(); ++k)
    {
        const auto n = std::min ((size_t) sizes[k % 8], x.size() - start);
        const std::vector<float> chunk (x.begin() + (long) start, x.begin() + (long) (start + n));
        const auto out = cut->renderMono (chunk);
        got[0].insert (got[0].end(), out[0].begin(), out[0].end());
        got[1].insert (got[1].end(), out[1].begin(), out[1].end());
        start += n;
    }
    const double level = rms (expected[0].data(), (int) x.size());
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (got[ch][i], expected[ch][i], 1e-4 * level + 1e-7) << ch << " " << i;

    // One channel only: processed without trouble.
    std::vector<float> mono (256);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = x[i];
    float* channels[] = { mono.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, mono.size());
    whole->unit->process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_TRUE (allFinite (mono.data(), 256));
    EXPECT_LT (peak (mono.data(), 256), 16.0f);
}

INSTANTIATE_TEST_SUITE_P (FilterUnits, BlockSizes, ::testing::ValuesIn (sweepCases()),
                          [] (const ::testing::TestParamInfo<SweepCase>& info) { return std::string (info.param.name); });
