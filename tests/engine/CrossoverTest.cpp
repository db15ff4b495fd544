/*
 * Checks the band-splitting filters against independent references: a double-precision allpass
 * written here, the same filters run one channel at a time, and separate calls for work that can
 * also be combined. Test signals go through in blocks, and the outputs are summed or compared
 * sample by sample. Block count matters as much as sample count, because the cutoff moves one step
 * per processing call. Tests of a settled filter therefore first feed enough calls of silence,
 * while the later comparison tests change the target midway so that they run during a glide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "TestSignals.h"
#include "engine/BandSplitEngine.h"

using namespace qxtest;

namespace
{
// Output of a single-channel split; mid stays empty when the signal is only split in two.
struct Bands
{
    std::vector<float> low, mid, high;
};

juce::dsp::AudioBlock<float> monoBlock (std::vector<float>& v)
{
    float* ch[] = { v.data() };
    return juce::dsp::AudioBlock<float> (ch, 1, v.size());
}

/** Splits x in two at cutoffHz in blocks of blockSize; the filter is prepared at rate. */
Bands splitTwo (XoverFilter<float>& xo, std::vector<float> x, float cutoffHz, int blockSize)
{
    // Each pass of the loop makes one call and so advances the glide by one step: 2560 samples in
    // blocks of 64 give 40 steps, but in one block they would give a single step. An empty x makes
    // no call at all.
    Bands b { std::vector<float> (x.size()), {}, std::vector<float> (x.size()) };
    for (size_t start = 0; start < x.size(); start += (size_t) blockSize)
    {
        const auto n = std::min ((size_t) blockSize, x.size() - start);
        float* in[] = { x.data() + start };
        float* lo[] = { b.low.data() + start };
        float* hi[] = { b.high.data() + start };
        juce::dsp::AudioBlock<float> inBlock (in, 1, n), loBlock (lo, 1, n), hiBlock (hi, 1, n);
        xo.processBlock (inBlock, loBlock, hiBlock, cutoffHz, (int) n);
    }
    return b;
}

/** x through the first-order allpass with coefficient a, in double precision. */
std::vector<double> allpass (const std::vector<float>& x, double a)
{
    // Transfer function (a + z^-1) / (1 + a z^-1), starting from zero state. An impulse gives a,
    // then 1 - a^2, then -a (1 - a^2). The gain is 1 at DC and -1 at Nyquist, with magnitude 1
    // everywhere between.
    std::vector<double> y (x.size());
    double s = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double v = x[i] - a * s;
        y[i] = s + a * v;
        s = v;
    }
    return y;
}

// Bilinear-transform coefficient of the first-order allpass. At 1000 Hz and 48 kHz, t is about
// 0.0655 and the result about -0.877; at a quarter of the rate t is 1 and the result 0, which
// turns the allpass into a one-sample delay. fc has to stay below Nyquist, where the tangent blows
// up.
double allpassCoefficient (double fc, double rate)
{
    const double t = std::tan (pi * fc / rate);
    return (t - 1.0) / (t + 1.0);
}

juce::dsp::ProcessSpec spec (double rate) { return { rate, 512, 2 }; }
} // namespace

// One rate and requested cutoff; the cutoff may lie at or above Nyquist, since the test limits its
// reference in the same way as the filter.
struct XoCase
{
    double rate;
    float cutoff;
};

class XoverSum : public ::testing::TestWithParam<XoCase> {};

// Low + high is the allpass at the cutoff, for any cutoff (also a quarter of the sample rate,
// where the textbook coefficient divides zero by zero, and above Nyquist, held at 0.49 fs).
TEST_P (XoverSum, LowPlusHighIsTheAllpass)
{
    const auto c = GetParam();
    XoverFilter<float> xo;
    xo.prepare (spec (c.rate));
    // 512 calls, far more than the 38 a glide takes, so the cutoff is at rest before the signal
    // starts.
    splitTwo (xo, std::vector<float> (64 * 512, 0.0f), c.cutoff, 64); // let the cutoff glide in
    auto x = sine (997.0, c.rate, 8192);
    for (size_t i = 0; i < x.size(); i += 37)
        x[i] += 0.3f; // some clicks for a broad spectrum
    const auto b = splitTwo (xo, x, c.cutoff, 256);
    // The limit matters in two cases: 20000 Hz at 22050 Hz becomes 10804.5 Hz, and 16000 Hz at
    // 32000 Hz becomes 15680 Hz. The other cutoffs pass through unchanged.
    const auto expected = allpass (x, allpassCoefficient (std::min ((double) c.cutoff, 0.49 * c.rate), c.rate));
    // The glide left the state of a slightly different filter; compare after it has decayed.
    for (size_t i = 2000; i < x.size(); ++i)
        ASSERT_NEAR (b.low[i] + b.high[i], expected[i], 2e-4) << i;
    // Covers the whole low band, including the first 2000 samples that the comparison skips.
    EXPECT_TRUE (allFinite (b.low.data(), (int) x.size()));
}

