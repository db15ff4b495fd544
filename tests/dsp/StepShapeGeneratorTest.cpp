/*
 * Renders single steps of StepShapeGenerator and checks them against closed-form curves. A test
 * calls prepare with the sample rate, then prepareNewStep with the bipolar flag, steps per second,
 * shape, value, gate, offset and ties, and then process block by block. The generator keeps its
 * place between process calls, so rendering again continues the same step until prepareNewStep
 * starts another. Sample i carries phase (i + 1) / length, which is where the indices in the
 * expectations come from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/StepShapeGenerator.h"

namespace
{
/** Renders numSamples of the current step in blocks of blockSize; returns the output. */
std::vector<float> renderStep (StepShapeGenerator& g, int numSamples, int blockSize = 64)
{
    // The phase buffer is scratch space for one block, reused by each call; no test looks at its
    // contents.
    std::vector<float> out ((size_t) numSamples), phase ((size_t) blockSize);
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        g.process (phase.data(), out.data() + done, n);
    }
    return out;
}

/** The step shapes by their definitions over the step's phase x. */
double shapeCurve (int shape, double x)
{
    // Shapes 1 to 3 fall from 1 to 0, and 4, 6 and 5 are their mirror images, 1 minus each. The
    // divisors are 1 - 2^-5.3 and 2^5.3 - 1. At x = 0.5 shape 2 is already down to about 0.137,
    // while shape 3 is still at about 0.863.
    switch (shape)
    {
        case 0: return 1.0;
        case 1: return 1.0 - x;
        case 2: return 1.0 + (std::exp2 (-5.3 * x) - 1.0) / 0.9746171;
        case 3: return 1.0 - (std::exp2 (5.3 * x) - 1.0) / 38.396626;
        case 4: return x;
        case 5: return (std::exp2 (5.3 * x) - 1.0) / 38.396626;
        case 6: return (1.0 - std::exp2 (-5.3 * x)) / 0.9746171;
        default: return 0.0;
    }
}
} // namespace

//==============================================================================
TEST (StepShapeGenerator, ShapeTablesFollowTheirCurves)
{
    // 128-point tables read with linear interpolation: within 2e-4 of each curve.
    StepShapeGenerator g;
    // With points 1/127 apart, linear interpolation of the steepest bend here, a second derivative
    // of about 13.8, is off by at most 13.8 / (8 x 127^2), about 1.1e-4. That leaves room for
    // float rounding within the tolerance.
    for (int shape = 0; shape <= 6; ++shape)
        for (double x : { 0.0, 0.1, 0.25, 0.5, 0.77, 0.9, 1.0 })
            EXPECT_NEAR (g.curveAt (shape, (float) x), shapeCurve (shape, x), 2.0e-4) << "shape " << shape << " at " << x;
    EXPECT_NEAR (shapeCurve (2, 1.0), 0.0, 1.0e-6) << "the divisors make every fall end at 0";
    EXPECT_NEAR (shapeCurve (5, 1.0), 1.0, 1.0e-6);
}

struct RiseCase
{
    double sampleRate;
    float stepsPerSecond;
    int blockSize;
};

class StepRise : public ::testing::TestWithParam<RiseCase>
{
};

TEST_P (StepRise, LinearRiseTakesOneStepAndHoldsItsEnd)
{
    // Shape 4, unipolar, value 1, gate 1, no ties: 0 to 0.9999 over one step, then 0.9999.
    const auto c = GetParam();
    StepShapeGenerator g;
    g.prepare (c.sampleRate);
    g.prepareNewStep (false, c.stepsPerSecond, 4, 1.0f, 1.0f, 0.0f, 0);
    const int stepLength = (int) std::lround (c.sampleRate / c.stepsPerSecond);
    // Twice the step's length is rendered with no new step prepared, so the second half shows what
    // is held after the end.
    const auto out = renderStep (g, 2 * stepLength, c.blockSize);
    for (double fraction : { 0.1, 0.25, 0.5, 0.75, 0.95 })
    {
        // For a 480-sample step, fraction 0.25 gives index 119, whose phase is 120 / 480. One
        // sample there is worth 0.0021, more than the tolerance, so a shift by one sample would
        // fail.
        const int i = (int) (fraction * stepLength) - 1;
        EXPECT_NEAR (out[(size_t) i], fraction, 1.0e-3) << fraction;
    }
    EXPECT_NEAR (out[(size_t) stepLength + 10], 0.9999f, 1.0e-6f);
    EXPECT_NEAR (out.back(), 0.9999f, 1.0e-6f);
    EXPECT_FALSE (g.isGateClosed()) << "a full gate never closes";
}

