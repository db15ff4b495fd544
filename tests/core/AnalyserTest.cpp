#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Analyser.h"

namespace
{
/** Appends samples in blocks, then runs the analysis the thread would run. */
int feed (Analyser<float>& a, const std::vector<float>& x)
{
    for (size_t start = 0; start < x.size(); start += 512)
    {
        const float* ch[] = { x.data() + start };
        a.addAudioData (ch, 1, (int) std::min ((size_t) 512, x.size() - start));
    }
    return a.analysePending();
}
} // namespace

TEST (Analyser, PublishesOneAverageForEveryHalfFrame)
{
    Analyser<float> a;
    a.setupAnalyser (48000.0, false);
    std::vector<float> spectrum (Analyser<float>::numBins);
    double rate = 0;
    EXPECT_EQ (feed (a, std::vector<float> (4000, 0.1f)), 0);
    EXPECT_FALSE (a.readSpectrum (spectrum.data(), rate));
    EXPECT_EQ (feed (a, std::vector<float> (96, 0.1f)), 1); // 4096 in all
    EXPECT_TRUE (a.readSpectrum (spectrum.data(), rate));
    EXPECT_EQ (rate, 48000.0);
    EXPECT_FALSE (a.readSpectrum (spectrum.data(), rate));
    EXPECT_EQ (feed (a, std::vector<float> (2048, 0.1f)), 1); // 50 % overlap
    EXPECT_TRUE (a.readSpectrum (spectrum.data(), rate));
    // A constant shows in the lowest entry only (the window spreads it over its neighbour).
    EXPECT_GT (spectrum[0], 10.0f * spectrum[5]);
}

TEST (Analyser, ASineOnABinShowsItsAmplitudeThere)
{
    Analyser<float> a;
    a.setupAnalyser (48000.0, false);
    std::vector<float> x (4096 + 3 * 2048);
    const double f = 100.0 * 48000.0 / 4096.0; // bin 100
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f * (float) std::sin (2.0 * 3.14159265358979 * f * (double) i / 48000.0);
    feed (a, x);
    std::vector<float> spectrum (Analyser<float>::numBins);
    double rate = 0;
    ASSERT_TRUE (a.readSpectrum (spectrum.data(), rate));
    EXPECT_NEAR (spectrum[100], 0.5f, 0.05f); // four frames averaged
    EXPECT_LT (spectrum[300], 0.01f);
}

TEST (Analyser, TheFifoHoldsOneSecondAndDropsBlocksThatDoNotFit)
{
    Analyser<float> a;
    a.setupAnalyser (44100.0, false);
    EXPECT_EQ (a.getFifoCapacity(), 44100);
    std::vector<float> block (44000, 0.0f);
    const float* ch[] = { block.data() };
    a.addAudioData (ch, 1, 44000);
    EXPECT_EQ (a.getNumWaiting(), 44000);
    a.addAudioData (ch, 1, 100); // 44100 would exceed 44099
    EXPECT_EQ (a.getNumWaiting(), 44000);
    a.setupAnalyser (22050.0); // preparing again stops the thread, resizes the FIFO and empties it
    EXPECT_EQ (a.getFifoCapacity(), 22050);
    EXPECT_EQ (a.getNumWaiting(), 0);
    EXPECT_TRUE (a.isThreadRunning());
    a.stopAnalyser (1000);
    EXPECT_FALSE (a.isThreadRunning());
}
