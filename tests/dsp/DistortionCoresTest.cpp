#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "DistDynCoreSupport.h"
#include "dsp/QxBitCrusher.h"
#include "dsp/QxClip.h"
#include "dsp/QxLatencyRounder.h"
#include "dsp/QxOdDist.h"
#include "dsp/QxOversampling.h"
#include "dsp/QxPulseMod.h"
#include "dsp/QxRingMod.h"
#include "dsp/QxSrr.h"
#include "dsp/QxWavefolder.h"

using namespace qxtest;

namespace
{
constexpr double rate = 48000.0;
constexpr double tone = 1000.0; // 1000 periods in a second: whole-period measurement windows

/** Fundamental and third harmonic of a core's steady output for a sine of the given amplitude,
    next to the Fourier series of the curve the core should apply. */
template <typename Core>
void expectCurve (Core& core, const std::function<double (double)>& curve, double amplitude, double toleranceDb, const std::string& what)
{
    const auto x = sine (tone, rate, 96000, (float) amplitude);
    const auto out = runCore (core, { x, x });
    for (int k : { 1, 3 })
    {
        const double expected = curveHarmonic (curve, amplitude, k);
        if (expected < 1.0e-3)
            continue;
        const double measured = harmonicOf (out[0], tone, k, rate, 48000, 48000);
        EXPECT_NEAR (toDb (measured), toDb (expected), toleranceDb) << what << ", harmonic " << k << ", amplitude " << amplitude;
        EXPECT_NEAR (harmonicOf (out[1], tone, k, rate, 48000, 48000), measured, 1.0e-6) << what << ": channels differ";
    }
}
} // namespace

struct ClipCase
{
    int curve;
    double amplitude;
};

class ClipCurves : public ::testing::TestWithParam<ClipCase> {};

// Each curve, read from a steady sine through the oversampler: hard clip, x / sqrt (x^2 + 1),
// the cubic c - c^3 / 3 of x held to -1..1, and 0.9 sin (pi/2 x), whose peak folds back past 1.
TEST_P (ClipCurves, FollowTheirTransferCurve)
{
    const auto c = GetParam();
    QxClip clip;
    prepareCore (clip, rate);
    clip.setCurve (c.curve);
    expectCurve (clip, [&] (double x) { return clipCurve (c.curve, x); }, c.amplitude, 0.05, "curve " + std::to_string (c.curve));
}

INSTANTIATE_TEST_SUITE_P (QxClip, ClipCurves,
                          ::testing::Values (ClipCase { 0, 0.5 }, ClipCase { 0, 2.0 }, ClipCase { 0, 8.0 }, ClipCase { 1, 0.5 },
                                             ClipCase { 1, 4.0 }, ClipCase { 2, 0.7 }, ClipCase { 2, 3.0 }, ClipCase { 3, 1.0 },
                                             ClipCase { 3, 1.8 }));

TEST (QxClip, CurveNumbersOutsideTheFourLeaveTheSignalUnchanged)
{
    QxClip clip;
    prepareCore (clip, rate);
    clip.setCurve (7);
    const auto x = sine (tone, rate, 9600, 3.0f);
    const auto out = runCore (clip, { x, x });
    EXPECT_NEAR (harmonicOf (out[0], tone, 1, rate, 4800, 4800), 3.0, 3.0e-3);
}

TEST (QxClip, TheHardClipAtAConstantInputIsExactlyTheClippedValue)
{
    std::vector<float> x (8, 1.7f);
    float previous = 0.0f;
    QxClip::shape (0, x.data(), x.size(), previous);
    for (size_t i = 1; i < x.size(); ++i)
        EXPECT_EQ (x[i], 1.0f);
    std::vector<float> inside { 0.2f, 0.6f };
    previous = -0.4f;
    QxClip::shape (0, inside.data(), 2, previous);
    EXPECT_NEAR (inside[0], -0.1f, 1e-6f); // the two-point average inside the clip range
    EXPECT_NEAR (inside[1], 0.4f, 1e-6f);
}

