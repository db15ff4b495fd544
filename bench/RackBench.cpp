// Whole-plug-in cost at 48 kHz in 128-sample stereo blocks of noise: the heavy rack, the empty
// three-band and one-band paths, and a bare pass-through processor driven the same way, the
// measure the empty paths are compared with.

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "HeavyRack.h"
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

/** A processor of the same buses that does nothing: what a host pays for the call alone. */
class PassThroughProcessor final : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                              .withInput ("Sidechain", juce::AudioChannelSet::mono(), true))
    {
    }

    const juce::String getName() const override { return "pass-through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        juce::ScopedNoDenormals noDenormals;
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

void BM_HeavyRack (benchmark::State& state) { runOurs (state, 2, true); }
void BM_EmptyThreeBands (benchmark::State& state) { runOurs (state, 2, false); }
void BM_EmptyOneBand (benchmark::State& state) { runOurs (state, 0, false); }
void BM_PassThroughProcessor (benchmark::State& state)
{
    PassThroughProcessor processor;
    processor.prepareToPlay (qxbench::sampleRate, blockSize);
    timeProcessor (state, processor);
}
} // namespace

BENCHMARK (BM_HeavyRack);
BENCHMARK (BM_EmptyThreeBands);
BENCHMARK (BM_EmptyOneBand);
BENCHMARK (BM_PassThroughProcessor);