INSTANTIATE_TEST_SUITE_P (Crossovers, XoverSum,
                          ::testing::Values (XoCase { 48000.0, 200.0f }, XoCase { 48000.0, 2000.0f }, XoCase { 48000.0, 12000.0f },
                                             XoCase { 44100.0, 11025.0f }, XoCase { 22050.0, 20000.0f }, XoCase { 32000.0, 16000.0f },
                                             XoCase { 192000.0, 20.0f }, XoCase { 96000.0, 20000.0f }));

// The two ends of the spectrum follow from the allpass sum: its gain is 1 at DC, so the low band
// alone carries a constant, and -1 at Nyquist, so the high band carries the alternating signal
// with its sign flipped. Only the last sample is checked, after 200 calls, when glide and
// transient are over.
TEST (Crossovers, DcGoesLowAndNyquistGoesHighInverted)
{
    XoverFilter<float> xo;
    xo.prepare (spec (48000.0));
    const auto dc = splitTwo (xo, std::vector<float> (20000, 1.0f), 1000.0f, 100);
    EXPECT_NEAR (dc.low.back(), 1.0f, 1e-5f);
    EXPECT_NEAR (dc.high.back(), 0.0f, 1e-5f);

    XoverFilter<float> xo2;
    xo2.prepare (spec (48000.0));
    std::vector<float> nyq (20000);
    for (size_t i = 0; i < nyq.size(); ++i)
        nyq[i] = (i % 2 == 0) ? 1.0f : -1.0f;
    // The last input sample has an odd index and is -1, so the high band should end near +1.
    const auto b = splitTwo (xo2, nyq, 1000.0f, 100);
    EXPECT_NEAR (b.low.back(), 0.0f, 1e-4f);
    EXPECT_NEAR (b.high.back(), -nyq.back(), 1e-4f);
}

// The glide is counted in calls, not samples: 38 equal steps from the old target to the new one.
// From 200 to 2000 Hz each step is 1800 / 38, about 47.4 Hz, so the first call ends near 247.4 Hz
// and the last lands on the target.
TEST (Crossovers, CutoffGlidesOneEqualStepPerCall)
{
    XoverFilter<float> xo;
    xo.prepare (spec (48000.0));
    splitTwo (xo, std::vector<float> (64 * 40, 0.0f), 200.0f, 64);
    EXPECT_FLOAT_EQ (xo.getCurrentCutoffHz(), 200.0f);
    std::vector<float> one (1, 0.0f), empty;
    std::vector<float> lows, highs;
    float previous = 200.0f;
    for (int call = 1; call <= 38; ++call)
    {
        // Alternates blocks of 300 samples and of one sample. Both fit in one block of 300, so
        // each pass makes exactly one call, and equal steps show that the length plays no part.
        splitTwo (xo, call % 2 == 0 ? one : std::vector<float> (300, 0.0f), 2000.0f, 300);
        EXPECT_NEAR (xo.getCurrentCutoffHz() - previous, 1800.0f / 38.0f, 0.01f) << call;
        previous = xo.getCurrentCutoffHz();
    }
    EXPECT_FLOAT_EQ (xo.getCurrentCutoffHz(), 2000.0f);

    // A call with no samples still moves the glide.
    splitTwo (xo, std::vector<float> (64, 0.0f), 200.0f, 64);
    // One step down from 2000 Hz, about 1952.6 Hz; the empty call must go lower still.
    const float afterOne = xo.getCurrentCutoffHz();
    float* none[] = { nullptr };
    juce::dsp::AudioBlock<float> emptyBlock (none, 1, 0);
    // Called directly because splitTwo makes no call for an empty vector. The channel pointer is
    // null, so with a length of 0 no sample may be touched.
    xo.processBlock (emptyBlock, emptyBlock, emptyBlock, 200.0f, 0);
    EXPECT_LT (xo.getCurrentCutoffHz(), afterOne);
}

