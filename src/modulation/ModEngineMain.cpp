#include "ModEngineMain.h"

#include <algorithm>

#include "ModSourceFactory.h"
#include "core/MasterData.h"
#include "engine/QxTreeBinding.h"

ModEngineMain::ModEngineMain (juce::ValueTree& root, MasterData& data)
    : master (data), model (data.modSrcData), rootTree (root)
{
    // The rack model outlives or predeceases the host depending on who owns them: the hook
    // reaches the host only while it exists.
    hookTarget = std::make_shared<ModEngineMain*> (this);
    model.onRebuildRequest = [target = std::weak_ptr<ModEngineMain*> (hookTarget)] {
        if (auto host = target.lock())
            (*host)->rebuildFromModel();
    };
}

ModEngineMain::~ModEngineMain()
{
    hookTarget.reset();
    // Teardown runs with the audio stopped and may follow the data model's: nothing here touches it.
    lists.clear();
}

//==============================================================================
void ModEngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    const juce::ScopedLock sl (builderLock);
    modSpec = spec;
    lists.forEachUnit ([&spec] (QxModEngineBase& source) { source.prepare (spec); });
    reset();
}

void ModEngineMain::reset()
{
    master.blkSamples = 0;
    const auto& active = lists.running();
    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->reset();
}

void ModEngineMain::loopBackToStart() noexcept
{
    const auto& active = lists.running();
    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->loopBackToStart();
}

void ModEngineMain::silenceDeparted (const SourceList& outgoing, const SourceList& incoming) noexcept
{
    const auto incomingEnd = incoming.units.begin() + incoming.size;
    for (int i = 0; i < outgoing.size; ++i)
    {
        const int id = outgoing.units[(size_t) i]->getSourceId();
        const bool stays = std::any_of (incoming.units.begin(), incomingEnd, [id] (auto* s) { return s->getSourceId() == id; });
        if (stays)
            continue;
        // A source that is gone reads 0, like one that never existed.
        for (int key : { id, id + secondOutputOffset })
            if (master.modVals.contains (key))
                master.modVals.set (key, 0.0f);
    }
}

void ModEngineMain::applyWaitingChanges() noexcept
{
    if (SourceList* incoming = lists.takePending())
    {
        silenceDeparted (lists.running(), *incoming);
        lists.install (incoming);
    }
}

void ModEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept
{
    lists.retryDeferred();
    applyWaitingChanges();

    master.blkSamples = (int) ctx.getOutputBlock().getNumSamples();
    for (int k = 0; k < numMacros; ++k)
        master.modVals.set (firstMacroId + k, master.macroVals[(size_t) k]);

    const auto& active = lists.running();
    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->process (ctx);
    for (int i = 0; i < active.size; ++i)
        active.units[(size_t) i]->updateDispSig();
}

//==============================================================================
void ModEngineMain::collectGarbage()
{
    const juce::ScopedLock sl (builderLock);
    lists.collectGarbage();
}

QxModEngineBase* ModEngineMain::createSource (int sourceId)
{
    auto created = createModEngine (sourceId, rootTree, master);
    if (created == nullptr)
        return nullptr;
    created->loadUnitStateFromVt (created->getSourceTree());
    created->prepare (modSpec);
    return lists.adopt (std::move (created));
}

void ModEngineMain::rebuildFromModel()
{
    const juce::ScopedLock sl (builderLock);
    model.listChanged.take();
    const bool reload = model.reloadStates.take();

    lists.drainRetired();

    // The ids that get an engine, each once, in rack order.
    std::vector<int> wanted;
    for (const int id : model.getModIds())
        if (qx::mod::hasEngine (qx::mod::typeOf (id)) && std::find (wanted.begin(), wanted.end(), id) == wanted.end())
            wanted.push_back (id);
    if ((int) wanted.size() > ModSrcData::maxSources)
        wanted.resize ((size_t) ModSrcData::maxSources);

    auto isWanted = [&wanted] (int id) { return std::find (wanted.begin(), wanted.end(), id) != wanted.end(); };

    // Sources that stay keep their places; new ones are appended in rack order. After a state
    // load every source plays its own child's settings: one still bound to another state's child
    // is re-bound, or replaced in its place when that state's settings differ from the loaded ones.
    std::vector<QxModEngineBase*> next;
    for (auto* source : lists.lastPosted())
    {
        const int id = source->getSourceId();
        if (! isWanted (id))
            continue;
        if (reload && ! qx::rebindToCurrentChild (*source, rootTree, QxModEngineBase::childTypeFor (id), [] (auto& s) { return s.getSourceTree(); }))
            source = createSource (id);
        if (source != nullptr)
            next.push_back (source);
    }

    for (const int id : wanted)
    {
        const bool exists = std::any_of (next.begin(), next.end(), [id] (auto* s) { return s->getSourceId() == id; });
        if (exists)
            continue;
        if (auto* created = createSource (id))
            next.push_back (created);
    }

    lists.postIfChanged (next);
}

std::vector<int> ModEngineMain::activeSourceIds() const
{
    const auto& active = lists.running();
    std::vector<int> ids;
    for (int i = 0; i < active.size; ++i)
        ids.push_back (active.units[(size_t) i]->getSourceId());
    return ids;
}

int ModEngineMain::numSourcesAlive() const
{
    const juce::ScopedLock sl (builderLock);
    return lists.numAlive();
}