// The oversampler's latency, rounded up by a first-order allpass: the impulse peaks on a whole
// sample and the phase delay stays within 0.12 samples of it up to 15 kHz at 48 kHz.
TEST (QxLatencyRounder, MakesTheOversamplerDelayAWholeNumberOfSamples)
{
    auto os = qx::makeHalfBandOversampler (1);
    os->initProcessing (256);
    QxLatencyRounder rounder;
    rounder.setLatencyToRound (os->getLatencyInSamples());
    rounder.reset();
    EXPECT_EQ (rounder.getLatencySamples(), 4);

    auto x = impulse (4096);
    for (size_t start = 0; start < x.size(); start += 256)
    {
        float* p = x.data() + start;
        juce::dsp::AudioBlock<float> block (&p, 1, 256);
        os->processSamplesUp (block);
        os->processSamplesDown (block);
        rounder.process (block);
    }
    EXPECT_EQ (indexOfPeak (x.data(), 4096), 4);
    for (double f : { 50.0, 1000.0, 5000.0, 10000.0, 15000.0 })
    {
        std::complex<double> h (0.0, 0.0);
        for (int n = 0; n < 4096; ++n)
            h += (double) x[(size_t) n] * std::exp (std::complex<double> (0.0, -2.0 * pi * f * n / rate));
        const double w = 2.0 * pi * f / rate;
        double delay = -std::arg (h) / w;
        while (delay < 2.0)
            delay += 2.0 * pi / w;
        EXPECT_NEAR (std::abs (h), 1.0, 1.0e-3) << f;
        EXPECT_NEAR (delay, 4.0, 0.12) << f;
    }
}

class FoldAmounts : public ::testing::TestWithParam<std::pair<float, double>> {};

// Three parabolic folds of -1.9342 g x: s (2 s (2 s (u))) with s (u) = u |u| - 2u.
TEST_P (FoldAmounts, FoldTheSineAsTheCurveSays)
{
    const auto [amount, amplitude] = GetParam();
    QxWavefolder folder;
    folder.setFoldAmount (amount);
    prepareCore (folder, rate);
    const double g = amount;
    auto s = [] (double u) { return u * std::abs (u) - 2.0 * u; };
    expectCurve (folder, [&] (double x) { return s (2.0 * s (2.0 * s (-1.9342 * g * x))); }, amplitude, 0.1, "fold");
}

INSTANTIATE_TEST_SUITE_P (QxWavefolder, FoldAmounts,
                          ::testing::Values (std::make_pair (0.025f, 0.9), std::make_pair (0.3f, 0.5), std::make_pair (1.02f, 0.3),
                                             std::make_pair (1.02f, 0.95)));

// Past the fold range the curve repeats instead of growing: +40 dB stays within full scale.
TEST (QxWavefolder, KeepsFoldingFarPastFullScale)
{
    QxWavefolder folder;
    folder.setFoldAmount (1.02f);
    prepareCore (folder, rate);
    const auto x = sine (tone, rate, 24000, 100.0f);
    const auto out = runCore (folder, { x, x });
    EXPECT_TRUE (allFinite (out[0].data(), 24000));
    EXPECT_LT (peak (out[0].data(), 24000), 1.5f);
    EXPECT_EQ (QxWavefolder::fold (3.0f), QxWavefolder::fold (-1.0f));
    EXPECT_NEAR (QxWavefolder::fold (2.0f + 1e-3f), 2e-3f, 1e-5f); // the slope carries on at +-2
    EXPECT_EQ (QxWavefolder::fold3 (-0.3f), -QxWavefolder::fold3 (0.3f));
}