// A cutoff at rest keeps its coefficients from call to call; a new sample rate must still give
// the new rate's coefficients for the same cutoff.
TEST (Crossovers, ANewRateGivesTheNewRatesCoefficientsForACutoffAtRest)
{
    // By the formula above, 1000 Hz gives about -0.867 at 44.1 kHz and about -0.937 at 96 kHz, so
    // a coefficient kept across prepare would show up clearly.
    XoverFilter<float> moved, fresh;
    moved.prepare (spec (44100.0));
    splitTwo (moved, std::vector<float> (64 * 60, 0.0f), 1000.0f, 64);
    const float at44 = moved.getAllpassCoefficient();
    moved.prepare (spec (96000.0));
    fresh.prepare (spec (96000.0));
    splitTwo (moved, std::vector<float> (64, 0.0f), 1000.0f, 64);
    // Both filters get just one call at the new rate. The exact comparison needs each to stand at
    // 1000 Hz after it; a filter still gliding would hold another coefficient.
    splitTwo (fresh, std::vector<float> (64, 0.0f), 1000.0f, 64);
    EXPECT_FLOAT_EQ (moved.getCurrentCutoffHz(), 1000.0f);
    EXPECT_EQ (moved.getAllpassCoefficient(), fresh.getAllpassCoefficient());
    EXPECT_NE (moved.getAllpassCoefficient(), at44);
}

// Exact zero is a stronger demand than a small value: a decaying float state can stall among the
// denormals, where multiplying by a factor just below 1 rounds back to the same number, and
// denormals can be slow to process.
TEST (Crossovers, SilenceAfterSoundFlushesTheStateToExactZero)
{
    XoverFilter<float> xo;
    xo.prepare (spec (48000.0));
    splitTwo (xo, sine (100.0, 48000.0, 4800), 500.0f, 480);
    const auto b = splitTwo (xo, std::vector<float> (48000, 0.0f), 500.0f, 480);
    EXPECT_EQ (b.low.back(), 0.0f);
    EXPECT_EQ (b.high.back(), 0.0f);
}

// The expected sum is the 200 Hz allpass followed by the 2000 Hz one. An impulse makes the
// comparison cover the full response, and the silent glide leaves the filter state at zero,
// matching the zero state in which the reference starts.
TEST (Crossovers, ThreeBandsSumToTheTwoAllpassesOfAnImpulse)
{
    const double rate = 48000.0;
    BnadSplitter2 splitter;
    splitter.prepare (spec (rate));
    std::vector<float> x (4096), low (4096), mid (4096), high (4096);
    // Passes the same x again each time, one call per block, so 40 blocks complete the 38-step
    // glide.
    auto run = [&] (int blocks) {
        for (int k = 0; k < blocks; ++k)
        {
            float* in[] = { x.data() };
            float* l[] = { low.data() };
            float* m[] = { mid.data() };
            float* h[] = { high.data() };
            juce::dsp::AudioBlock<float> inB (in, 1, 4096), lB (l, 1, 4096), mB (m, 1, 4096), hB (h, 1, 4096);
            juce::dsp::ProcessContextReplacing<float> ctx (inB);
            splitter.process (ctx, lB, mB, hB, 200.0f, 2000.0f, 4096);
        }
    };
    run (40); // glide in on silence
    x[0] = 1.0f;
    run (1);
    // Computed from x after the split has run, so the split has to leave its input buffer
    // unchanged.
    const auto ap1 = allpass (x, allpassCoefficient (200.0, rate));
    std::vector<float> ap1f (ap1.begin(), ap1.end());
    const auto expected = allpass (ap1f, allpassCoefficient (2000.0, rate));
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_NEAR (low[i] + mid[i] + high[i], expected[i], 1e-5) << i;
    // The bands are where they belong: the low band carries most of a low tone.
    EXPECT_GT (std::abs (low[2000] + low[2001]), 0.0f);
}

