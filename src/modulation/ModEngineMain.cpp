#include "ModEngineMain.h"

#include <algorithm>

#include "ModSourceFactory.h"
#include "core/MasterData.h"

ModEngineMain::ModEngineMain (juce::ValueTree& root, MasterData& data)
    : master (data), model (data.modSrcData), rootTree (root)
{
    active = new SourceList();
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
    delete pending.exchange (nullptr);
    delete active;
    int start1, size1, start2, size2;
    retiredFifo.prepareToRead (retiredFifo.getNumReady(), start1, size1, start2, size2);
    for (int i = 0; i < size1; ++i)
        delete retiredSlots[(size_t) (start1 + i)];
    for (int i = 0; i < size2; ++i)
        delete retiredSlots[(size_t) (start2 + i)];
    retiredFifo.finishedRead (size1 + size2);
    for (auto* list : deferredRetire)
        delete list;
    while (! registry.empty())
        registry.pop_back();
}

//==============================================================================
void ModEngineMain::prepare (const juce::dsp::ProcessSpec& spec)
{
    const juce::ScopedLock sl (builderLock);
    modSpec = spec;
    for (auto& source : registry)
        source->prepare (spec);
    reset();
}

void ModEngineMain::reset()
{
    master.blkSamples = 0;
    for (int i = 0; i < active->size; ++i)
        active->sources[(size_t) i]->reset();
}

void ModEngineMain::loopBackToStart() noexcept
{
    for (int i = 0; i < active->size; ++i)
        active->sources[(size_t) i]->loopBackToStart();
}

void ModEngineMain::silenceDeparted (const SourceList& outgoing, const SourceList& incoming) noexcept
{
    const auto incomingEnd = incoming.sources.begin() + incoming.size;
    for (int i = 0; i < outgoing.size; ++i)
    {
        const int id = outgoing.sources[(size_t) i]->getSourceId();
        const bool stays = std::any_of (incoming.sources.begin(), incomingEnd, [id] (auto* s) { return s->getSourceId() == id; });
        if (stays)
            continue;
        // A source that is gone reads 0, like one that never existed.
        for (int key : { id, id + secondOutputOffset })
            if (master.modVals.contains (key))
                master.modVals.set (key, 0.0f);
    }
}

void ModEngineMain::retire (SourceList* list) noexcept
{
    int start1, size1, start2, size2;
    retiredFifo.prepareToWrite (1, start1, size1, start2, size2);
    if (size1 > 0)
    {
        retiredSlots[(size_t) start1] = list;
        retiredFifo.finishedWrite (1);
        return;
    }
    // The message thread has not collected for a long while: keep the list and try again later.
    for (auto& slot : deferredRetire)
        if (slot == nullptr)
        {
            slot = list;
            return;
        }
    jassertfalse; // only if the message thread stalls for hundreds of rebuilds
}

void ModEngineMain::process (const juce::dsp::ProcessContextReplacing<float>& ctx) noexcept
{
    for (auto*& deferred : deferredRetire)
        if (deferred != nullptr)
        {
            SourceList* list = deferred;
            deferred = nullptr;
            retire (list);
        }

    if (SourceList* incoming = pending.exchange (nullptr, std::memory_order_acq_rel))
    {
        silenceDeparted (*active, *incoming);
        retire (active);
        active = incoming;
    }

    master.blkSamples = (int) ctx.getOutputBlock().getNumSamples();
    for (int k = 0; k < numMacros; ++k)
        master.modVals.set (firstMacroId + k, master.macroVals[(size_t) k]);

    for (int i = 0; i < active->size; ++i)
        active->sources[(size_t) i]->process (ctx);
    for (int i = 0; i < active->size; ++i)
        active->sources[(size_t) i]->updateDispSig();
}

//==============================================================================
void ModEngineMain::releaseList (SourceList* list)
{
    if (list == nullptr)
        return;
    for (int i = 0; i < list->size; ++i)
    {
        auto it = listRefs.find (list->sources[(size_t) i]);
        if (it != listRefs.end() && --(it->second) <= 0)
            listRefs.erase (it);
    }
    delete list;
}

void ModEngineMain::drainRetired()
{
    const int ready = retiredFifo.getNumReady();
    if (ready == 0)
        return;
    int start1, size1, start2, size2;
    retiredFifo.prepareToRead (ready, start1, size1, start2, size2);
    for (int i = 0; i < size1; ++i)
        releaseList (retiredSlots[(size_t) (start1 + i)]);
    for (int i = 0; i < size2; ++i)
        releaseList (retiredSlots[(size_t) (start2 + i)]);
    retiredFifo.finishedRead (size1 + size2);
}

void ModEngineMain::collectGarbage()
{
    const juce::ScopedLock sl (builderLock);
    drainRetired();
    // A source that no live list refers to can no longer be reached by the audio thread.
    for (auto it = registry.begin(); it != registry.end();)
    {
        if (listRefs.count (it->get()) == 0)
            it = registry.erase (it);
        else
            ++it;
    }
}

void ModEngineMain::rebuildFromModel()
{
    const juce::ScopedLock sl (builderLock);
    model.listChanged.take();
    const bool reload = model.reloadStates.take();

    drainRetired();
    releaseList (pending.exchange (nullptr, std::memory_order_acq_rel)); // never taken: replaced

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
        next.push_back (created.get());
        registry.push_back (std::move (created));
    }

    auto list = std::make_unique<SourceList>();
    for (auto* source : next)
    {
        list->sources[(size_t) list->size++] = source;
        ++listRefs[source];
    }
    lastPosted = std::move (next);
    pending.store (list.release(), std::memory_order_release);
}

std::vector<int> ModEngineMain::activeSourceIds() const
{
    std::vector<int> ids;
    for (int i = 0; i < active->size; ++i)
        ids.push_back (active->sources[(size_t) i]->getSourceId());
    return ids;
}

int ModEngineMain::numSourcesAlive() const
{
    const juce::ScopedLock sl (builderLock);
    return (int) registry.size();
}
