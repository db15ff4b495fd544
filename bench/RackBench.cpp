// Whole-plug-in cost at 48 kHz in 128-sample stereo blocks of noise: the heavy rack, the empty
// three-band and one-band paths, and a bare pass-through processor driven the same way, the
// measure the empty paths are compared with.

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "HeavyRack.h"
#include "passthrough/PassThroughPlugin.h"
#include "core/PluginProcessor.h"

namespace
{
constexpr int blockSize = 128;

/** Quiet stereo noise on the main input and the side chain. */
void fillNoise (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (11);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
}

/** Times processBlock of a prepared processor: every iteration copies the input in (three
    channels: the main pair and the side chain) and processes it in place. */
void timeProcessor (benchmark::State& state, juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> input (3, blockSize), buffer (3, blockSize);
    fillNoise (input);
    juce::MidiBuffer midi;
    auto once = [&] {
        for (int ch = 0; ch < 3; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, blockSize);
        processor.processBlock (buffer, midi);
    };
    // A second of audio first: chains installed, fades and smoothers settled.
    for (int i = 0; i < (int) qxbench::sampleRate / blockSize; ++i)
        once();
    for (auto _ : state)
    {
        once();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

/** Our processor with the given band mode (and optionally the heavy rack), the state written
    before prepareToPlay so that the chains run from the first block. */
void runOurs (benchmark::State& state, int bandMode, bool heavyRack)
{
    AudioPluginAudioProcessor processor;
    if (heavyRack)
        qxrack::addHeavyRack (processor.masterTree);
    processor.masterTree.setProperty ("Z_a", bandMode, nullptr);
    processor.prepareToPlay (qxbench::sampleRate, blockSize);
    timeProcessor (state, processor);
    if (heavyRack && processor.getEngine().getModEngine().activeSourceIds().size() != 8)
        state.SkipWithError ("the sources were not built");
}

void BM_HeavyRack (benchmark::State& state) { runOurs (state, 2, true); }
void BM_EmptyThreeBands (benchmark::State& state) { runOurs (state, 2, false); }
void BM_EmptyOneBand (benchmark::State& state) { runOurs (state, 0, false); }
void BM_PassThroughProcessor (benchmark::State& state)
{
    PassThroughPlugin processor;
    processor.prepareToPlay (qxbench::sampleRate, blockSize);
    timeProcessor (state, processor);
}
} // namespace

BENCHMARK (BM_HeavyRack);
BENCHMARK (BM_EmptyThreeBands);
BENCHMARK (BM_EmptyOneBand);
BENCHMARK (BM_PassThroughProcessor);
