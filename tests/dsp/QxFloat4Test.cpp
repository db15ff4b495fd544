#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "dsp/QxFloat4.h"

namespace
{
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}
} // namespace

// min and max stand in for selects in the filters, so they must give the select's lane to the
// bit for every pair, NaN, signed zeros and infinities among them.
TEST (Float4, MinAndMaxGiveTheSelectsBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = { -inf, -2.5f, -1.0f, -1e-40f, -0.0f, 0.0f, 1e-40f, 0.75f, 1.0f, 9.0f, inf, nan, -nan };
    using qx::Float4;
    for (float a : values)
        for (float b : values)
        {
            const Float4 va = Float4::of (a, b, a, -a), vb = Float4::of (b, a, -b, b);
            const Float4 lo = Float4::min (va, vb), hi = Float4::max (va, vb);
            const Float4 selLo = Float4::select (va < vb, va, vb), selHi = Float4::select (va > vb, va, vb);
            for (int lane = 0; lane < 4; ++lane)
            {
                EXPECT_EQ (bitsOf (lo[lane]), bitsOf (selLo[lane])) << a << " " << b << " lane " << lane;
                EXPECT_EQ (bitsOf (hi[lane]), bitsOf (selHi[lane])) << a << " " << b << " lane " << lane;
            }
        }
    // The clamps the filters build from them let a NaN through and hold everything else.
    const Float4 held = Float4::min (Float4::broadcast (1.0f), Float4::max (Float4::broadcast (-1.0f), Float4::of (nan, -3.0f, 0.5f, 7.0f)));
    EXPECT_TRUE (std::isnan (held[0]));
    EXPECT_EQ (held[1], -1.0f);
    EXPECT_EQ (held[2], 0.5f);
    EXPECT_EQ (held[3], 1.0f);
}
