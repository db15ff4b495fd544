// Modulation cost: eight LFOs and eight random sources rendered by the modulation host, each
// modulating a parameter, at 48 kHz.

#include <array>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "core/OrderStrings.h"
#include "core/PluginProcessor.h"
#include "modulation/ModEngineMain.h"

namespace
{
std::vector<int> sixteenSources()
{
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i)
    {
        ids.push_back (10100 + i);
        ids.push_back (13100 + i);
    }
    return ids;
}

/** The sources' children: LFO i's morph follows random source i, random source i's smoothing
    follows LFO i, so that every source modulates a parameter and every source evaluates one. */
void addSourceChildren (juce::ValueTree& root)
{
    for (int i = 0; i < 8; ++i)
    {
        juce::ValueTree lfo ("M" + juce::String (10100 + i));
        lfo.setProperty ("d", 1 + i, nullptr);
        lfo.setProperty ("e", 9 + i, nullptr);
        lfo.setProperty ("f0", 0.1f * (float) i, nullptr);
        lfo.setProperty ("i", 0.1f * (float) i, nullptr);
        lfo.setProperty ("g1", 13100 + i, nullptr);
        lfo.setProperty ("g2", 50, nullptr);
        root.appendChild (lfo, nullptr);

        juce::ValueTree rnd ("M" + juce::String (13100 + i));
        rnd.setProperty ("d", i % 2, nullptr);
        rnd.setProperty ("e0", 0.9f, nullptr);
        rnd.setProperty ("f0", 0.3f, nullptr);
        rnd.setProperty ("f1", 10100 + i, nullptr);
        rnd.setProperty ("f2", 40, nullptr);
        root.appendChild (rnd, nullptr);
    }
}

/** The modulation host alone, built over a data model with its work blocks. */
void BM_ModulationHost8Lfo8Rnd (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::UndoManager undo;
    MasterData data (undo);
    std::array<juce::HeapBlock<char>, 10> memory;
    for (size_t i = 0; i < memory.size(); ++i)
        data.workBlks[i] = juce::dsp::AudioBlock<float> (memory[i], i == 0 ? 1 : 2, (size_t) blockSize, 16);
    juce::ValueTree root ("mastertree");
    addSourceChildren (root);
    root.setProperty ("Z_b", qx::order::writeMod (sixteenSources()), nullptr);
    data.modSrcData.setValueTreeToCashedVt (root);

    ModEngineMain host (root, data);
    host.prepare ({ qxbench::sampleRate, (juce::uint32) blockSize, 2 });
    data.modSrcData.updateModOrder();
    data.modSrcData.requestRebuild (false);

    juce::AudioBuffer<float> buffer (2, blockSize);
    qxbench::fillTestSignal (buffer);
    juce::dsp::AudioBlock<float> block (buffer);
    host.process (juce::dsp::ProcessContextReplacing<float> (block));
    if (host.activeSourceIds().size() != 16)
        state.SkipWithError ("the sources were not built");
    for (auto _ : state)
    {
        host.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (data.modVals.get (10100));
    }
    qxbench::reportRealTimeFactor (state, blockSize);
}

/** The whole plug-in with the same sixteen sources in its rack. */
void BM_ProcessorWith8Lfo8Rnd (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    AudioPluginAudioProcessor processor;
    processor.prepareToPlay (qxbench::sampleRate, blockSize);
    addSourceChildren (processor.masterTree);
    processor.masterTree.setProperty ("Z_b", qx::order::writeMod (sixteenSources()), nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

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
    if (processor.getEngine().getModEngine().activeSourceIds().size() != 16)
        state.SkipWithError ("the sources were not built");
    qxbench::reportRealTimeFactor (state, blockSize);
}
} // namespace

BENCHMARK (BM_ModulationHost8Lfo8Rnd)->Arg (32)->Arg (128)->Arg (512);
BENCHMARK (BM_ProcessorWith8Lfo8Rnd)->Arg (128);
