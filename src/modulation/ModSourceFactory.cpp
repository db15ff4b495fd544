#include "ModSourceFactory.h"

#include "QxLfoEngine.h"
#include "QxMidiCcEngine.h"
#include "QxMidiMwEngine.h"
#include "QxMidiNoteEngine.h"
#include "QxMidiVelEngine.h"
#include "QxRndEngine.h"
#include "QxXyEngine.h"

bool qx::mod::hasEngine (int type) noexcept
{
    switch (type)
    {
        case Lfo:
        case Rnd:
        case Xy:
        case MidiNote:
        case MidiVelo:
        case MidiCc:
        case ModWheel: return true;
        default: return false;
    }
}

std::unique_ptr<QxModEngineBase> createModEngine (int sourceId, juce::ValueTree& root, MasterData& data)
{
    using namespace qx::mod;
    switch (typeOf (sourceId))
    {
        case Lfo: return std::make_unique<QxLfoEngine> (sourceId, root, data);
        case Rnd: return std::make_unique<QxRndEngine> (sourceId, root, data);
        case Xy: return std::make_unique<QxXyEngine> (sourceId, root, data);
        case MidiNote: return std::make_unique<QxMidiNoteEngine> (sourceId, root, data);
        case MidiVelo: return std::make_unique<QxMidiVelEngine> (sourceId, root, data);
        case MidiCc: return std::make_unique<QxMidiCcEngine> (sourceId, root, data);
        case ModWheel: return std::make_unique<QxMidiMwEngine> (sourceId, root, data);
        default: return nullptr;
    }
}
