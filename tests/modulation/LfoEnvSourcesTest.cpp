/*
 * Tests the 2-D LFO and the envelope follower as modulation sources, first alone in a
 * SourceHarness, then inside a whole processor through ModRig. The LFO tests render X and Y block
 * by block and check the curve's equation, the number of turns and the published values; the
 * follower tests feed constants, sines, steps or noise and check the settled level and the timing.
 * The last two tests put sources in a rack and compare what probes receive with the published
 * values, or with a second processor loaded from the first one's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModRig.h"
#include "SourceHarness.h"
#include "TestSignals.h"
#include "modulation/ModShaperHandler.h"
#include "modulation/QxEnvfEngine.h"
#include "modulation/QxTwodLfoEngine.h"

using namespace qxtest;

namespace
{
// The 2-D LFO is one source with two outputs: Y is published 1000 above X. The tests reach it as
// h.value (1000) and h.flag (1000), and only the X id goes into a rack.
constexpr int twodId = 11100, twodYId = 12100, envfId = 14100;

/** Renders numSamples of a 2-D LFO; returns X and Y, sample by sample. */
std::pair<std::vector<float>, std::vector<float>> renderXy (SourceHarness& h, int numSamples)
{
    std::vector<float> x, y;
    for (int done = 0; done < numSamples; done += h.maxBlock)
    {
        // The last block may be shorter: 22050 samples in blocks of 37 end with one of 35. The
        // outputs are copied out after each block, before the next one is rendered.
        const int n = std::min (h.maxBlock, numSamples - done);
        h.block (n);
        x.insert (x.end(), h.output (0), h.output (0) + n);
        y.insert (y.end(), h.output (1), h.output (1) + n);
    }
    return { x, y };
}

/** Turns of the point round the origin over the samples from `from` (angle unwrapped). */
double turns (const std::vector<float>& x, const std::vector<float>& y, size_t from)
{
    // Positive is counterclockwise. The point must move less than half a turn per sample and stay
    // off the origin, where the angle has no meaning.
    double total = 0.0, last = std::atan2 (y[from], x[from]);
    for (size_t i = from + 1; i < x.size(); ++i)
    {
        const double a = std::atan2 (y[i], x[i]);
        double d = a - last;
        // Brings the step into half a turn either way, so crossing the cut of atan2 does not count
        // as a jump back: from 3.1 to -3.1 the raw step is -6.2, which rounds to -1 turn and
        // becomes +0.083.
        d -= 2.0 * pi * std::round (d / (2.0 * pi));
        total += d;
        last = a;
    }
    return total / (2.0 * pi);
}

/** Feeds one block of `input` (channels x samples) to a source; returns the published value. */
float feed (SourceHarness& h, juce::AudioBuffer<float>& input)
{
    juce::dsp::AudioBlock<float> b (input);
    // The context is a replacing one, so the source gets the caller's buffer as both input and
    // output. updateDispSig comes after process so that the display values read by the tests
    // belong to this block.
    h.source->process (juce::dsp::ProcessContextReplacing<float> (b));
    h.source->updateDispSig();
    return h.value();
}

/** Runs an envelope follower on a signal (every channel the same, or the side chain when
    sideChain is set, the main input then silent) in blocks of the harness's size; returns the
    output samples. */
std::vector<float> follow (SourceHarness& h, const std::vector<float>& x, int channels = 1, bool sideChain = false)
{
    std::vector<float> out;
    juce::AudioBuffer<float> input (channels, h.maxBlock);
    for (size_t done = 0; done < x.size(); done += (size_t) h.maxBlock)
    {
        const int n = (int) std::min ((size_t) h.maxBlock, x.size() - done);
        // Shrinks the buffer for a short last block without reallocating, so the source sees
        // exactly n samples.
        input.setSize (channels, n, false, false, true);
        input.clear();
        if (sideChain)
            std::copy (x.begin() + (long) done, x.begin() + (long) done + n, h.data.workBlks[0].getChannelPointer (0));
        else
            for (int ch = 0; ch < channels; ++ch)
                std::copy (x.begin() + (long) done, x.begin() + (long) done + n, input.getWritePointer (ch));
        feed (h, input);
        out.insert (out.end(), h.output(), h.output() + n);
    }
    return out;
}

// Mean of the values from index `from` on, used to average out the ripple of a settled output.
// `from` must be below the size, or the division is by zero.
double meanOf (const std::vector<float>& v, size_t from)
{
    double s = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        s += v[i];
    return s / (double) (v.size() - from);
}
} // namespace