// In the first three cases the step ends inside a block (2205 samples in blocks of 37, for
// example); the last runs one sample at a time.
INSTANTIATE_TEST_SUITE_P (StepShapeGenerator, StepRise,
                          ::testing::Values (RiseCase { 48000.0, 100.0f, 64 }, RiseCase { 22050.0, 10.0f, 37 }, RiseCase { 192000.0, 64.0f, 512 },
                                             RiseCase { 44100.0, 1.0f, 1 }));

TEST (StepShapeGenerator, BipolarFallAtValueZeroRisesFromMinusHalfToZero)
{
    // Shape 1, bipolar, value 0: -0.5 x (1 - p).
    StepShapeGenerator g;
    g.prepare (48000.0);
    g.prepareNewStep (true, 100.0f, 1, 0.0f, 1.0f, 0.0f, 0);
    // The bipolar scale is the value less one half, here -0.5. Sample 239 has phase 0.5, which
    // gives -0.5 x 0.5 = -0.25.
    const auto out = renderStep (g, 480);
    EXPECT_NEAR (out[0], -0.5f * (1.0f - 1.0f / 480.0f), 1.0e-3f);
    EXPECT_NEAR (out[239], -0.25f, 1.0e-3f);
    EXPECT_NEAR (out[479], 0.0f, 1.0e-3f);
}

TEST (StepShapeGenerator, BipolarValueOneHalfRendersZeroWhateverTheShape)
{
    StepShapeGenerator g;
    g.prepare (48000.0);
    for (int shape = 0; shape <= 6; ++shape)
    {
        g.prepareNewStep (true, 100.0f, shape, 0.5f, 1.0f, 0.0f, 0);
        // The scale is 0.5 - 0.5 = 0. The 600 samples run 120 past the step, so the held end must
        // be zero too.
        for (float v : renderStep (g, 600))
            ASSERT_EQ (v, 0.0f) << "shape " << shape;
    }
}

