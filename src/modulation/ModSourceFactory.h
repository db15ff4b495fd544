#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

class MasterData;
class QxModEngineBase;

// Source ids are type x 1000 + instance; the type decides the engine.
namespace qx::mod
{
enum SourceType
{
    Lfo = 10,
    TwodLfo = 11,
    TwodLfoY = 12,
    Rnd = 13,
    Envf = 14,
    Xy = 15,
    XyY = 16,
    StepSeq = 17,
    GateSeq = 18,
    Shaper = 19,
    Macro = 20,
    MidiNote = 21,
    MidiVelo = 22,
    MidiCc = 23,
    ModWheel = 24,
    NotePad = 25
};

/** The type of a source id (integer division by 1000; negative ids have none). */
inline int typeOf (int sourceId) noexcept { return sourceId >= 0 ? sourceId / 1000 : -1; }

/** Whether ids of this type get an engine. */
bool hasEngine (int type) noexcept;
} // namespace qx::mod

/** Builds the engine of a source id with its defaults, bound to its "M" + id child of root (not
    yet loaded or prepared); nullptr for a type without an engine. Message thread. */
std::unique_ptr<QxModEngineBase> createModEngine (int sourceId, juce::ValueTree& root, MasterData& data);
