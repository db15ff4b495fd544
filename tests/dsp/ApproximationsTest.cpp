#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dsp/QxRationalTanh.h"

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
