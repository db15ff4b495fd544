// Whole-plug-in cost: processBlock at 48 kHz for several block sizes.

#include "BenchSupport.h"
#include "core/PluginProcessor.h"

namespace
{
void runProcessor (benchmark::State& state, bool masterPower)
{
    const int blockSize = (int) state.range (0);
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (qxbench::sampleRate, blockSize);
    if (! masterPower)
        processor.apvts.getParameter ("Z_q")->setValueNotifyingHost (0.0f);
    juce::AudioBuffer<float> input (3, blockSize), buffer (3, blockSize);
    qxbench::fillTestSignal (input);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 3; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

void BM_ProcessBlockDefaults (benchmark::State& state) { runProcessor (state, true); }
void BM_ProcessBlockPowerOff (benchmark::State& state) { runProcessor (state, false); }
} // namespace

BENCHMARK (BM_ProcessBlockDefaults)->Arg (32)->Arg (128)->Arg (512);
BENCHMARK (BM_ProcessBlockPowerOff)->Arg (32)->Arg (128)->Arg (512);
