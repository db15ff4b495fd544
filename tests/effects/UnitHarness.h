#pragma once

#include <memory>
#include <vector>

#include "TestSignals.h"
#include "core/MasterData.h"
#include "engine/FxUnitFactory.h"
#include "engine/QxFxEngineBase.h"

namespace qxtest
{
using Channels = std::vector<std::vector<float>>;

/** One effect unit, built by the factory the way a lane builds it: a "mastertree" root with the
    unit's child "F" + id holding the given properties, a data model with its work blocks, then
    load and prepare. Render stereo (or mono-duplicated) signals through it in blocks. */
struct UnitHarness
{
    UnitHarness (int unitId, std::initializer_list<std::pair<const char*, juce::var>> properties = {},
                 double rate = 48000.0, int blockSize = 256)
        : sampleRate (rate), maxBlock (blockSize), data (undo), root ("mastertree")
    {
        for (size_t i = 0; i < memory.size(); ++i)
        {
            data.workBlks[i] = juce::dsp::AudioBlock<float> (memory[i], i == 0 ? 1 : 2, (size_t) blockSize, 16);
            data.workBlks[i].clear();
        }
        juce::ValueTree child (QxFxEngineBase::childTypeFor (unitId));
        for (const auto& [name, value] : properties)
            child.setProperty (name, value, nullptr);
        root.appendChild (child, nullptr);
        data.setValueTreeToCashedVt (root);
        unit = createFxEngine (unitId, root, data);
        if (unit == nullptr)
            return;
        if (unit->getType() != 51)
            unit->loadUnitStateFromVt (unit->getUnitTree());
        unit->prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    /** Changes a property of the unit's child, as a panel does (reaches the unit at once). */
    void set (const char* name, juce::var value) { root.getChildWithName (QxFxEngineBase::childTypeFor (unit->getUnitId())).setProperty (name, value, nullptr); }

    /** Renders left/right through the unit in blocks of blockSize (the prepared size by default). */
    Channels render (const std::vector<float>& left, const std::vector<float>& right, int blockSize = 0)
    {
        blockSize = blockSize > 0 ? blockSize : maxBlock;
        Channels out { left, right };
        for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
        {
            const auto n = std::min ((size_t) blockSize, left.size() - start);
            float* ch[] = { out[0].data() + start, out[1].data() + start };
            juce::dsp::AudioBlock<float> block (ch, 2, n);
            juce::dsp::ProcessContextReplacing<float> ctx (block);
            unit->process (ctx);
            unit->updateDispSig();
        }
        return out;
    }

    Channels renderMono (const std::vector<float>& x, int blockSize = 0) { return render (x, x, blockSize); }

    /** The display value the unit published under its display-key base + subKey. */
    float displayValue (int subKey) const { return data.dispVals.get (unit->getUnitId() * 100 + subKey); }

    /** Sets what a modulation source outputs this block. */
    void setSourceValue (int sourceId, float value) { data.modVals.set (sourceId, value); }

    double sampleRate;
    int maxBlock;
    juce::UndoManager undo;
    MasterData data;
    juce::ValueTree root;
    std::array<juce::HeapBlock<char>, 10> memory;
    std::unique_ptr<QxFxEngineBase> unit;
};
} // namespace qxtest