//==============================================================================
struct FigureCase
{
    // The phase p is in turns and the shape is the plain setting, before the scale of the figure
    // is applied.
    int figure;
    float p, shape;
};

class TwodFigure : public ::testing::TestWithParam<FigureCase>
{
};

TEST_P (TwodFigure, PointFollowsTheFigureFormula)
{
    const auto c = GetParam();
    // The reference is computed in double from the formulas. For example figure 5 at p 0.4 and
    // shape 0.25 has a = 2.513 and b = 0.785, so x = cos (3.299) = -0.988 and y = sin (1.728) =
    // 0.988.
    const double a = 2.0 * pi * c.p;
    double x = 0, y = 0;
    switch (c.figure)
    {
        case 1: { const double b = 3.14 * c.shape; x = std::sin (a + b); y = std::sin (2 * a); break; }
        case 2: { const double b = pi * c.shape; x = std::pow (std::cos (a + b), 3); y = std::pow (std::sin (a - b), 3); break; }
        case 3: { const double b = pi * c.shape; x = 0.666667 * std::cos (a + b) + 0.333333 * std::cos (2.0000031 * a); y = 0.666667 * std::sin (a - b) - 0.333333 * std::sin (2.0000031 * a); break; }
        case 4: { const double b = 2 * pi * c.shape, r = 0.7 * std::cos (a) + 0.3; x = std::cos (a + b) * r; y = std::sin (a - b) * r; break; }
        case 5: { const double b = pi * c.shape; x = std::cos (a + b); y = std::sin (a - b); break; }
        case 6: { const double b = 0.5 * pi * c.shape; x = 0.8 * std::cos (a + b) - 0.2 * std::cos (4 * a); y = 0.8 * std::sin (a - b) - 0.2 * std::sin (4 * a); break; }
        default: break;
    }
    float fx = 0, fy = 0;
    // figurePoint expects the shape already multiplied by the figure's own scale, which is why the
    // raw shape is not passed.
    QxTwodLfoEngine::figurePoint (c.figure, c.p, QxTwodLfoEngine::shapeScale (c.figure) * c.shape, fx, fy);
    EXPECT_NEAR (fx, x, 2.0e-5) << "figure " << c.figure;
    EXPECT_NEAR (fy, y, 2.0e-5) << "figure " << c.figure;
}

INSTANTIATE_TEST_SUITE_P (TwodLfo, TwodFigure,
                          ::testing::Values (FigureCase { 1, 0.1f, 0.0f }, FigureCase { 1, 0.6f, 0.3f }, FigureCase { 2, 0.2f, 0.0f },
                                             FigureCase { 2, 0.7f, 0.5f }, FigureCase { 3, 0.15f, 0.0f }, FigureCase { 3, 0.85f, 0.9f },
                                             FigureCase { 4, 0.3f, 0.1f }, FigureCase { 4, 0.55f, 0.0f }, FigureCase { 5, 0.4f, 0.25f },
                                             FigureCase { 6, 0.05f, 0.0f }, FigureCase { 6, 0.95f, 0.7f }));

struct CircleCase
{
    float size;
    double sampleRate;
    int blockSize;
};

class TwodCircle : public ::testing::TestWithParam<CircleCase>
{
};

TEST_P (TwodCircle, FigureFiveAtShapeZeroIsACircleOfHalfTheSize)
{
    const auto c = GetParam();
    SourceHarness h (twodId, { { "c", 5 }, { "d0", lfoRateValue (3.0) }, { "f0", c.size } }, c.sampleRate, c.blockSize);
    const auto [x, y] = renderXy (h, (int) c.sampleRate);
    // The size is limited to just inside 0 to 1 and then halved: 0.6 gives a radius of 0.3. Size 0
    // still leaves a circle of radius 5e-8, so its angle, and with it the count of turns below,
    // stays defined.
    const float radius = 0.5f * juce::jlimit (1.0e-7f, 0.9999999f, c.size);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (std::hypot (x[i], y[i]), radius, 1.0e-5f) << "sample " << i;
    // One second is rendered at 3 Hz and counted from its middle: half a second, 1.5 turns.
    EXPECT_NEAR (turns (x, y, x.size() / 2), 1.5, 0.01) << "counterclockwise, three turns a second";
    EXPECT_EQ (h.flag(), 1);
    EXPECT_EQ (h.flag (1000), 1);
}

INSTANTIATE_TEST_SUITE_P (TwodLfo, TwodCircle,
                          ::testing::Values (CircleCase { 1.0f, 48000.0, 128 }, CircleCase { 0.6f, 22050.0, 37 }, CircleCase { 0.2f, 192000.0, 512 },
                                             CircleCase { 0.0f, 44100.0, 1 }));

