#include "ModEngineMain.h"

#include <algorithm>

#include "ModSourceFactory.h"
#include "core/MasterData.h"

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

void ModEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept
{
    lists.retryDeferred();

    if (SourceList* incoming = lists.takePending())
    {
        silenceDeparted (lists.running(), *incoming);
        lists.install (incoming);
    }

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

void ModEngineMain::rebuildFromModel()
{
    const juce::ScopedLock sl (builderLock);
    model.listChanged.take();
    const bool reload = model.reloadStates.take();

    lists.beginRebuild();

    // The ids that get an engine, each once, in rack order.
    std::vector<int> wanted;
    for (const int id : model.getModIds())
        if (qx::mod::hasEngine (qx::mod::typeOf (id)) && std::find (wanted.begin(), wanted.end(), id) == wanted.end())
            wanted.push_back (id);
    if ((int) wanted.size() > ModSrcData::maxSources)
        wanted.resize ((size_t) ModSrcData::maxSources);

    auto isWanted = [&wanted] (int id) { return std::find (wanted.begin(), wanted.end(), id) != wanted.end(); };

    // Sources that stay keep their places; new ones are appended in rack order.
    std::vector<QxModEngineBase*> next;
    for (auto* source : lastPosted)
        if (isWanted (source->getSourceId()))
        {
            if (reload)
            {
                source->attachToTree (rootTree);
                source->loadUnitStateFromVt (source->getSourceTree());
            }
            next.push_back (source);
        }

    for (const int id : wanted)
    {
        const bool exists = std::any_of (next.begin(), next.end(), [id] (auto* s) { return s->getSourceId() == id; });
        if (exists)
            continue;
        auto created = createModEngine (id, rootTree, master);
        if (created == nullptr)
            continue;
        created->loadUnitStateFromVt (created->getSourceTree());
        created->prepare (modSpec);
        next.push_back (lists.adopt (std::move (created)));
    }

    auto list = std::make_unique<SourceList>();
    for (auto* source : next)
        list->units[(size_t) list->size++] = source;
    lastPosted = std::move (next);
    lists.post (std::move (list));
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