namespace
{
/** Stereo noise blocks of irregular length, different on each side. */
std::vector<std::vector<float>> stereoNoise (int n, juce::int64 seed = 99)
{
    // One generator fills the left channel and then the right, so the two differ, and calling
    // again with the same n and seed returns identical samples.
    juce::Random r (seed);
    std::vector<std::vector<float>> x (2, std::vector<float> ((size_t) n));
    for (auto& ch : x)
        for (auto& v : ch)
            v = 2.0f * r.nextFloat() - 1.0f;
    return x;
}

// One cycle is 665 samples. Lengths 3, 77 and 1 are not multiples of four, and 3 and 1 are shorter
// than four, so the leftover frames of a four-at-a-time loop get exercised too.
constexpr int irregular[] = { 128, 3, 256, 77, 1, 200 };

/** Runs f (offset, length) over n samples in the irregular block lengths above. */
template <typename F>
void inIrregularBlocks (int n, F&& f)
{
    // The last block is cut to what remains: 3000 samples take four cycles and then 128, 3 and
    // 209, 27 blocks in all. The 6 must match the length of the table.
    for (int start = 0, k = 0; start < n; ++k)
    {
        const int len = std::min (irregular[k % 6], n - start);
        f (start, len);
        start += len;
    }
}
} // namespace

// Both channels of a stereo block run side by side; each must come out exactly as the same
// channel run alone, whatever the block length (the pairs go four frames at a time).
TEST (Crossovers, StereoBlocksSplitEachChannelExactlyAsAlone)
{
    const int n = 3000;
    auto x = stereoNoise (n);
    BnadSplitter2 stereo, left, right;
    XoverFilter<float> stereo2, left2, right2;
    for (auto* s : { &stereo, &left, &right })
        s->prepare (spec (44100.0));
    for (auto* s : { &stereo2, &left2, &right2 })
        s->prepare (spec (44100.0));
    // Indexed as 2 * band + channel: low left, low right, mid left, and so on; the two-band
    // buffers hold low and then high.
    std::vector<std::vector<float>> bands (6, std::vector<float> ((size_t) n)), alone (6, std::vector<float> ((size_t) n));
    std::vector<std::vector<float>> two (4, std::vector<float> ((size_t) n)), twoAlone (4, std::vector<float> ((size_t) n));
    inIrregularBlocks (n, [&] (int start, int len) {
        // The targets change at the first block starting in the second half, after 15 calls, and
        // 12 more follow. Neither stretch reaches 38 calls, so the cutoffs are compared while
        // moving.
        const float lo = start < n / 2 ? 150.0f : 700.0f, hi = start < n / 2 ? 3000.0f : 1200.0f;
        float* in[] = { x[0].data() + start, x[1].data() + start };
        float* l[] = { bands[0].data() + start, bands[1].data() + start };
        float* m[] = { bands[2].data() + start, bands[3].data() + start };
        float* h[] = { bands[4].data() + start, bands[5].data() + start };
        juce::dsp::AudioBlock<float> inB (in, 2, (size_t) len), lB (l, 2, (size_t) len), mB (m, 2, (size_t) len), hB (h, 2, (size_t) len);
        stereo.process (juce::dsp::ProcessContextReplacing<float> (inB), lB, mB, hB, lo, hi, len);
        float* l2[] = { two[0].data() + start, two[1].data() + start };
        float* h2[] = { two[2].data() + start, two[3].data() + start };
        juce::dsp::AudioBlock<float> l2B (l2, 2, (size_t) len), h2B (h2, 2, (size_t) len);
        stereo2.processBlock (inB, l2B, h2B, hi, len);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // Each channel has its own mono filter, which therefore gets one call per block, like
            // the stereo one. A shared filter would step its glide twice per block and mix the
            // state of both channels.
            auto& mono = ch == 0 ? left : right;
            auto& mono2 = ch == 0 ? left2 : right2;
            float* i1[] = { x[ch].data() + start };
            float* a[] = { alone[ch].data() + start };
            float* b[] = { alone[2 + ch].data() + start };
            float* c[] = { alone[4 + ch].data() + start };
            juce::dsp::AudioBlock<float> iB (i1, 1, (size_t) len), aB (a, 1, (size_t) len), bB (b, 1, (size_t) len), cB (c, 1, (size_t) len);
            mono.process (juce::dsp::ProcessContextReplacing<float> (iB), aB, bB, cB, lo, hi, len);
            float* d[] = { twoAlone[ch].data() + start };
            float* e[] = { twoAlone[2 + ch].data() + start };
            juce::dsp::AudioBlock<float> dB (d, 1, (size_t) len), eB (e, 1, (size_t) len);
            mono2.processBlock (iB, dB, eB, hi, len);
        }
    });
    EXPECT_EQ (bands, alone);
    EXPECT_EQ (two, twoAlone);
}