TEST (TwodLfo, FigureFiveAtShapeOneQuarterIsTheLineYEqualsMinusX)
{
    // The shape turns the two angles apart by a quarter of pi each way, and sin (a - pi/4) equals
    // -cos (a + pi/4), so Y = -X at any phase. The point then swings along a diagonal with X
    // reaching half the size.
    SourceHarness h (twodId, { { "c", 5 }, { "e0", 0.25f }, { "d0", lfoRateValue (2.0) } });
    const auto [x, y] = renderXy (h, 48000);
    float extent = 0.0f;
    for (size_t i = 600; i < x.size(); ++i) // after the shape's 512-sample glide
    {
        ASSERT_NEAR (x[i] + y[i], 0.0f, 1.0e-5f) << i;
        extent = std::max (extent, std::abs (x[i]));
    }
    EXPECT_NEAR (extent, 0.5f, 1.0e-3f);
    EXPECT_GT (std::abs (x[100] + y[100]), 1.0e-3f) << "the shape glides in from 0";
}

TEST (TwodLfo, FigureOneAtShapeZeroIsAFigureEight)
{
    // X = sin a, Y = sin 2a, so (Y/h)^2 = 4 (X/h)^2 (1 - (X/h)^2) with h = 0.5 x size.
    for (int figure : { 1, 0 }) // 0 plays figure 1
    {
        SourceHarness h (twodId, { { "c", figure }, { "d0", lfoRateValue (1.0) } });
        const auto [x, y] = renderXy (h, 48000);
        // No size is set, so this relies on the default being the top size, limited to 0.9999999.
        const float half = 0.5f * 0.9999999f;
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float u = x[i] / half, v = y[i] / half;
            ASSERT_NEAR (v * v, 4.0f * u * u * (1.0f - u * u), 1.0e-4f) << "figure " << figure << " sample " << i;
        }
    }
}

TEST (TwodLfo, FigureTwoIsAnAstroid)
{
    SourceHarness h (twodId, { { "c", 2 }, { "d0", lfoRateValue (1.0) } });
    const auto [x, y] = renderXy (h, 48000);
    const float half = 0.5f * 0.9999999f;
    // With X = cos^3 a and Y = sin^3 a, the cube roots of the squares are cos^2 a and sin^2 a,
    // which add up to 1. At 60 degrees the squares 0.0156 and 0.4219 give 0.25 + 0.75. Squaring
    // first also removes the signs.
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (std::cbrt (std::pow (x[i] / half, 2.0f)) + std::cbrt (std::pow (y[i] / half, 2.0f)), 1.0f, 1.0e-3f) << i;
}

TEST (TwodLfo, TopSizeReachesJustBelowHalf)
{
    SourceHarness h (twodId, { { "c", 5 }, { "f0", 1.0f }, { "d0", lfoRateValue (1.0) } });
    // 1.1 s at 1 Hz is a little more than one turn, so the extremes of both axes are passed.
    const auto [x, y] = renderXy (h, 48000 + 4800);
    EXPECT_NEAR (*std::max_element (x.begin(), x.end()), 0.49999995f, 1.0e-6f);
    EXPECT_NEAR (*std::min_element (y.begin(), y.end()), -0.49999995f, 1.0e-6f);
    // The display shows the point before the halving.
    EXPECT_NEAR (h.display (50), 2.0f * x.back(), 1.0e-6f);
    EXPECT_NEAR (h.display (51), 2.0f * y.back(), 1.0e-6f);
}

TEST (TwodLfo, FreeRateRunsFrom0_01To20Hz)
{
    for (auto [x, hz] : { std::pair { 1.0f, 20.0 }, { 0.0f, 0.01 }, { lfoRateValue (5.0), 5.0 } })
    {
        SourceHarness h (twodId, { { "c", 5 }, { "d0", x } }, 48000.0, 256);
        const auto [px, py] = renderXy (h, 10 * 48000);
        // The first 0.1 s is skipped, leaving 9.9 s. At 20 Hz that is 198 turns; at 0.01 Hz it is
        // only 0.099 of a turn, which works because the angle is measured and not whole turns.
        EXPECT_NEAR (turns (px, py, 4800) / (9.9), hz, hz * 0.005) << x;
    }
}

