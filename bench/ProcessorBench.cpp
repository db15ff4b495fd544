// Whole-plug-in cost: processBlock at 48 kHz for several block sizes, at defaults (three bands,
// empty lanes), with master power off, and with three lanes of eight light units each.

#include "BenchSupport.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"

namespace
{
struct ProcessorRig
{
    explicit ProcessorRig (int blockSize) : input (3, blockSize), buffer (3, blockSize)
    {
        processor.prepareToPlay (qxbench::sampleRate, blockSize);
        qxbench::fillTestSignal (input);
    }

    void processOnce()
    {
        for (int ch = 0; ch < 3; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, buffer.getNumSamples());
        processor.processBlock (buffer, midi);
    }

    /** Lets lane rebuilds and fades finish before timing. */
    void settle()
    {
        for (int i = 0; i < (int) (qxbench::sampleRate / buffer.getNumSamples()); ++i)
            processOnce();
    }

    AudioPluginAudioProcessor processor;
    juce::AudioBuffer<float> input, buffer;
    juce::MidiBuffer midi;
};

void runProcessor (benchmark::State& state, bool masterPower, bool withUnits)
{
    const int blockSize = (int) state.range (0);
    ProcessorRig rig (blockSize);
    if (! masterPower)
        rig.processor.apvts.getParameter ("Z_q")->setValueNotifyingHost (0.0f);
    if (withUnits)
    {
        // Eight Utility units per lane: the engine's own overhead plus eight light units.
        auto& tree = rig.processor.masterTree;
        for (int lane = 0; lane < 3; ++lane)
        {
            std::vector<int> ids;
            for (int k = 0; k < 8; ++k)
            {
                const int id = 48000 + 100 + lane * 8 + k;
                juce::ValueTree child ("F" + juce::String (id));
                child.setProperty ("a", 1, nullptr);
                tree.appendChild (child, nullptr);
                ids.push_back (id);
            }
            tree.setProperty (qx::order::laneOrderProperty (lane), qx::order::writeFx (ids), nullptr);
        }
    }
    rig.settle();
    for (auto _ : state)
    {
        rig.processOnce();
        benchmark::DoNotOptimize (rig.buffer.getReadPointer (0));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

void BM_ProcessBlockDefaults (benchmark::State& state) { runProcessor (state, true, false); }
void BM_ProcessBlockPowerOff (benchmark::State& state) { runProcessor (state, false, false); }
void BM_ProcessBlockThreeLanesOfEightUnits (benchmark::State& state) { runProcessor (state, true, true); }
} // namespace

BENCHMARK (BM_ProcessBlockDefaults)->Arg (32)->Arg (128)->Arg (512);
BENCHMARK (BM_ProcessBlockPowerOff)->Arg (32)->Arg (128)->Arg (512);
BENCHMARK (BM_ProcessBlockThreeLanesOfEightUnits)->Arg (128);
