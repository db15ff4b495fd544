#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/QxMath.h"
#include "platform/QxVec.h"

TEST (QxMath, ApproxEqualHandlesNegativeValues)
{
    EXPECT_TRUE (qx::approxEqual (-1.0f, -1.0f + 1e-8f));
    EXPECT_FALSE (qx::approxEqual (-1.0f, -1.001f));
    EXPECT_TRUE (qx::approxEqual (0.0f, 1e-39f));
}

// Cutoffs keep their value down to slow smoothers well below 1 Hz; only what would break a filter
// is raised to the floor, and everything stays below 0.49 x the sample rate.
TEST (QxMath, CutoffHelperKeepsSlowCutoffsAndHoldsOnlyWhatBreaksAFilter)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float hz; double rate; float expected; };
    const Case cases[] = {
        { 0.6f, 48000.0, 0.6f },          // the delay-time smoother
        { 0.13f, 44100.0, 0.13f },        // the Haas glide
        { 1000.0f, 48000.0, 1000.0f },
        { 0.0f, 48000.0, qx::minCutoffHz },
        { -1.0f, 48000.0, qx::minCutoffHz },
        { nan, 48000.0, qx::minCutoffHz },
        { -inf, 48000.0, qx::minCutoffHz },
        { 1e9f, 48000.0, 0.49f * 48000.0f },
        { inf, 22050.0, 0.49f * 22050.0f },
        { 20000.0f, 22050.0, 0.49f * 22050.0f },
        { 20000.0f, 192000.0, 20000.0f },
    };
    for (const auto& c : cases)
    {
        const float held = qx::clampCutoffHz (c.hz, c.rate);
        EXPECT_FLOAT_EQ (held, c.expected) << "hz " << c.hz << " at " << c.rate;
        EXPECT_GT (held, 0.0f);
        EXPECT_TRUE (std::isfinite (held));
    }
}

TEST (QxVec, ClipTurnsNaNIntoZeroAndInfinitiesIntoLimits)
{
    float x[] = { 25.0f, -25.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 3.0f };
    qx::vec::clip (x, -20.0f, 20.0f, 6);
    const float expected[] = { 20.0f, -20.0f, 0.0f, 20.0f, -20.0f, 3.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (x[i], expected[i]) << i;
}