// The folder gives fold3 of every oversampled sample times its ramped amount, bit for bit,
// whether a run of samples stays within the fold range (where four fold together) or not, with
// the amount ramping, in blocks of odd lengths.
TEST (QxWavefolder, FoldsEverySampleAsTheCurveSays)
{
    QxWavefolder folder;
    folder.setFoldAmount (0.3f);
    prepareCore (folder, rate, 256);
    QxOversampledPath path; // the same 2x path, folded sample by sample
    path.prepare (2, 256);
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp[2];
    for (auto& r : ramp)
    {
        r.reset ((int) std::floor (0.05f * (float) rate));
        r.setCurrentAndTargetValue (0.3f);
    }
    juce::Random random (13);
    juce::AudioBuffer<float> a (2, 256), b (2, 256);
    for (int k = 0; k < 80; ++k)
    {
        if (k % 20 == 10)
        {
            const float amount = k < 40 ? 1.02f : 0.5f;
            folder.setFoldAmount (amount);
            for (auto& r : ramp)
                r.setTargetValue (amount);
        }
        const int n = 1 + random.nextInt (256);
        const float amplitude = (k / 5) % 3 == 0 ? 3.0f : 0.5f; // past the fold range, then within it
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                a.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
        b.makeCopyOf (a);
        auto blockA = juce::dsp::AudioBlock<float> (a).getSubBlock (0, (size_t) n);
        auto blockB = juce::dsp::AudioBlock<float> (b).getSubBlock (0, (size_t) n);
        folder.process (juce::dsp::ProcessContextReplacing<float> (blockA));
        path.process (juce::dsp::ProcessContextReplacing<float> (blockB), [&] (juce::dsp::AudioBlock<float>& up)
        {
            for (size_t ch = 0; ch < 2; ++ch)
            {
                float* x = up.getChannelPointer (ch);
                const size_t m = up.getNumSamples();
                size_t i = 0;
                for (; i + 4 <= m; i += 4)
                {
                    const float g = -QxWavefolder::inputScale * ramp[ch].getNextValue();
                    for (size_t j = i; j < i + 4; ++j)
                        x[j] = QxWavefolder::fold3 (g * x[j]);
                }
                for (; i < m; ++i)
                    x[i] = QxWavefolder::fold3 (-QxWavefolder::inputScale * ramp[ch].getNextValue() * x[i]);
            }
        });
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << k << " " << ch << " " << i;
    }
}

// Rounded, the fold's curve u |u| - 2u stays within -1..1 for every float in -2..2 (so a
// doubled fold never leaves the fold range): every 37th float of 0..2 and all near 1, where the
// curve turns (the curve is odd).
TEST (QxWavefolder, CurveStaysWithinFullScaleOverTheFoldRange)
{
    const auto check = [] (float u)
    {
        const float s = QxWavefolder::fold (u);
        return s >= -1.0f && s <= 1.0f && -s == QxWavefolder::fold (-u);
    };
    const auto bitsOf = [] (float v) { std::uint32_t b; std::memcpy (&b, &v, 4); return b; };
    const auto floatOf = [] (std::uint32_t b) { float v; std::memcpy (&v, &b, 4); return v; };
    for (std::uint32_t bits = 0; bits <= bitsOf (2.0f); bits += 37)
        ASSERT_TRUE (check (floatOf (bits))) << floatOf (bits);
    for (std::uint32_t bits = bitsOf (1.0f) - 100000; bits <= bitsOf (1.0f) + 100000; ++bits)
        ASSERT_TRUE (check (floatOf (bits))) << floatOf (bits);
    EXPECT_TRUE (check (2.0f));
}

struct DriveCase
{
    int mode;
    float drive;
    double amplitude;
};

class DriveModes : public ::testing::TestWithParam<DriveCase> {};

// "OD": sin (Y x) / sin (min (Y, pi/2)) with Y = (15.9 d^2 + 0.1) x 0.1 pi; "Satu": the soft knee
// t + (z - t) / (1 + ((z - t) / (1 - t))^2) above t = 1 - d, (t + 1) / 2 beyond full scale.
TEST_P (DriveModes, ShapeTheSineAsTheCurveSays)
{
    const auto c = GetParam();
    QxOdDist core;
    core.setMode (c.mode);
    core.setDrive (c.drive);
    prepareCore (core, rate);
    const auto curve = driveCurve (c.mode, c.drive);
    expectCurve (core, curve, c.amplitude, 0.05, "mode " + std::to_string (c.mode));
}

INSTANTIATE_TEST_SUITE_P (QxOdDist, DriveModes,
                          ::testing::Values (DriveCase { 0, 0.0f, 0.8 }, DriveCase { 0, 0.5f, 0.9 }, DriveCase { 0, 1.0f, 0.25 },
                                             DriveCase { 0, 1.0f, 0.9 }, DriveCase { 2, 0.0f, 0.9 }, DriveCase { 2, 0.5f, 0.8 },
                                             DriveCase { 2, 1.0f, 0.6 }, DriveCase { 2, 0.3f, 2.0 }));

