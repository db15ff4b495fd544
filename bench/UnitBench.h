#pragma once

#include <array>
#include <memory>

#include "BenchSupport.h"
#include "core/MasterData.h"
#include "engine/FxUnitFactory.h"
#include "engine/QxFxEngineBase.h"

namespace qxbench
{
/** One effect unit built by the factory with the given properties, on a data model of its own
    with work blocks of blockSize samples, loaded and prepared for stereo blocks of that size. */
struct BenchUnit
{
    BenchUnit (int unitId, std::initializer_list<std::pair<const char*, juce::var>> properties, int blockSize) : data (undo)
    {
        for (size_t i = 0; i < memory.size(); ++i)
            data.workBlks[i] = juce::dsp::AudioBlock<float> (memory[i], i == 0 ? 1 : 2, (size_t) blockSize, 16);
        juce::ValueTree child ("F" + juce::String (unitId));
        for (const auto& [name, value] : properties)
            child.setProperty (name, value, nullptr);
        root.appendChild (child, nullptr);
        unit = createFxEngine (unitId, root, data);
        unit->loadUnitStateFromVt (unit->getUnitTree());
        unit->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    /** Processes the buffer in place. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        unit->process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    juce::UndoManager undo;
    MasterData data;
    std::array<juce::HeapBlock<char>, 10> memory;
    juce::ValueTree root { "mastertree" };
    std::unique_ptr<QxFxEngineBase> unit;
};

/** Runs one effect unit, built by the factory with the given properties, on a stereo block of
    blockSize samples per iteration and reports its real-time factor. */
inline void runUnit (benchmark::State& state, int unitId, std::initializer_list<std::pair<const char*, juce::var>> properties = {},
                     int blockSize = 128)
{
    BenchUnit bench (unitId, properties, blockSize);
    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    fillTestSignal (input);
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        bench.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state, blockSize);
}
} // namespace qxbench