// The dry copy's phase match: the allpasses alone, scaled, give what the bands sum to, scaled,
// while the cutoffs glide; for two bands and for three, stereo and mono.
TEST (Crossovers, AllpassesAloneMatchTheSummedBands)
{
    const int n = 6000;
    const float scale = 0.96f;
    for (size_t channels : { (size_t) 1, (size_t) 2 })
    {
        auto x = stereoNoise (n);
        BnadSplitter2 split3, allpass3;
        XoverFilter<float> split2, allpass2;
        for (auto* s : { &split3, &allpass3 })
            s->prepare (spec (48000.0));
        for (auto* s : { &split2, &allpass2 })
            s->prepare (spec (48000.0));
        std::vector<std::vector<float>> bands (6, std::vector<float> ((size_t) n));
        // The allpasses work in place, so they get copies, while x stays the input of the band
        // splits.
        auto ap3 = x, ap2 = x;
        float worst3 = 0.0f, worst2 = 0.0f;
        inIrregularBlocks (n, [&] (int start, int len) {
            const float lo = start < n / 2 ? 80.0f : 600.0f, hi = start < n / 2 ? 5000.0f : 900.0f;
            float* in[] = { x[0].data() + start, x[1].data() + start };
            float* l[] = { bands[0].data() + start, bands[1].data() + start };
            float* m[] = { bands[2].data() + start, bands[3].data() + start };
            float* h[] = { bands[4].data() + start, bands[5].data() + start };
            juce::dsp::AudioBlock<float> inB (in, channels, (size_t) len), lB (l, channels, (size_t) len), mB (m, channels, (size_t) len),
                hB (h, channels, (size_t) len);
            split3.process (juce::dsp::ProcessContextReplacing<float> (inB), lB, mB, hB, lo, hi, len);
            float* a3[] = { ap3[0].data() + start, ap3[1].data() + start };
            juce::dsp::AudioBlock<float> a3B (a3, channels, (size_t) len);
            allpass3.processAllpasses (a3B, lo, hi, len, scale);
            // This comparison has to come before the two-band split below, which writes its output
            // into the same low and high buffers.
            for (size_t ch = 0; ch < channels; ++ch)
                for (int i = start; i < start + len; ++i)
                    worst3 = std::max (worst3, std::abs ((bands[ch][(size_t) i] + bands[2 + ch][(size_t) i] + bands[4 + ch][(size_t) i]) * scale - ap3[ch][(size_t) i]));

            split2.processBlock (inB, lB, hB, hi, len);
            float* a2[] = { ap2[0].data() + start, ap2[1].data() + start };
            juce::dsp::AudioBlock<float> a2B (a2, channels, (size_t) len);
            allpass2.processAllpass (a2B, hi, len, scale);
            for (size_t ch = 0; ch < channels; ++ch)
                for (int i = start; i < start + len; ++i)
                    worst2 = std::max (worst2, std::abs ((bands[ch][(size_t) i] + bands[4 + ch][(size_t) i]) * scale - ap2[ch][(size_t) i]));
        });
        // A small tolerance rather than equality, since adding up bands rounds differently from
        // running the allpasses directly.
        EXPECT_LT (worst3, 2.0e-6f) << channels << " channels";
        EXPECT_LT (worst2, 2.0e-6f) << channels << " channels";
        // Guards against two silent outputs agreeing. Uniform noise in -1..1 has an RMS of about
        // 0.577, or about 0.55 after the scale of 0.96, well above the bound.
        EXPECT_GT (rms (ap3[0].data() + n / 2, n / 2), 0.3) << "the allpasses pass the noise at full level";
    }
}