// "Dist" clips the band above 720 Hz hard and darkens the sum: a loud input stays below
// 0.7 x 1.4 x 0.5 = 0.49 and its upper harmonics fall away.
TEST (QxOdDist, DistModeIsBoundedAndDark)
{
    QxOdDist core;
    core.setMode (1);
    core.setDrive (1.0f);
    prepareCore (core, rate);
    const auto x = sine (tone, rate, 96000, 10.0f);
    const auto out = runCore (core, { x, x });
    EXPECT_LT (peak (out[0].data() + 48000, 48000), 0.5f);
    const double first = harmonicOf (out[0], tone, 1, rate, 48000, 48000);
    EXPECT_GT (first, 0.1);
    EXPECT_LT (harmonicOf (out[0], tone, 9, rate, 48000, 48000), first * 0.05);
}

// Controls of 0.5: steps of 3.1226 ms, a 45.75 Hz cycle at the doubled rate, so the gain
// pattern repeats every (6 + 1) x 3.1226 / 2 ms; the gain climbs from 0.001 to 4.75 x the level.
TEST (QxPulseMod, RepeatsItsGainStepsOnTheCycle)
{
    QxPulseMod core;
    prepareCore (core, rate);
    core.setPulseWidth (0.5f);
    core.setPulseTrain (0.5f);
    core.setAmpLevel (0.9999999f);
    EXPECT_NEAR (core.periodMs (0.5f), 3.1226f, 1e-3f);
    const auto x = sine (3000.0, rate, 48000, 0.1f);
    const auto out = runCore (core, { x, x });
    // Envelope in windows of 16 samples (one period of the tone).
    std::vector<float> env;
    for (size_t i = 0; i + 16 <= out[0].size(); i += 16)
        env.push_back (peak (out[0].data() + i, 16));
    // The hold step, away from the down-sampler's ringing at the steps: 0.1 x 4.75.
    std::vector<float> held;
    float bottom = 1.0f;
    for (size_t i = 200; i < env.size(); ++i)
    {
        if (env[i] > 0.3f)
            held.push_back (env[i]);
        bottom = std::min (bottom, env[i]);
    }
    ASSERT_FALSE (held.empty());
    std::nth_element (held.begin(), held.begin() + (long) held.size() / 2, held.end());
    EXPECT_NEAR (held[held.size() / 2], 0.475f, 0.01f);
    EXPECT_LT (bottom, 0.001f);
    std::vector<double> rises;
    for (size_t i = 1; i < env.size(); ++i)
        if (env[i - 1] < 0.3f && env[i] >= 0.3f)
            rises.push_back (16.0 * (double) i);
    ASSERT_GE (rises.size(), 10u);
    const double cycleSamples = (rises.back() - rises.front()) / (double) (rises.size() - 1);
    EXPECT_NEAR (cycleSamples, 7.0 * 3.1226 / 2.0 * 48.0, 2.0);
}

TEST (QxPulseMod, RectifiersKeepOrFoldTheNegativeHalf)
{
    for (int mode : { 1, 2 })
    {
        QxPulseMod core;
        prepareCore (core, rate);
        core.setMode (mode);
        core.setPulseWidth (0.9999999f);
        core.setPulseTrain (0.00001f); // nearly all hold: a steady gain
        core.setAmpLevel (0.2f);
        const auto x = sine (200.0, rate, 48000, 0.5f);
        const auto out = runCore (core, { x, x });
        // Half-wave keeps the fundamental at half strength, full-wave moves it to 400 Hz.
        const double f1 = harmonicOf (out[0], 200.0, 1, rate, 24000, 24000);
        const double f2 = harmonicOf (out[0], 200.0, 2, rate, 24000, 24000);
        const double gain = 0.2 * 4.750104;
        if (mode == 1)
            EXPECT_NEAR (f1, 0.25 * gain, 0.01 * gain);
        else
        {
            EXPECT_LT (f1, 0.01 * gain);
            EXPECT_NEAR (f2, 0.5 * 4.0 / (3.0 * pi) * gain, 0.01 * gain);
        }
    }
}

