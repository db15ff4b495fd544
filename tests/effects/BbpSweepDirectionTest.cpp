#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ModulationMeasures.h"
#include "UnitHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

// The BBP flanger's wave choice "b" sets the direction of its sweep: with 0 the voices' delays
// ramp down over the cycle (the comb's notches rise, as the falling-ramp button draws), with 1
// they ramp up (the notches fall). A click every 50 ms shows the voice that sits between 2 and
// 4 ms; from one click to the next its echo moves by the ramp's step, about 2.6 samples at
// 0.18 Hz and a 6 ms sweep, one way or the other. The stored "b" stays as it is.
TEST (BbpFlanger, WaveChoiceSetsTheSweepDirection)
{
    constexpr double fs = 48000.0;
    const int n = (int) (6.0 * fs), spacing = 2400, first = spacing * 4;
    const auto clicks = clickTrain (n, first, spacing, 0.5f);
    auto medianStep = [&] (int wave) {
        UnitHarness h (qx::fx::BbpFlanger * 1000 + 100,
                       { { "b", wave }, { "c", 0.25 }, { "d", 1.0 }, { "e", 0.5 }, { "g", 0.5 }, { "h", 1.0 }, { "j", 1.0 } }, fs, 256);
        const auto out = h.render (clicks, clicks);
        std::vector<double> positions, steps;
        for (int t = first; t + 300 < n; t += spacing)
            positions.push_back (echoPosition (out[0], t + 100, t + 188));
        for (size_t i = 1; i < positions.size(); ++i)
            steps.push_back (positions[i] - positions[i - 1]);
        std::sort (steps.begin(), steps.end());
        EXPECT_EQ ((int) h.unit->getUnitTree()["b"], wave);
        return steps.empty() ? 0.0 : steps[steps.size() / 2];
    };
    const double down = medianStep (0), up = medianStep (1);
    EXPECT_NEAR (down, -2.6, 0.8);
    EXPECT_NEAR (up, 2.6, 0.8);
}
