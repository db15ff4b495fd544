// Whole-plug-in cost through a host, at 48 kHz in 128-sample stereo blocks of noise: the built
// bundle loaded by the framework's VST3 hosting, as a DAW loads it, beside a bundle that does
// nothing (bench/passthrough) loaded and driven the same way. The empty paths' cost is read as a
// ratio to that pass-through: both pay the host's and the VST3 wrapper's share of every call.
//
// QX_BENCH_BUNDLE names another build of the plug-in to time in place of this one (an older
// commit's bundle, say); the states are written by this build's processor.

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "HeavyRack.h"
#include "core/PluginProcessor.h"
#include "qxhost/OfflineHost.h"

namespace
{
constexpr int blockSize = 128;

juce::File ourBundle()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("QX_BENCH_BUNDLE", {});
    return juce::File (named.isNotEmpty() ? named : juce::String (QX_BENCH_DEFAULT_BUNDLE));
}

/** The host's state blob for our processor with the given band mode, with or without the heavy rack. */
juce::MemoryBlock hostState (int bandMode, bool heavyRack)
{
    AudioPluginAudioProcessor processor;
    if (heavyRack)
        qxrack::addHeavyRack (processor.masterTree);
    processor.masterTree.setProperty ("Z_a", bandMode, nullptr);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return OfflineHost::wrapPluginState (state);
}

/** Loads a bundle, gives it a state when one is given, lets it settle (its engines are rebuilt
    on the message thread after a load while audio runs), then times processBlock. Every
    iteration copies the input in (the main pair and the side chain) and processes it in place. */
void timeHosted (benchmark::State& state, const juce::File& bundle, const juce::MemoryBlock* pluginState)
{
    juce::String error;
    auto plugin = OfflineHost::load (bundle, qxbench::sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    const int channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> input (channels, blockSize), buffer (channels, blockSize);
    juce::Random random (11);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
    juce::MidiBuffer midi;
    auto once = [&] {
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, blockSize);
        plugin->processBlock (buffer, midi);
    };

    if (pluginState != nullptr)
        plugin->setStateInformation (pluginState->getData(), (int) pluginState->getSize());
    // A second and a half of audio with the message loop turning between blocks: the load's
    // rebuild lands, and the fades and smoothers settle.
    for (int i = 0; i < 560; ++i)
    {
        once();
        if (i % 4 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    for (auto _ : state)
    {
        once();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
    state.counters["latency"] = plugin->getLatencySamples();
}

void BM_HostedPassThrough (benchmark::State& state) { timeHosted (state, juce::File (QX_BENCH_PASSTHROUGH_BUNDLE), nullptr); }

void BM_HostedEmptyOneBand (benchmark::State& state)
{
    const auto blob = hostState (0, false);
    timeHosted (state, ourBundle(), &blob);
}

void BM_HostedEmptyThreeBands (benchmark::State& state)
{
    const auto blob = hostState (2, false);
    timeHosted (state, ourBundle(), &blob);
}

void BM_HostedHeavyRack (benchmark::State& state)
{
    const auto blob = hostState (2, true);
    timeHosted (state, ourBundle(), &blob);
}
} // namespace

BENCHMARK (BM_HostedPassThrough);
BENCHMARK (BM_HostedEmptyOneBand);
BENCHMARK (BM_HostedEmptyThreeBands);
BENCHMARK (BM_HostedHeavyRack);
