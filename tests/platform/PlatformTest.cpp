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

TEST (QxVec, ClipTurnsNaNIntoZeroAndInfinitiesIntoLimits)
{
    float x[] = { 25.0f, -25.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 3.0f };
    qx::vec::clip (x, -20.0f, 20.0f, 6);
    const float expected[] = { 20.0f, -20.0f, 0.0f, 20.0f, -20.0f, 3.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (x[i], expected[i]) << i;
}