TEST (StepShapeGenerator, FlatShapeIsTheValueOrTheValueLessOneHalf)
{
    StepShapeGenerator g;
    g.prepare (48000.0);
    g.prepareNewStep (false, 10.0f, 0, 0.7f, 1.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ (renderStep (g, 100)[50], 0.7f);
    g.prepareNewStep (true, 10.0f, 0, 0.7f, 1.0f, 0.0f, 0);
    EXPECT_NEAR (renderStep (g, 100)[50], 0.2f, 1.0e-6f);
}

TEST (StepShapeGenerator, GateZeroEndsTheCurveAtHalfTheStepAndSilencesTheRest)
{
    // Gate 0 at 100 steps per second (480 samples): the phase ends after 240 samples.
    StepShapeGenerator g;
    g.prepare (48000.0);
    g.prepareNewStep (false, 100.0f, 4, 1.0f, 0.0f, 0.0f, 0);
    // The gate sets the curve's share of the step as (1 + gate) / 2, so gate 0 leaves half. Sample
    // 239 reaches phase 240 / 240 and is the first silent one, unlike a full gate, which holds
    // 0.9999.
    const auto first = renderStep (g, 256, 256); // the phase ends inside this block
    EXPECT_NEAR (first[119], 0.5f, 1.0e-3f) << "twice as fast";
    EXPECT_NEAR (first[237], 238.0f / 240.0f, 1.0e-3f);
    for (int i = 239; i < 256; ++i)
        EXPECT_EQ (first[(size_t) i], 0.0f) << "from the first sample at the end phase: " << i;
    EXPECT_TRUE (g.isGateClosed());
    // These 224 samples complete the 480-sample step.
    for (float v : renderStep (g, 224, 32))
        ASSERT_EQ (v, 0.0f) << "every later block of the step";

    // A new step opens the gate again.
    g.prepareNewStep (false, 100.0f, 4, 1.0f, 0.0f, 0.0f, 0);
    // Sample 99 has phase 100 / 240, about 0.42; a gate left closed would give 0.
    EXPECT_GT (renderStep (g, 100)[99], 0.3f);
}

TEST (StepShapeGenerator, FlatStepWithAShortGateIsSilentAfterItsCurveEnds)
{
    // Gate 0.5: the curve spans 75 % of the 480-sample step.
    StepShapeGenerator g;
    g.prepare (48000.0);
    g.prepareNewStep (false, 100.0f, 0, 0.6f, 0.5f, 0.0f, 0);
    const auto out = renderStep (g, 480, 16);
    // The curve lasts 360 samples. Samples 355 and 362 lie on either side of its end and in the
    // same 16-sample block, so the cut has to happen within a block.
    EXPECT_FLOAT_EQ (out[300], 0.6f);
    EXPECT_FLOAT_EQ (out[355], 0.6f);
    EXPECT_EQ (out[362], 0.0f);
    EXPECT_EQ (out[479], 0.0f);
}

TEST (StepShapeGenerator, TiesLengthenTheCurve)
{
    // Two ties at 100 steps per second with gate 1: the rise spans three steps (1440 samples).
    StepShapeGenerator g;
    g.prepare (48000.0);
    g.prepareNewStep (false, 100.0f, 4, 1.0f, 1.0f, 0.0f, 2);
    const auto out = renderStep (g, 1600);
    EXPECT_NEAR (out[479], 1.0f / 3.0f, 1.0e-3f);
    EXPECT_NEAR (out[959], 2.0f / 3.0f, 1.0e-3f);
    // The last sample before the curve completes; sample 1500 is past all three steps and reads
    // the held end.
    EXPECT_NEAR (out[1438], 1439.0f / 1440.0f, 1.0e-3f);
    EXPECT_NEAR (out[1500], 0.9999f, 1.0e-6f);
}

TEST (StepShapeGenerator, OffsetShiftsAndLimitsTheStep)
{
    StepShapeGenerator g;
    g.prepare (48000.0);
    // Offset 0.3 on a unipolar rise of value 1: min (p + 0.3, 1).
    g.prepareNewStep (false, 100.0f, 4, 1.0f, 1.0f, 0.3f, 0);
    const auto rise = renderStep (g, 480);
    EXPECT_NEAR (rise[95], 0.2f + 0.3f, 1.0e-3f);
    // Phase 336 / 480 is 0.7, so the sum only just reaches the limit. At sample 400 it would be
    // about 1.14 and is cut to 1.
    EXPECT_NEAR (rise[335], 0.7f + 0.3f, 1.0e-3f);
    EXPECT_FLOAT_EQ (rise[400], 1.0f);

    // Bipolar: limited to -0.5..0.5.
    g.prepareNewStep (true, 100.0f, 0, 0.0f, 1.0f, -0.3f, 0);
    // The value gives -0.5 and the offset takes it to -0.8, which is limited to -0.5.
    EXPECT_FLOAT_EQ (renderStep (g, 10)[5], -0.5f);
}

TEST (StepShapeGenerator, ShapesOutsideZeroToSixRenderOnlyTheOffset)
{
    StepShapeGenerator g;
    g.prepare (48000.0);
    // Value 1 with a full gate would be clearly audible in a known shape, so a zero here shows
    // that no curve was read.
    for (int shape : { 7, -1, 1000 })
    {
        g.prepareNewStep (false, 100.0f, shape, 1.0f, 1.0f, 0.0f, 0);
        for (float v : renderStep (g, 100))
            ASSERT_EQ (v, 0.0f) << shape;
        g.prepareNewStep (false, 100.0f, shape, 1.0f, 1.0f, 0.3f, 0);
        for (float v : renderStep (g, 100))
            ASSERT_FLOAT_EQ (v, 0.3f) << shape;
        g.prepareNewStep (false, 100.0f, shape, 1.0f, 1.0f, 1.7f, 0);
        EXPECT_FLOAT_EQ (renderStep (g, 10)[3], 1.0f) << "limited to 0..1";
    }
}

TEST (StepShapeGenerator, HostileStepSettingsStayFinite)
{
    StepShapeGenerator g;
    g.prepare (48000.0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One generator goes through all fifteen combinations without being prepared again, so a
    // non-finite number left in its state could surface in a later one. The gate of -2 and the NaN
    // offset are out of range in each.
    for (float rate : { 0.0f, -50.0f, 1.0e30f, nan, inf })
        for (int ties : { -5, 0, 1000000 })
        {
            g.prepareNewStep (false, rate, 5, 0.5f, -2.0f, nan, ties);
            for (float v : renderStep (g, 200))
                ASSERT_TRUE (std::isfinite (v)) << rate << " " << ties;
        }
}
