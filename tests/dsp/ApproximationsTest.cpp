#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include <vector>

#include "dsp/QxRationalTanh.h"
#include "dsp/QxSinCos.h"

namespace
{
float floatFromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}
} // namespace

// Every 97th float from 0 to infinity, both signs: within the stated 4e-7 of the exact tanh,
// never above 1 in magnitude, odd.
TEST (RationalTanh, StaysWithinItsErrorBoundOverTheWholeFloatRange)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 97)
    {
        const float x = floatFromBits (bits);
        const float y = qx::rationalTanh (x);
        const double error = std::abs ((double) y - std::tanh ((double) x));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
        ASSERT_LE (std::abs (y), 1.0f) << x;
        ASSERT_EQ (qx::rationalTanh (-x), -y) << x;
    }
    EXPECT_LE (worst, 4.0e-7) << "at " << worstAt;
    EXPECT_GT (worst, 0.0); // the sweep did reach the curve
}

// The block form gives what the per-value form gives, bit for bit, lane by lane and in the
// tail, limits, NaN and infinities included.
TEST (RationalTanh, BlockFormMatchesThePerValueForm)
{
    std::vector<float> in;
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 7919)
    {
        in.push_back (floatFromBits (bits));
        in.push_back (-floatFromBits (bits));
    }
    for (float x : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), 9.0f, -9.0f, 9.000001f, 0.0f, -0.0f })
        in.push_back (x);
    in.push_back (0.5f); // a length that leaves a tail
    std::vector<float> out (in.size());
    qx::rationalTanh (in.data(), out.data(), (int) in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        const float expected = qx::rationalTanh (in[i]);
        if (std::isnan (expected))
            ASSERT_TRUE (std::isnan (out[i])) << in[i];
        else
            ASSERT_EQ (std::memcmp (&out[i], &expected, sizeof (float)), 0) << in[i];
    }
}

TEST (RationalTanh, LimitsAndSmallArguments)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (qx::rationalTanh (inf), 1.0f);
    EXPECT_EQ (qx::rationalTanh (-inf), -1.0f);
    EXPECT_EQ (qx::rationalTanh (1.0e6f), 1.0f);
    EXPECT_TRUE (std::isnan (qx::rationalTanh (std::numeric_limits<float>::quiet_NaN())));
    for (float x : { 1.0e-30f, 1.0e-12f, 1.0e-6f, std::numeric_limits<float>::denorm_min() })
        EXPECT_FLOAT_EQ (qx::rationalTanh (x), x) << x;
    EXPECT_EQ (qx::rationalTanh (0.0f), 0.0f);
}

// Sine and cosine over +-200 (the 2-D LFO's arguments stay within +-30), every float step
// near the quadrant boundaries included: within the stated 1e-7 of the exact values.
TEST (InlineSinCos, StaysWithinItsErrorBound)
{
    double worstSin = 0.0, worstCos = 0.0;
    auto check = [&] (float x)
    {
        float s, c;
        qx::sinCos (x, s, c);
        worstSin = std::max (worstSin, std::abs ((double) s - std::sin ((double) x)));
        worstCos = std::max (worstCos, std::abs ((double) c - std::cos ((double) x)));
        EXPECT_EQ (qx::sin (x), s);
        EXPECT_EQ (qx::cos (x), c);
    };
    for (double x = -200.0; x <= 200.0; x += 0.0000731)
        check ((float) x);
    for (int k = -127; k <= 127; ++k)
    {
        float x = (float) (k * 0.78539816339744831); // odd multiples of pi / 4: where the quadrant changes
        for (int step = 0; step < 64; ++step, x = std::nextafter (x, 1000.0f))
            check (x);
    }
    EXPECT_LE (worstSin, 1.0e-7);
    EXPECT_LE (worstCos, 1.0e-7);
    EXPECT_GT (worstSin, 0.0);
}
