#include <gtest/gtest.h>

#include <thread>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

using namespace qxtest;

namespace
{
constexpr int limiterId = qx::fx::Limiter * 1000 + 100;
constexpr int limiterLatency48k = 96; // its 2 ms of look-ahead

/** A one-band state whose lane 0 holds the given units (an empty list: no unit at all). */
juce::MemoryBlock laneState (const std::vector<int>& ids)
{
    ProcessorHarness s (48000.0, 512);
    s.setRouting (0, 1);
    s.setLane (0, ids);
    juce::MemoryBlock blob;
    s.proc->getStateInformation (blob);
    return blob;
}

void setState (AudioPluginAudioProcessor& p, const juce::MemoryBlock& blob)
{
    p.setStateInformation (blob.getData(), (int) blob.getSize());
}

std::vector<float> noise (int n, float amplitude, int seed = 7)
{
    juce::Random random (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return x;
}

/** Lag (0..maxLag) at which y best matches x, over the samples from..to of y. */
int bestLag (const std::vector<float>& x, const std::vector<float>& y, int from, int to, int maxLag)
{
    int best = 0;
    double bestSum = -1.0;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += (double) y[(size_t) i] * x[(size_t) (i - lag)];
        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}
} // namespace

// A host that reads the latency when it activates the plug-in (or bounces at once) must get the
// latency of the chain that its first block runs: the chain installed with the audio stopped is
// reported before the call that installed it returns, without a block or a message in between.
TEST (HostLatency, IsKnownBeforeTheFirstBlock)
{
    const auto limiter = laneState ({ limiterId });
    const auto empty = laneState ({});

    {
        SCOPED_TRACE ("loaded, then prepared");
        AudioPluginAudioProcessor p;
        setState (p, limiter);
        p.prepareToPlay (48000.0, 512);
        EXPECT_EQ (p.getLatencySamples(), limiterLatency48k);
    }
    {
        SCOPED_TRACE ("prepared, then loaded before any block");
        AudioPluginAudioProcessor p;
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> none (3, 0); // a host's call without audio is not playing
        juce::MidiBuffer midi;
        p.processBlock (none, midi);
        setState (p, limiter);
        EXPECT_EQ (p.getLatencySamples(), limiterLatency48k);
        setState (p, empty);
        EXPECT_EQ (p.getLatencySamples(), 0);
    }
    {
        SCOPED_TRACE ("loaded after the host released the audio");
        ProcessorHarness h (48000.0, 512);
        h.settle (0.1);
        h.proc->releaseResources();
        setState (*h.proc, limiter);
        EXPECT_EQ (h.proc->getLatencySamples(), limiterLatency48k);
        h.proc->prepareToPlay (44100.0, 256);
        EXPECT_EQ (h.proc->getLatencySamples(), 88) << "the look-ahead follows the new rate";
    }
    {
        SCOPED_TRACE ("loaded after the host stopped calling");
        ProcessorHarness h (48000.0, 512);
        h.settle (0.1);
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
        setState (*h.proc, limiter);
        EXPECT_EQ (h.proc->getLatencySamples(), limiterLatency48k);
        // The first block runs the limiter, and the dry path follows the same latency.
        h.setParam ("Z_q", 0.0f);
        h.settle (0.2);
        const auto out = h.renderMono (impulse (2048, 100));
        EXPECT_EQ (indexOfPeak (out[0].data(), 2048), 100 + limiterLatency48k);
    }
}

// While the audio runs, a load reaches the host from the audio thread once the lane has taken
// the new chain.
TEST (HostLatency, ALoadWhilePlayingIsReportedAfterTheLaneTookIt)
{
    ProcessorHarness h (48000.0, 512);
    h.settle (0.1);
    setState (*h.proc, laneState ({ limiterId }));
    h.settle (0.1);
    ProcessorHarness::pumpUntil ([&] { return h.proc->getLatencySamples() == limiterLatency48k; }, 5000);
    EXPECT_EQ (h.proc->getLatencySamples(), limiterLatency48k);
}

// The host's bypass keeps the track's time: the output moves over to the input delayed by the
// latency the host was told, without a click, and back.
TEST (HostBypass, KeepsTheReportedLatencyAndSwitchesWithoutAStep)
{
    ProcessorHarness h (48000.0, 256);
    setState (*h.proc, laneState ({ limiterId }));
    ASSERT_EQ (h.proc->getLatencySamples(), limiterLatency48k);
    const int latency = h.proc->getLatencySamples();

    // Noise for the alignment, a low tone for the steps: a switch to a signal out of time (or a
    // hard cut) would jump by far more than the tone moves from one sample to the next.
    const int block = 256;
    const int n = 188 * block;
    const int bypassFrom = 62 * block, bypassTo = 125 * block;
    for (const bool tone : { false, true })
    {
        SCOPED_TRACE (tone ? "tone" : "noise");
        const auto x = tone ? sine (110.0, 48000.0, n, 0.25f) : noise (n, 0.25f);
        h.settle (0.2);
        std::vector<float> y ((size_t) n);
        juce::AudioBuffer<float> buffer (3, block);
        juce::MidiBuffer midi;
        for (int start = 0; start < n; start += block)
        {
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, x.data() + start, block);
            if (start >= bypassFrom && start < bypassTo)
                h.proc->processBlockBypassed (buffer, midi);
            else
                h.proc->processBlock (buffer, midi);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + block, y.begin() + start);
        }

        if (! tone)
        {
            EXPECT_EQ (bestLag (x, y, 2000, bypassFrom, 400), latency) << "processing";
            EXPECT_EQ (bestLag (x, y, bypassFrom + 4800, bypassTo, 400), latency) << "bypassed";
            EXPECT_EQ (bestLag (x, y, bypassTo + 4800, n, 400), latency) << "processing again";
            // Once the crossfade is over, the bypassed output is the input, delayed.
            float worst = 0.0f;
            for (int i = bypassFrom + 4800; i < bypassTo; ++i)
                worst = std::max (worst, std::abs (y[(size_t) i] - x[(size_t) (i - latency)]));
            EXPECT_LT (worst, 1e-5f);
        }
        else
        {
            // The signal's own steps: the largest from one sample to the next while processed
            // and while bypassed, away from the switches.
            auto largestStep = [&] (int from, int to) {
                float step = 0.0f;
                for (int i = from; i < to; ++i)
                    step = std::max (step, std::abs (y[(size_t) i] - y[(size_t) i - 1]));
                return step;
            };
            const float own = std::max ({ largestStep (4800, bypassFrom - 512), largestStep (bypassFrom + 4800, bypassTo - 512),
                                          largestStep (bypassTo + 4800, n) });
            ASSERT_GT (own, 0.001f);
            for (int edge : { bypassFrom, bypassTo })
                EXPECT_LE (largestStep (edge - 512, edge + 4800), 1.05f * own) << "switch at " << edge;
        }
    }
}