// r new samples per 44100 input samples: 22050 alternates new and held samples, 100 holds each
// value for 441 samples.
TEST (QxSrr, HoldsEachSampleForTheRateItIsGiven)
{
    for (int r : { 22050, 100, 7 })
    {
        QxSrr srr;
        prepareCore (srr, 44100.0, 256, 1);
        srr.setTargetRate (r);
        std::vector<float> ramp (44100 * 2);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (float) i * 1.0e-6f;
        const auto out = runCore (srr, { ramp })[0];
        std::vector<int> runs;
        int run = 1;
        for (size_t i = 44100 / 10 + 1; i < out.size(); ++i)
        {
            if (out[i] == out[i - 1])
                ++run;
            else
            {
                runs.push_back (run);
                run = 1;
            }
        }
        ASSERT_GT (runs.size(), 2u) << r;
        const double expected = 44100.0 / r;
        for (size_t k = 1; k < runs.size(); ++k)
            EXPECT_NEAR (runs[k], expected, 1.0) << r;
    }
}

// The hold grid of each channel does not depend on how the host cuts the signal into blocks.
TEST (QxSrr, HoldsOnTheSameInstantsWhateverTheBlockSize)
{
    Signals outputs[2];
    int k = 0;
    for (int blockSize : { 37, 512 })
    {
        QxSrr srr;
        prepareCore (srr, 48000.0, 512);
        srr.setTargetRate (8140);
        const auto x = sine (1000.0, 48000.0, 48000, 0.5f);
        outputs[k++] = runCore (srr, { x, x }, blockSize);
    }
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < 48000; ++i)
            ASSERT_EQ (outputs[0][ch][i], outputs[1][ch][i]) << ch << " " << i;
}

TEST (QxSrr, PassesTheSignalAtTheReferenceRate)
{
    QxSrr srr;
    prepareCore (srr, 48000.0);
    srr.setTargetRate (44100);
    const auto x = sine (997.0, 48000.0, 9600, 0.7f);
    const auto out = runCore (srr, { x, x });
    for (size_t i = 4800; i < 9600; ++i)
        ASSERT_EQ (out[0][i], x[i]);
}

struct CrushCase
{
    int mode;
    float bits;
    float step;
};

class CrusherSteps : public ::testing::TestWithParam<CrushCase> {};

// Modes 0 and 1 quantise to 2^(1 - N), mode 2 to 2^-N, N = floor (15.5 x + 1).
TEST_P (CrusherSteps, QuantiseToTheStepOfTheirBitDepth)
{
    const auto c = GetParam();
    QxBitCrusher crusher;
    crusher.setMode (c.mode);
    crusher.setBitDepth (c.bits);
    prepareCore (crusher, rate);
    crusher.setQuality (1.0f, 1.0f);
    const auto x = sine (50.0, rate, 9600, 0.9f);
    const auto out = runCore (crusher, { x, x });
    std::set<float> values;
    for (float v : out[0])
    {
        const float steps = v / c.step;
        ASSERT_EQ (steps, std::round (steps)) << v;
        values.insert (v);
    }
    EXPECT_GE (values.size(), c.step >= 0.5f ? 3u : 100u); // the signal still moves through the levels
    EXPECT_NEAR (harmonicOf (out[0], 50.0, 1, rate, 0, 9600), 0.9, c.step);
}

INSTANTIATE_TEST_SUITE_P (QxBitCrusher, CrusherSteps,
                          ::testing::Values (CrushCase { 0, 0.0f, 1.0f }, CrushCase { 1, 0.0f, 1.0f }, CrushCase { 2, 0.0f, 0.5f },
                                             CrushCase { 2, 0.5f, 1.0f / 256.0f }, CrushCase { 0, 0.5f, 1.0f / 128.0f },
                                             CrushCase { 0, 1.0f, 1.0f / 32768.0f }, CrushCase { 2, 1.0f, 1.0f / 65536.0f }));

TEST (QxBitCrusher, QuietInputFallsToSilenceInTheFeedbackModes)
{
    for (int mode : { 0, 1 })
    {
        QxBitCrusher crusher;
        crusher.setMode (mode);
        crusher.setBitDepth (1.0f);
        prepareCore (crusher, rate);
        const auto x = sine (440.0, rate, 4800, 0.004f);
        const auto out = runCore (crusher, { x, x });
        EXPECT_EQ (peak (out[0].data() + 2400, 2400), 0.0f) << mode;
    }
}

