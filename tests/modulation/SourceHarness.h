#pragma once

#include <memory>
#include <vector>

#include "core/MasterData.h"
#include "modulation/ModSourceFactory.h"
#include "modulation/QxModEngineBase.h"

namespace qxtest
{
/** One modulation source, built the way the modulation host builds it: a "mastertree" root with
    the source's child "M" + id holding the given properties, a data model with its work blocks,
    then load and prepare. Blocks are rendered through `process` and `updateDispSig`; the test
    reads what the source published in the data model's maps. */
struct SourceHarness
{
    SourceHarness (int sourceId, std::initializer_list<std::pair<const char*, juce::var>> properties = {},
                   double rate = 48000.0, int blockSize = 128)
        : id (sourceId), sampleRate (rate), maxBlock (blockSize), data (undo), root ("mastertree")
    {
        for (size_t i = 0; i < memory.size(); ++i)
        {
            data.workBlks[i] = juce::dsp::AudioBlock<float> (memory[i], i == 0 ? 1 : 2, (size_t) blockSize, 16);
            data.workBlks[i].clear();
        }
        juce::ValueTree child (QxModEngineBase::childTypeFor (sourceId));
        for (const auto& [name, value] : properties)
            child.setProperty (name, value, nullptr);
        root.appendChild (child, nullptr);
        data.setValueTreeToCashedVt (root);
        source = createModEngine (sourceId, root, data);
        if (source == nullptr)
            return;
        source->loadUnitStateFromVt (source->getSourceTree());
        source->prepare ({ rate, (juce::uint32) blockSize, 2 });
        audio.setSize (2, blockSize);
        audio.clear();
    }

    /** Changes a property of the source's child, as a panel does (reaches the source at once). */
    void set (const char* name, juce::var value) { root.getChildWithName (QxModEngineBase::childTypeFor (id)).setProperty (name, value, nullptr); }

    /** Renders one block of n samples (the prepared size by default); returns the published value. */
    float block (int n = 0)
    {
        n = n > 0 ? n : maxBlock;
        juce::dsp::AudioBlock<float> b (audio);
        auto sub = b.getSubBlock (0, (size_t) n);
        juce::dsp::ProcessContextReplacing<float> ctx (sub);
        source->process (ctx);
        source->updateDispSig();
        return value();
    }

    /** Renders numSamples in blocks of blockSize; returns the value published after each block. */
    std::vector<float> run (int numSamples, int blockSize = 0)
    {
        blockSize = blockSize > 0 ? blockSize : maxBlock;
        std::vector<float> values;
        for (int done = 0; done < numSamples; done += blockSize)
            values.push_back (block (std::min (blockSize, numSamples - done)));
        return values;
    }

    float value (int offset = 0) const { return data.modVals.get (id + offset); }
    float display (int subKey) const { return data.srcDispVals.get (id * 100 + subKey); }
    int flag (int offset = 0) const { return data.srcFlags.get (id + offset); }
    const float* output (int channel = 0) const { return source->getOutputBlock().getChannelPointer ((size_t) channel); }

    int id;
    double sampleRate;
    int maxBlock;
    juce::UndoManager undo;
    MasterData data;
    juce::ValueTree root;
    std::array<juce::HeapBlock<char>, 10> memory;
    std::unique_ptr<QxModEngineBase> source;
    juce::AudioBuffer<float> audio;
};

/** The LFO-curve value (0..1) for a free rate in Hz: rate (x) = 0.01 + 19.99 (300^x - 1) / 299. */
inline float lfoRateValue (double hz) { return (float) (std::log (1.0 + (hz - 0.01) * 299.0 / 19.99) / std::log (300.0)); }

/** The note-value choice (0..1) of note-length index k (0 = 64 bars .. 25 = 1/64 bar). */
inline float noteValue (int k) { return ((float) k + 0.5f) / 25.5f; }
} // namespace qxtest
