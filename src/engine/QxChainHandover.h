#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include <juce_core/juce_core.h>

/** Hands ordered lists of engines from the message thread to the audio thread and back.

    The message thread owns every engine (the registry) and builds a new list, which `post` puts in
    a single-slot mailbox; a list posted before the last one was taken is simply replaced. The audio
    thread takes the posted list with `takePending` and installs it with `install`, which hands the
    list it ran until then back through a lock-free FIFO (or, should that be full, holds it in a
    small reserve that `retryDeferred` empties into the FIFO later). The message thread drains the
    FIFO, counts for every engine how many lists the audio thread may still hold refer to it, and
    deletes an engine only once that count has gone to zero.

    List must have `std::array<Unit*, N> units` and `int size`. The message-side calls are not
    locked here: the owner serialises them. The audio-side calls never allocate, lock or wait. */
template <typename Unit, typename List>
class QxChainHandover
{
public:
    QxChainHandover() : active (new List()) {}
    ~QxChainHandover() { clear(); }

    //==============================================================================
    // Audio side.

    /** The list the audio thread runs now (audio thread, or tests while idle). */
    const List& running() const noexcept { return *active; }

    /** Moves lists held back in the reserve into the FIFO, as far as it has room. */
    void retryDeferred() noexcept
    {
        for (auto*& deferred : deferredRetire)
            if (deferred != nullptr)
            {
                List* list = deferred;
                deferred = nullptr;
                retire (list);
            }
    }

    /** True when a posted list waits to be taken. */
    bool hasPending() const noexcept { return pending.load (std::memory_order_acquire) != nullptr; }

    /** Takes the posted list, or nullptr when there is none. */
    List* takePending() noexcept { return pending.exchange (nullptr, std::memory_order_acq_rel); }

    /** Runs incoming from now on and hands the list run until now back to the message thread. */
    void install (List* incoming) noexcept
    {
        retire (active);
        active = incoming;
    }

    //==============================================================================
    // Message side.

    /** Releases the lists the audio thread has handed back. */
    void drainRetired()
    {
        const int ready = retiredFifo.getNumReady();
        if (ready == 0)
            return;
        int start1, size1, start2, size2;
        retiredFifo.prepareToRead (ready, start1, size1, start2, size2);
        for (int i = 0; i < size1; ++i)
            release (retiredSlots[(size_t) (start1 + i)]);
        for (int i = 0; i < size2; ++i)
            release (retiredSlots[(size_t) (start2 + i)]);
        retiredFifo.finishedRead (size1 + size2);
    }

    /** Drains the handed-back lists and releases a posted list the audio thread never took, as a
        rebuild does before it builds the list that replaces it. */
    void beginRebuild()
    {
        drainRetired();
        release (takePending()); // never taken: replaced
    }

    /** Counts the list's engines as held and posts it. */
    void post (std::unique_ptr<List> list)
    {
        for (int i = 0; i < list->size; ++i)
            ++listRefs[list->units[(size_t) i]];
        pending.store (list.release(), std::memory_order_release);
    }

    /** Posts the engines in this order as the new list, unless the list last posted holds the
        same ones in the same order (the audio thread runs it, or is about to take it): a rebuild
        that finds nothing to change then costs the audio thread no fade. True when posted. */
    bool postIfChanged (const std::vector<Unit*>& units)
    {
        if (units == posted)
            return false;
        beginRebuild();
        auto list = std::make_unique<List>();
        for (auto* unit : units)
            list->units[(size_t) list->size++] = unit;
        posted = units;
        post (std::move (list));
        return true;
    }

    /** The engines of the list last posted, in order (message side). */
    const std::vector<Unit*>& lastPosted() const noexcept { return posted; }

    /** Takes ownership of a new engine; it lives while a posted or running list holds it. */
    Unit* adopt (std::unique_ptr<Unit> unit)
    {
        registry.push_back (std::move (unit));
        return registry.back().get();
    }

    /** True when some list the audio thread may hold refers to unit. */
    bool isHeld (Unit* unit) const { return listRefs.count (unit) > 0; }

    /** The first engine, in creation order, that some live list holds and pred accepts. */
    template <typename Pred>
    Unit* findHeld (Pred&& pred) const
    {
        for (auto& unit : registry)
            if (pred (*unit) && isHeld (unit.get()))
                return unit.get();
        return nullptr;
    }

    /** Calls fn with every engine that exists, in creation order. */
    template <typename Fn>
    void forEachUnit (Fn&& fn)
    {
        for (auto& unit : registry)
            fn (*unit);
    }

    /** Drains the handed-back lists and deletes the engines no live list holds any more. */
    void collectGarbage()
    {
        drainRetired();
        // An engine that no live list refers to can no longer be reached by the audio thread.
        for (auto it = registry.begin(); it != registry.end();)
        {
            if (listRefs.count (it->get()) == 0)
                it = registry.erase (it);
            else
                ++it;
        }
    }

    /** Number of engines that exist, running or waiting for deletion. */
    int numAlive() const { return (int) registry.size(); }

    /** Deletes every list and then every engine, the newest first. Only with the audio stopped. */
    void clear()
    {
        delete pending.exchange (nullptr);
        delete active;
        active = nullptr;
        int start1, size1, start2, size2;
        retiredFifo.prepareToRead (retiredFifo.getNumReady(), start1, size1, start2, size2);
        for (int i = 0; i < size1; ++i)
            delete retiredSlots[(size_t) (start1 + i)];
        for (int i = 0; i < size2; ++i)
            delete retiredSlots[(size_t) (start2 + i)];
        retiredFifo.finishedRead (size1 + size2);
        for (auto*& list : deferredRetire)
        {
            delete list;
            list = nullptr;
        }
        while (! registry.empty())
            registry.pop_back();
        listRefs.clear();
        posted.clear();
    }

private:
    void retire (List* list) noexcept
    {
        int start1, size1, start2, size2;
        retiredFifo.prepareToWrite (1, start1, size1, start2, size2);
        if (size1 > 0)
        {
            retiredSlots[(size_t) start1] = list;
            retiredFifo.finishedWrite (1);
            return;
        }
        // The message thread has not drained for a long while: keep the list and try again later.
        for (auto& slot : deferredRetire)
            if (slot == nullptr)
            {
                slot = list;
                return;
            }
        jassertfalse; // only if the message thread stalls for hundreds of rebuilds
    }

    void release (List* list)
    {
        if (list == nullptr)
            return;
        for (int i = 0; i < list->size; ++i)
        {
            auto it = listRefs.find (list->units[(size_t) i]);
            if (it != listRefs.end() && --(it->second) <= 0)
                listRefs.erase (it);
        }
        delete list;
    }

    static constexpr int fifoSize = 64;

    // Audio side.
    List* active = nullptr;
    std::array<List*, 8> deferredRetire {};

    // Between the threads.
    std::atomic<List*> pending { nullptr };
    juce::AbstractFifo retiredFifo { fifoSize };
    std::array<List*, fifoSize> retiredSlots {};

    // Message side.
    std::vector<std::unique_ptr<Unit>> registry;
    std::unordered_map<Unit*, int> listRefs;
    std::vector<Unit*> posted;

    JUCE_DECLARE_NON_COPYABLE (QxChainHandover)
};