// The second-order mode (no dither) follows its recursion sample for sample, e1 += s - q,
// e2 += e1 - q, q = floor (e2 L + 0.5) / L with quiet input as 0, and its end-of-block flush
// and decay, whether the channels run together or alone: at a depth whose level count L is a
// power of two and at one between two table points where it is not.
TEST (QxBitCrusher, SecondOrderModeFollowsItsRecursion)
{
    for (const float bits : { 0.5f, 0.0645f })
        for (const int channels : { 1, 2 })
        {
            QxBitCrusher crusher;
            crusher.setMode (1);
            crusher.setBitDepth (bits);
            prepareCore (crusher, rate, 256, channels);
            const float levels = crusher.levelsAt (bits);
            int exponent = 0;
            EXPECT_EQ (std::frexp (levels, &exponent) == 0.5f, bits == 0.5f) << levels;

            float e1[2] {}, e2[2] {}, q[2] {};
            juce::Random random (11);
            juce::AudioBuffer<float> buffer (channels, 256);
            for (int b = 0; b < 60; ++b)
            {
                const int n = 1 + random.nextInt (256);
                const float amplitude = (b / 10) % 2 == 0 ? 0.8f : 0.012f; // loud, then near the quiet threshold
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
                juce::AudioBuffer<float> input;
                input.makeCopyOf (buffer);
                auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) n);
                crusher.process (juce::dsp::ProcessContextReplacing<float> (block));
                for (int ch = 0; ch < channels; ++ch)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const float x = input.getSample (ch, i);
                        const float s = std::abs (x) < 0.009f ? 0.0f : x;
                        e1[ch] += s - q[ch];
                        e2[ch] += e1[ch] - q[ch];
                        q[ch] = std::floor (e2[ch] * levels + 0.5f) / levels;
                        ASSERT_EQ (buffer.getSample (ch, i), q[ch]) << bits << " " << channels << " " << b << " " << i;
                    }
                    for (float* v : { &e1[ch], &e2[ch], &q[ch] })
                        *v = std::abs (*v) > 1.0e-8f ? *v : 0.0f;
                    if (std::abs (q[ch]) < 0.01f)
                    {
                        e1[ch] *= 0.9f;
                        e2[ch] *= 0.9f;
                    }
                }
            }
        }
}

// Frequency control 0.5: a carrier of 1 + 10000 (sqrt 7500 - 1) / 7499 = 115.15 Hz, so a 1 kHz
// tone comes out at 884.85 and 1115.15 Hz; the right carrier runs 37.7 Hz higher at a fine
// control of 0.75.
TEST (QxRingMod, ShiftsATone)
{
    QxRingMod ring;
    prepareCore (ring, rate);
    ring.setFrequencyControl (0.5f);
    ring.setOffsetHz (ring.offsetHz (0.75f));
    const auto x = sine (tone, rate, 3 * 48000, 0.5f);
    const auto out = runCore (ring, { x, x });
    EXPECT_NEAR (ring.getCarrierHz (0), 115.15f, 0.1f);
    EXPECT_NEAR (ring.getCarrierHz (1), 115.15f + 37.7f, 0.2f);

    const int start = 48000, n = 96000;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        const double fc = ch == 0 ? 115.15 : 152.85;
        const double lower = std::abs (bin (out[ch].data(), start, n, tone - fc, rate));
        const double upper = std::abs (bin (out[ch].data(), start, n, tone + fc, rate));
        const double input = std::abs (bin (out[ch].data(), start, n, tone, rate));
        EXPECT_GT (lower + upper, 0.2) << ch;
        EXPECT_LT (input, 0.01 * (lower + upper)) << ch;
        for (double miss : { -3.0, 3.0 })
            EXPECT_LT (std::abs (bin (out[ch].data(), start, n, tone + fc + miss, rate)), 0.1 * (lower + upper)) << ch;
    }
}

TEST (QxRingMod, SilenceStaysExactlySilent)
{
    QxRingMod ring;
    prepareCore (ring, rate);
    auto x = sine (tone, rate, 4800, 0.5f);
    x.resize (48000, 0.0f);
    const auto out = runCore (ring, { x, x });
    EXPECT_EQ (peak (out[0].data() + 24000, 24000), 0.0f);
}
