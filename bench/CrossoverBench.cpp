// The three-band path's own work at 48 kHz in 128-sample stereo blocks: the engine's split into
// three bands, and the dry copy's phase match through the allpasses those bands sum to.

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
} // namespace

BENCHMARK (BM_ThreeBandSplit);
BENCHMARK (BM_ThreeBandDryAllpasses);
