// The three-band path's own work at 48 kHz in 128-sample stereo blocks: the engine's split into
// three bands, the dry copy's phase match through the allpasses those bands sum to, and both in one pass.

#include "BenchSupport.h"
#include "engine/BandSplitEngine.h"

namespace
{
constexpr int blockSize = 128;

void BM_ThreeBandSplit (benchmark::State& state)
{
    BnadSplitter2 splitter;
    splitter.prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> input (2, blockSize), low (2, blockSize), mid (2, blockSize), high (2, blockSize);
    qxbench::fillTestSignal (input);
    juce::dsp::AudioBlock<float> in (input), lo (low), mi (mid), hi (high);
    for (auto _ : state)
    {
        splitter.process (juce::dsp::ProcessContextReplacing<float> (in), lo, mi, hi, 200.0f, 2000.0f, blockSize);
        benchmark::DoNotOptimize (high.getReadPointer (1));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

void BM_ThreeBandDryAllpasses (benchmark::State& state)
{
    BnadSplitter2 splitter;
    splitter.prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    qxbench::fillTestSignal (input);
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        splitter.processAllpasses (block, 200.0f, 2000.0f, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

/** Both of the above in one call: the dry copy's allpasses in the split's free vector lanes. */
void BM_ThreeBandSplitWithDryAllpasses (benchmark::State& state)
{
    BnadSplitter2 splitter, drySplitter;
    splitter.prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
    drySplitter.prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
    juce::AudioBuffer<float> input (2, blockSize), low (2, blockSize), mid (2, blockSize), high (2, blockSize), buffer (2, blockSize);
    qxbench::fillTestSignal (input);
    juce::dsp::AudioBlock<float> in (input), lo (low), mi (mid), hi (high);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        BnadSplitter2::DryAllpasses dry { &drySplitter, juce::dsp::AudioBlock<float> (buffer), 200.0f, 2000.0f, 1.0f };
        splitter.process (juce::dsp::ProcessContextReplacing<float> (in), lo, mi, hi, 200.0f, 2000.0f, blockSize, &dry);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        benchmark::DoNotOptimize (high.getReadPointer (1));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}
} // namespace

BENCHMARK (BM_ThreeBandSplit);
BENCHMARK (BM_ThreeBandSplitWithDryAllpasses);
BENCHMARK (BM_ThreeBandDryAllpasses);
