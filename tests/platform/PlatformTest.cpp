#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

namespace
{
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

/** Awkward samples for the block forms: signed zeros, the limits themselves, denormals, NaNs of
    both signs, infinities and ordinary values, repeated past a vector's width. */
std::vector<float> awkwardSamples()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float base[] = { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1e-40f, -1e-40f, nan, -nan, inf, -inf,
                           3.0f, -3.0f, 1e30f, -1e30f, 0.999999f, std::numeric_limits<float>::max() };
    std::vector<float> x;
    for (int r = 0; r < 3; ++r)
        for (float v : base)
            x.push_back (v * (r == 2 ? -1.0f : 1.0f));
    return x;
}
} // namespace

// The block forms run four samples at a time where the machine can: for every length and start
// offset, each sample must come out with the bits of the one-sample expression.
TEST (QxVec, BlockFormsGiveTheScalarBitsForEveryLengthAndOffset)
{
    const auto source = awkwardSamples();
    const std::pair<float, float> limits[] = { { -1.0f, 1.0f }, { 0.0f, 1.0f }, { -0.5f, 0.5f }, { -0.0f, 0.0f } };
    for (const auto& [lo, hi] : limits)
        for (int offset = 0; offset < 4; ++offset)
            for (int n = 0; offset + n <= (int) source.size(); ++n)
            {
                auto clipped = source, zeroed = source;
                qx::vec::clip (clipped.data() + offset, lo, hi, n);
                qx::vec::zeroNonFinite (zeroed.data() + offset, n);
                for (int i = 0; i < (int) source.size(); ++i)
                {
                    const float x = source[(size_t) i];
                    const bool inside = i >= offset && i < offset + n;
                    const float clipExpected = ! inside ? x : x >= lo ? (x <= hi ? x : hi) : (x < lo ? lo : 0.0f);
                    const float zeroExpected = ! inside || std::isfinite (x) ? x : 0.0f;
                    ASSERT_EQ (bitsOf (clipped[(size_t) i]), bitsOf (clipExpected)) << "clip " << lo << ".." << hi << " n " << n << " at " << i;
                    ASSERT_EQ (bitsOf (zeroed[(size_t) i]), bitsOf (zeroExpected)) << "zeroNonFinite n " << n << " at " << i;
                }
            }
}
