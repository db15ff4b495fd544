#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <juce_dsp/juce_dsp.h>

#include "dsp/QxLookupTable.h"

// The project's table reads what the framework's lookup transform reads, bit for bit, sample by
// sample and a block at a time, inside and outside the input range and at its ends, for ranges
// that start at 0 and elsewhere.
TEST (QxLookupTable, ReadsWhatTheFrameworkTransformReads)
{
    struct Case
    {
        std::function<float (float)> fn;
        float lo, hi;
        size_t points;
    };
    const Case cases[] = {
        { [] (float x) { return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (x + 0.75f)); }, 0.0f, 1.0f, 128 },
        { [] (float x) { return std::pow (std::abs (x), 0.7f); }, -1.0f, 1.0f, 128 },
        { [] (float x) { return std::tanh (x); }, -3.3f, 5.1f, 77 },
    };
    juce::Random random (3);
    for (const auto& c : cases)
    {
        juce::dsp::LookupTableTransform<float> theirs (c.fn, c.lo, c.hi, c.points);
        QxLookupTable ours;
        ours.initialise (c.fn, c.lo, c.hi, c.points);
        std::vector<float> x;
        for (int i = 0; i < 3000; ++i)
            x.push_back (c.lo - 0.5f + (c.hi - c.lo + 1.0f) * random.nextFloat());
        for (float v : { c.lo, c.hi, std::nextafter (c.hi, c.lo), std::nextafter (c.lo, c.hi), 0.0f, -0.0f, 1.0e30f, -1.0e30f })
            x.push_back (v);
        auto block = x;
        ours.process (block.data(), (int) block.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float expected = theirs.processSample (x[i]);
            ASSERT_EQ (ours.processSample (x[i]), expected) << x[i];
            ASSERT_EQ (block[i], expected) << x[i];
        }
    }
}

// Reads of every block length up to a few runs (the four-at-a-time reads and their tails) agree
// with reads one at a time, and a NaN reads the bottom of the range instead of far outside the
// table.
TEST (QxLookupTable, BlocksOfEveryLengthAndNaN)
{
    QxLookupTable table;
    table.initialise ([] (float x) { return x * x - 0.25f; }, -1.0f, 2.0f, 64);
    juce::Random random (9);
    for (int n = 1; n <= 140; ++n)
    {
        std::vector<float> x ((size_t) n);
        for (auto& v : x)
            v = -1.5f + 4.0f * random.nextFloat();
        auto block = x;
        table.process (block.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (block[(size_t) i], table.processSample (x[(size_t) i])) << n << " " << i;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (table.processSample (nan), table.processSample (-1.0f));
    std::vector<float> block (9, nan);
    table.process (block.data(), 9);
    for (float v : block)
        EXPECT_EQ (v, table.processSample (-1.0f));
}