TEST (TwodLfo, SyncedTurnIsANoteValueOfTheHostTempo)
{
    SourceHarness h (twodId, { { "b", 1 }, { "c", 5 }, { "d0", noteValue (16) } }); // 1/4 bar at 120 bpm: 2 Hz
    const auto [x, y] = renderXy (h, 4 * 48000);
    // A quarter of a bar at 120 bpm lasts 0.5 s, so the 3.9 s counted hold about 7.8 turns.
    EXPECT_NEAR (turns (x, y, 4800) / (4.0 - 0.1), 2.0, 0.01);
}

TEST (TwodLfo, PowerOffGivesZeroOnBothOutputsWithBothFlags)
{
    // Power off publishes a real zero: the flags stay at 1 and the sample buffer is zeroed as well
    // as the block value.
    SourceHarness h (twodId, { { "a", 0 } });
    h.run (512);
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_EQ (h.value (1000), 0.0f);
    EXPECT_EQ (h.flag(), 1);
    EXPECT_EQ (h.flag (1000), 1);
    EXPECT_EQ (h.output (1)[10], 0.0f);
}

TEST (TwodLfo, ModulatedSizePublishesItsOffset)
{
    // The size follows the macro at 20100 (depth -40): offset -0.4 x 0.5.
    SourceHarness h (twodId, { { "c", 5 }, { "f0", 0.8f }, { "f1", 20100 }, { "f2", -40 } });
    h.data.modVals.set (20100, 0.5f);
    const auto [x, y] = renderXy (h, 4800);
    EXPECT_NEAR (h.display (2), -0.2f, 1.0e-6f);
    // The effective size is 0.8 - 0.2 = 0.6, so the circle has radius 0.3. The last sample is
    // used, which leaves the size time to settle.
    EXPECT_NEAR (std::hypot (x.back(), y.back()), 0.5f * 0.6f, 1.0e-5f);
}

TEST (TwodLfo, HostileSettingsStayFinite)
{
    const float huge = 1.0e38f;
    // Settings far outside their ranges, an unknown figure, and a shape modulated by the LFO's own
    // output at an enormous depth. Blocks of one sample make that feedback run at its fastest. The
    // outputs must stay finite and within half the top size.
    SourceHarness h (twodId, { { "c", 99 }, { "d0", huge }, { "e0", -huge }, { "f0", huge }, { "e1", twodId }, { "e2", 1e9f } }, 22050.0, 1);
    for (int i = 0; i < 5000; ++i)
    {
        h.block (1);
        ASSERT_TRUE (std::isfinite (h.value()) && std::isfinite (h.value (1000)));
        ASSERT_LE (std::abs (h.value()), 0.5f);
        ASSERT_LE (std::abs (h.value (1000)), 0.5f);
    }
}

//==============================================================================
struct LevelCase
{
    int channels;
    float level;
    float expected;
};