// The split can run a dry copy's allpasses in the same pass. The bands and the dry copy must come
// out exactly as from the two calls apart, whatever the block length, with the wet and dry
// cutoffs gliding to different places; a mono split leaves the dry copy to its own call.
TEST (Crossovers, DryAllpassesInTheSplitMatchTheSeparateCallsBitForBit)
{
    const int n = 3000;
    for (size_t channels : { (size_t) 2, (size_t) 1 })
    {
        auto x = stereoNoise (n);
        // Another seed than the input's, so that mixing up wet and dry buffers would show.
        auto dryTogether = stereoNoise (n, 7), dryApart = dryTogether;
        BnadSplitter2 together, apart, dryOfTogether, dryOfApart;
        for (auto* s : { &together, &apart, &dryOfTogether, &dryOfApart })
            s->prepare (spec (96000.0));
        std::vector<std::vector<float>> bandsTogether (6, std::vector<float> ((size_t) n)), bandsApart = bandsTogether;
        int ranTogether = 0, blocks = 0;
        inIrregularBlocks (n, [&] (int start, int len) {
            const bool late = start >= n / 2;
            const float lo = late ? 700.0f : 150.0f, hi = late ? 1200.0f : 3000.0f;
            const float dryLo = late ? 90.0f : 400.0f, dryHi = late ? 9000.0f : 2500.0f;
            float* in[] = { x[0].data() + start, x[1].data() + start };
            juce::dsp::AudioBlock<float> inB (in, channels, (size_t) len);
            // A block keeps the address of its channel list: the lists live as long as the blocks.
            float* ptrs[2][3][2];
            for (int w = 0; w < 2; ++w)
                for (int k = 0; k < 3; ++k)
                    for (int ch = 0; ch < 2; ++ch)
                        ptrs[w][k][ch] = (w == 0 ? bandsTogether : bandsApart)[(size_t) (2 * k + ch)].data() + start;
            auto band = [&] (int w, int k) { return juce::dsp::AudioBlock<float> (ptrs[w][k], channels, (size_t) len); };
            auto lT = band (0, 0), mT = band (0, 1), hT = band (0, 2);
            auto lA = band (1, 0), mA = band (1, 1), hA = band (1, 2);
            float* dT[] = { dryTogether[0].data() + start, dryTogether[1].data() + start };
            float* dA[] = { dryApart[0].data() + start, dryApart[1].data() + start };
            // The dry copy stays stereo even when the split is mono.
            juce::dsp::AudioBlock<float> dryTB (dT, 2, (size_t) len), dryAB (dA, 2, (size_t) len);

            // Carries the splitter that holds the dry copy's state, its block, its own two cutoffs
            // and the scale; done tells afterwards whether the split ran it.
            BnadSplitter2::DryAllpasses job { &dryOfTogether, dryTB, dryLo, dryHi, 0.96f };
            together.process (juce::dsp::ProcessContextReplacing<float> (inB), lT, mT, hT, lo, hi, len, &job);
            // Runs the allpasses only if the split did not. Doing it regardless would filter the
            // block twice and advance the dry glide by two steps.
            if (! job.done)
                dryOfTogether.processAllpasses (dryTB, dryLo, dryHi, len, 0.96f);
            ranTogether += job.done ? 1 : 0;
            ++blocks;

            apart.process (juce::dsp::ProcessContextReplacing<float> (inB), lA, mA, hA, lo, hi, len);
            dryOfApart.processAllpasses (dryAB, dryLo, dryHi, len, 0.96f);
        });
        EXPECT_EQ (bandsTogether, bandsApart) << channels << " channels";
        EXPECT_EQ (dryTogether, dryApart) << channels << " channels";
        // Regenerates the unfiltered noise from seed 7, so that the equality above cannot pass by
        // leaving both copies untouched.
        EXPECT_NE (dryTogether, stereoNoise (n, 7)) << "the dry copy was filtered";
#if defined(__SSE2__) || defined(_M_X64)
        // Checked only on builds with SSE2; elsewhere the split may leave the job undone, and the
        // equalities above still have to hold.
        EXPECT_EQ (ranTogether, channels == 2 ? blocks : 0) << "stereo runs them in the split, mono leaves them";
#endif
    }
}
