/*
 * Decides which source types have an engine and builds the matching one from a source id. The rack
 * rebuild filters ids with the first function and constructs through the second, so the two
 * switches have to list the same types.
 */
#include "ModSourceFactory.h"

#include "QxEnvfEngine.h"
#include "QxGateSeqEngine.h"
#include "QxLfoEngine.h"
#include "QxMidiCcEngine.h"
#include "QxMidiMwEngine.h"
#include "QxMidiNoteEngine.h"
#include "QxMidiVelEngine.h"
#include "QxRndEngine.h"
#include "QxShaperEngine.h"
#include "QxStepSeqEngine.h"
#include "QxTwodLfoEngine.h"
#include "QxXyEngine.h"

// TwodLfoY and XyY are left out because their ids are the second outputs, 1000 above those of the
// TwodLfo and Xy engines. Macros are left out too: the host publishes their values itself.
bool qx::mod::hasEngine (int type) noexcept
{
    switch (type)
    {
        case Lfo:
        case TwodLfo:
        case Rnd:
        case Envf:
        case Xy:
        case StepSeq:
        case GateSeq:
        case Shaper:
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
    // Only the thousands choose the class: id 17002 gives 17, a StepSeq engine. The full id is
    // passed on, so instances of one type stay distinct.
    switch (typeOf (sourceId))
    {
        case Lfo: return std::make_unique<QxLfoEngine> (sourceId, root, data);
        case TwodLfo: return std::make_unique<QxTwodLfoEngine> (sourceId, root, data);
        case Rnd: return std::make_unique<QxRndEngine> (sourceId, root, data);
        case Envf: return std::make_unique<QxEnvfEngine> (sourceId, root, data);
        case Xy: return std::make_unique<QxXyEngine> (sourceId, root, data);
        case StepSeq: return std::make_unique<QxStepSeqEngine> (sourceId, root, data);
        case GateSeq: return std::make_unique<QxGateSeqEngine> (sourceId, root, data);
        case Shaper: return std::make_unique<QxShaperEngine> (sourceId, root, data);
        case MidiNote: return std::make_unique<QxMidiNoteEngine> (sourceId, root, data);
        case MidiVelo: return std::make_unique<QxMidiVelEngine> (sourceId, root, data);
        case MidiCc: return std::make_unique<QxMidiCcEngine> (sourceId, root, data);
        case ModWheel: return std::make_unique<QxMidiMwEngine> (sourceId, root, data);
        // The host checks for this null and leaves the source out of its list.
        default: return nullptr;
    }
}