class EnvfConstant : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (EnvfConstant, SettlesAtTheLevelOfAConstant)
{
    // Filter off, gain 0 dB, normal mode: a constant settles at its level; two channels are
    // summed and scaled by 0.707.
    const auto c = GetParam();
    // Two channels of 0.5 sum to 1 and scale to 0.707. A negative constant settles at its
    // magnitude, since the detector measures an RMS. One second is rendered to let the level
    // settle.
    SourceHarness h (envfId, {}, 48000.0, 128);
    const auto out = follow (h, std::vector<float> (48000, c.level), c.channels);
    EXPECT_NEAR (out.back(), c.expected, 1.0e-4f);
    EXPECT_NEAR (h.value(), c.expected, 1.0e-4f);
    EXPECT_NEAR (h.display (50), c.expected, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (EnvelopeFollower, EnvfConstant,
                          ::testing::Values (LevelCase { 1, 0.5f, 0.5f }, LevelCase { 2, 0.5f, 0.707f }, LevelCase { 1, -0.25f, 0.25f },
                                             LevelCase { 2, -0.5f, 0.707f }, LevelCase { 1, 0.0f, 0.0f }));

TEST (EnvelopeFollower, TopGainAdds24DbBeyondTheDisplayRange)
{
    SourceHarness h (envfId, { { "c0", 1.0f } });
    follow (h, std::vector<float> (48000, 0.5f));
    // 24 dB is a factor of 10^(24/20) = 15.8489, so the published value reaches about 7.92. Only
    // the display is limited to just below 1; the modulation value is not.
    EXPECT_NEAR (h.value(), 0.5f * 15.8489f, 1.0e-3f);
    EXPECT_FLOAT_EQ (h.display (50), 0.9999999f);
}

TEST (EnvelopeFollower, SideChainSwitchFollowsTheSideChainBlock)
{
    SourceHarness h (envfId, { { "b", 1 } });
    // The main input holds 0.5, the side chain 0.25.
    std::vector<float> out;
    juce::AudioBuffer<float> input (1, 128);
    auto* side = h.data.workBlks[0].getChannelPointer (0);
    for (int b = 0; b < 400; ++b)
    {
        juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.5f, 128);
        juce::FloatVectorOperations::fill (side, 0.25f, 128);
        // The 400 blocks make 51200 samples, enough for the detector and the follower to settle
        // within the tolerance.
        feed (h, input);
    }
    EXPECT_NEAR (h.value(), 0.25f, 1.0e-4f);
    h.set ("b", 0);
    for (int b = 0; b < 400; ++b)
        feed (h, input);
    EXPECT_NEAR (h.value(), 0.5f, 1.0e-4f);

    // Silence and full-scale noise on the side chain: defined values.
    h.set ("b", 1);
    juce::Random random (3);
    for (int b = 0; b < 400; ++b)
    {
        for (int i = 0; i < 128; ++i)
            side[i] = b < 200 ? 0.0f : 2.0f * random.nextFloat() - 1.0f;
        // Blocks 0 to 199 have a silent side chain and the rest noise. The main input still holds
        // 0.5, so the near-zero value at block 199 also shows that it does not leak into the
        // detector.
        ASSERT_TRUE (std::isfinite (feed (h, input)));
        if (b == 199)
            EXPECT_LT (h.value(), 1.0e-3f);
    }
    // Uniform values between -1 and 1 have a mean square of 1/3, hence an RMS of about 0.577.
    EXPECT_NEAR (h.value(), 1.0f / std::sqrt (3.0f), 0.05f) << "the RMS of uniform noise";
}

TEST (EnvelopeFollower, CutoffRunsFrom20HzTo22kHzAndStaysBelowHalfTheSampleRate)
{
    EXPECT_NEAR (QxEnvfEngine::cutoffHzFor (0.0f), 20.0f, 1.0e-3f);
    // The scale is exponential: halfway lies the geometric mean of the ends, 20 x sqrt (1100) =
    // 663.3 Hz.
    EXPECT_NEAR (QxEnvfEngine::cutoffHzFor (0.5f), 663.3f, 0.05f);
    EXPECT_NEAR (QxEnvfEngine::cutoffHzFor (1.0f), 22000.0f, 2.0f);
    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SourceHarness h (envfId, { { "d0", 1.0f }, { "i", 3 }, { "c0", 1.0f } }, rate, 64);
        juce::Random random (5);
        std::vector<float> noise ((size_t) rate / 4);
        for (auto& v : noise)
            v = 2.0f * random.nextFloat() - 1.0f;
        for (float v : follow (h, noise, 2))
            ASSERT_TRUE (std::isfinite (v)) << rate;
        auto& engine = dynamic_cast<QxEnvfEngine&> (*h.source);
        // The limit of 0.49 times the rate is the lower one up to 44.1 kHz, where it gives 21609
        // Hz; from 48 kHz on, where it would be 23520 Hz, the 22 kHz top applies. The filter is
        // read after the noise has run, so it holds the cutoff actually used.
        EXPECT_LT (engine.getFilter().getCutoffHz(), 0.49 * rate + 0.01) << rate;
        EXPECT_LE (engine.getFilter().getCutoffHz(), 22000.0f) << rate;
        EXPECT_TRUE (std::isfinite (engine.getFilter().getG()) && engine.getFilter().getG() < 100.0f) << rate;
    }
}

struct FilterCase
{
    int type;
    double hz;
    double gain; // of the settled level against the sine's RMS
    double tolerance;
};

class EnvfFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P (EnvfFilter, FiltersTheDetectorSignal)
{
    // Cutoff 663.3 Hz ("d" 0.5); a sine of amplitude 0.1; the settled output against its RMS.
    const auto c = GetParam();
    SourceHarness h (envfId, { { "i", c.type }, { "d0", 0.5f }, { "f0", 0.0f } }, 48000.0, 128);
    // Two seconds of sine, of which the first is left to settle and the second averaged. Dividing
    // by the RMS, 0.1 / sqrt (2), turns the level into the filter's gain.
    const auto out = follow (h, sine (c.hz, 48000.0, 2 * 48000, 0.1f));
    const double level = meanOf (out, out.size() / 2) / (0.1 / std::sqrt (2.0));
    EXPECT_NEAR (level, c.gain, c.tolerance) << "type " << c.type << " at " << c.hz << " Hz";
}

// Type 0 passes both frequencies, 1 is a low pass, 2 a band pass and 3 a high pass. The small
// gains follow a second-order slope: (663.3 / 10000)^2 = 0.0044 for the low pass and (100 /
// 663.3)^2 = 0.0227 for the high pass.
INSTANTIATE_TEST_SUITE_P (EnvelopeFollower, EnvfFilter,
                          ::testing::Values (FilterCase { 0, 100.0, 1.0, 0.05 }, FilterCase { 0, 10000.0, 1.0, 0.05 },
                                             FilterCase { 1, 100.0, 1.0, 0.05 }, FilterCase { 1, 10000.0, 0.0044, 0.004 },
                                             FilterCase { 3, 100.0, 0.0227, 0.01 }, FilterCase { 3, 10000.0, 1.0, 0.05 },
                                             // Band pass: 1 / k = 0.707 at the cutoff, times 2.2.
                                             FilterCase { 2, 663.3, 0.7071 * 2.2, 0.08 }, FilterCase { 2, 20.0, 0.0, 0.1 }));

TEST (EnvelopeFollower, RiseAndFallTimesShapeTheFollower)
{
    // Rise at its top, 0.5 s: after 0.5 s the follower has covered about 63 % of a step (the
    // detector's own 1000 samples are small beside it). Rise at 0, 0.1 ms: the follower keeps up
    // with the detector, whose RMS of a constant c is c sqrt (1 - e^(-n / 1000)).
    SourceHarness h (envfId, { { "e0", 1.0f }, { "f0", 0.0f } }, 48000.0, 64);
    const auto rise = follow (h, std::vector<float> (4 * 48000, 0.5f));
    // One time constant covers 1 - e^-1 = 0.632 of the step, about 0.316 here. At sample 2400, a
    // tenth of that time, only about 0.048 is reached, and after 4 s, eight time constants,
    // practically the whole 0.5.
    EXPECT_NEAR (rise[24000 - 1], 0.5f * 0.633f, 0.02f);
    EXPECT_NEAR (rise.back(), 0.5f, 0.01f);
    EXPECT_LT (rise[2400], 0.1f) << "a slow rise";

    SourceHarness fast (envfId, { { "e0", 0.0f }, { "f0", 0.0f } }, 48000.0, 64);
    const auto quick = follow (fast, std::vector<float> (4800, 0.5f));
    // After 4800 samples the detector alone stands at 0.5 x sqrt (1 - e^-4.8) = 0.498, so the
    // comparison leaves no room for a slow rise added by the follower.
    EXPECT_NEAR (quick.back(), 0.5f * std::sqrt (1.0f - std::exp (-4.8f)), 0.005f) << "the rise follows the detector";
}

TEST (EnvelopeFollower, DynamicModeBelowTheThresholdStaysAtZero)
{
    // The default threshold lies above this level. Nothing triggers, so the output must be exactly
    // 0 and not the level that normal mode would give.
    SourceHarness h (envfId, { { "g", 1 } });
    for (float v : follow (h, std::vector<float> (48000, 0.5f)))
        ASSERT_EQ (v, 0.0f);
}

TEST (EnvelopeFollower, DynamicModeHoldsForTheHoldTimeThenReleases)
{
    // Threshold 0.1, rise 0 (attack 0.1 ms, release 10 ms = 480 samples); 0.2 s of 0.5, then
    // silence. The hold from "f" 0.3 lasts (20^0.3 - 1) / 19 = 0.0767 s (3679 samples) more than
    // with "f" 0, and each release falls from 1 to 0 in 480 samples.
    std::vector<float> x (48000, 0.0f);
    std::fill (x.begin(), x.begin() + 9600, 0.5f);
    int lastOne[2] = {}, fall[2] = {};
    // Two runs differ only in "f". The detector needs time to fall below the threshold after the
    // input stops, and that tail is in both runs, so subtracting their last samples at 1 leaves
    // the hold time alone.
    for (int k = 0; k < 2; ++k)
    {
        SourceHarness h (envfId, { { "g", 1 }, { "h0", 0.1f }, { "e0", 0.0f }, { "f0", k == 0 ? 0.0f : 0.3f } });
        const auto out = follow (h, x);
        int last = -1;
        // Finds the last sample at full value, allowing for float rounding. It must lie beyond
        // 9600, where the input stops, or the value fell while the signal was still there.
        for (int i = 0; i < (int) out.size(); ++i)
            if (out[(size_t) i] >= 0.99999f)
                last = i;
        ASSERT_GT (last, 9600);
        int zero = last;
        // From the last full sample to the first zero is the release; the bound ends the search if
        // zero is never reached.
        while (zero < (int) out.size() && out[(size_t) zero] > 0.0f)
            ++zero;
        lastOne[k] = last;
        fall[k] = zero - last;
        if (k == 0)
        {
            // Without hold, the value falls as soon as it reaches 1, also inside a triggering block.
            const int mid = 4000 / 128 * 128;
            EXPECT_FLOAT_EQ (*std::max_element (out.begin() + mid, out.begin() + mid + 128), 1.0f);
            EXPECT_LT (out[(size_t) mid + 127], 0.8f);
        }
    }
    EXPECT_NEAR (lastOne[1] - lastOne[0], 3679, 8);
    EXPECT_NEAR (fall[0], 480, 2);
    EXPECT_NEAR (fall[1], 480, 2);
}

TEST (EnvelopeFollower, PowerOffPublishesZeroAndKeepsItsDisplays)
{
    SourceHarness h (envfId, { { "c0", 0.5f }, { "c1", 20100 }, { "c2", 50 } });
    h.data.modVals.set (20100, 0.2f);
    follow (h, std::vector<float> (9600, 0.5f));
    // Depth 50 of a source value of 0.2 gives the offset 0.1. Once the source value is 0.8, an
    // offset written while off would show as 0.4.
    EXPECT_NEAR (h.display (0), 0.1f, 1.0e-6f);
    const float shown = h.display (50);
    ASSERT_GT (shown, 0.1f);
    h.set ("a", 0);
    h.data.modVals.set (20100, 0.8f);
    // The input goes on while power is off, so the zero comes from the switch and not from
    // silence.
    const auto out = follow (h, std::vector<float> (4800, 0.5f));
    EXPECT_EQ (out.back(), 0.0f);
    EXPECT_EQ (h.value(), 0.0f);
    EXPECT_NEAR (h.display (0), 0.1f, 1.0e-6f) << "no offsets written while off";
    EXPECT_EQ (h.display (50), shown);
}

TEST (EnvelopeFollower, HostileInputAndSettingsStayFinite)
{
    const float huge = 1.0e38f;
    for (int mode : { 0, 1 })
        for (int type : { -7, 0, 1, 2, 3, 99 })
        {
            // The loops include filter types outside 0 to 3, and the settings lie far beyond their
            // ranges on both sides.
            SourceHarness h (envfId, { { "g", mode }, { "i", type }, { "c0", huge }, { "d0", huge }, { "e0", -huge }, { "f0", huge }, { "h0", -huge } },
                             22050.0, 16);
            std::vector<float> x (4000);
            // The two channels carry the same values, so summing -3e38 twice exceeds the range of
            // a float and gives minus infinity; squaring 1e30 overflows too. The output and the
            // display values have to come out finite all the same.
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = i % 3 == 0 ? 1.0e30f : (i % 3 == 1 ? -3.0e38f : 0.0f);
            for (float v : follow (h, x, 2))
                ASSERT_TRUE (std::isfinite (v)) << mode << " " << type;
            for (int sub = 0; sub < 60; ++sub)
                ASSERT_TRUE (std::isfinite (h.display (sub)));
        }
}

//==============================================================================
TEST (LfoEnvSources, EachModulatesUnitParametersThroughTheProcessor)
{
    // The 2-D LFO's X and Y and the envelope follower (on the side-chain bus) each drive a probe.
    ModRig rig;
    rig.addSource (twodId, { { "c", 5 }, { "d0", lfoRateValue (2.0) } });
    rig.addSource (envfId, { { "b", 1 } });
    // The probes take their depth in percent: 100, -50 and 50 become the factors 1, -0.5 and 0.5
    // checked in the loop. Y has its own probe although it has no rack entry of its own.
    auto xProbe = rig.makeProbe (twodId, 100.0f, 48100);
    auto yProbe = rig.makeProbe (twodYId, -50.0f, 48101);
    auto envProbe = rig.makeProbe (envfId, 50.0f, 48102);
    rig.setRack ({ twodId, envfId });
    ASSERT_EQ (rig.host().activeSourceIds(), (std::vector<int> { twodId, envfId }));

    const std::vector<float> silence (128, 0.0f);
    const Channels side { std::vector<float> (128, 0.4f) };
    // Both start beyond the opposite end of the LFO's range, so the first block replaces them. One
    // second at 2 Hz passes two full turns, enough to meet both extremes near -0.5 and 0.5.
    float xLo = 1, xHi = -1;
    for (int b = 0; b < 48000 / 128; ++b)
    {
        rig.blockOf ({ silence, silence }, &side);
        ASSERT_NEAR (xProbe->offset(), rig.value (twodId), 1.0e-6f);
        ASSERT_NEAR (yProbe->offset(), -0.5f * rig.value (twodYId), 1.0e-6f);
        ASSERT_NEAR (envProbe->offset(), 0.5f * rig.value (envfId), 1.0e-6f);
        xLo = std::min (xLo, xProbe->offset());
        xHi = std::max (xHi, xProbe->offset());
    }
    EXPECT_NEAR (xLo, -0.5f, 0.01f);
    EXPECT_NEAR (xHi, 0.5f, 0.01f);
    EXPECT_NEAR (rig.value (envfId), 0.4f, 1.0e-3f) << "the side chain's level, the main input silent";
}

TEST (RemainingSources, AStateHoldingAllOfThemReloadsToTheSameModulatedSound)
{
    // Every new source kind in one rack, each assigned to a probe; a second processor loaded
    // from the first one's state gives the same modulation, block by block, on the same input.
    // (The gate's probability stays 1 and the step jitter 0: those draws are random.)
    ModRig first;
    first.addSource (11100, { { "c", 3 }, { "d0", lfoRateValue (1.5) }, { "e0", 0.2f } });
    first.addSource (14100, { { "i", 1 }, { "d0", 0.3f }, { "e0", 0.3f } });
    first.addSource (17100, { { "d0", noteValue (19) }, { "k", 1 }, { "l", 6 }, { "h11", 0.9f }, { "h13", 0.4f }, { "i13", 5 }, { "j13", 1 } });
    first.addSource (18100, { { "e0", noteValue (19) }, { "d", 7 }, { "g10", 1 }, { "g15", 1 }, { "g11", 1 } });
    first.addSource (19100, { { "d0", 0.4f }, { "f0", 0.2f } });
    // The child has to exist before the loop below, which looks it up by name to set its
    // properties.
    first.source (19100).appendChild (juce::ValueTree ("edtrvt"), nullptr);
    for (auto [name, text] : { std::pair { "S1", "0.,0.2,0.4" }, { "S2", "0.3,0.9,-0.6" }, { "S3", "0.7,0.5,0." }, { "S4", "-1.,-1.,-1." } })
        first.source (19100).getChildWithName ("edtrvt").setProperty (name, text, nullptr);
    const std::vector<int> ids { 11100, 14100, 17100, 18100, 19100 };
    first.tree().setProperty ("Z_b", qx::order::writeMod (ids), nullptr);
    // The state is taken only after this wait, so that it comes from a processor that has taken up
    // the new rack.
    first.pumpUntilRebuilt (160);
    juce::MemoryBlock state;
    first.proc->getStateInformation (state);

    ModRig second;
    second.proc->setStateInformation (state.getData(), (int) state.getSize());
    second.pumpUntilRebuilt (450);

    // One entry more than the rack: 12100 is the Y output of the 2-D LFO at 11100. The probes are
    // made in the same order and with the same ids in both processors, so index k means the same
    // output on either side.
    const std::vector<int> outputs { 11100, 12100, 14100, 17100, 18100, 19100 };
    std::vector<std::unique_ptr<ProbeEngine>> probesA, probesB;
    for (size_t k = 0; k < outputs.size(); ++k)
    {
        probesA.push_back (first.makeProbe (outputs[k], 80.0f, 48100 + (int) k));
        probesB.push_back (second.makeProbe (outputs[k], 80.0f, 48100 + (int) k));
    }
    const auto music = sine (220.0, 48000.0, 4 * 48000, 0.4f);
    std::vector<float> lo (outputs.size(), 1.0f), hi (outputs.size(), -1.0f);
    for (int b = 0; b < 4 * 48000 / 128; ++b)
    {
        const std::vector<float> x (music.begin() + b * 128, music.begin() + (b + 1) * 128);
        // Both processors get identical blocks in lockstep; one extra block on either side would
        // shift its LFO phases and break the comparison.
        first.blockOf ({ x, x });
        second.blockOf ({ x, x });
        for (size_t k = 0; k < outputs.size(); ++k)
        {
            ASSERT_NEAR (probesA[k]->offset(), probesB[k]->offset(), 1.0e-6f) << "output " << outputs[k] << " block " << b;
            lo[k] = std::min (lo[k], probesA[k]->offset());
            hi[k] = std::max (hi[k], probesA[k]->offset());
        }
    }
    EXPECT_EQ (second.host().activeSourceIds(), ids);
    // Two processors whose sources stand still would also agree, so each output must have moved
    // its probe by more than 0.05 over the four seconds.
    for (size_t k = 0; k < outputs.size(); ++k)
        EXPECT_GT (hi[k] - lo[k], 0.05f) << "output " << outputs[k] << " moves its parameter";
}
