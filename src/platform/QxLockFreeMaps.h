#pragma once

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

#include "QxPublishedList.h"

// Fixed-capacity maps keyed by int, shared between the audio thread and the message thread.
// Keys are inserted on first write and never removed; every slot is allocated at construction,
// so no access allocates, locks or waits. A key that is absent reads as zero. When a map is
// full a write of a new key is dropped (its readers see zero), which keeps the audio thread safe
// even if a hostile state creates thousands of units.
namespace qx
{
namespace detail
{
    inline uint32_t hashKey (int key) noexcept
    {
        auto h = (uint32_t) key;
        h ^= h >> 16;
        h *= 0x7feb352dU;
        h ^= h >> 15;
        h *= 0x846ca68bU;
        h ^= h >> 16;
        return h;
    }

    constexpr int emptyKey = INT_MIN;

    /** Open-addressing index of keys with linear probing; slots are claimed by compare-and-swap. */
    template <int Capacity>
    class KeyIndex
    {
        static_assert ((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

    public:
        KeyIndex() noexcept
        {
            for (auto& k : keys)
                k.store (emptyKey, std::memory_order_relaxed);
        }

        /** Slot of key, or -1 when absent. */
        int find (int key) const noexcept
        {
            if (key == emptyKey)
                return -1;
            auto idx = hashKey (key) & (Capacity - 1);
            for (int probe = 0; probe < Capacity; ++probe)
            {
                const int k = keys[idx].load (std::memory_order_acquire);
                if (k == key)
                    return (int) idx;
                if (k == emptyKey)
                    return -1;
                idx = (idx + 1) & (Capacity - 1);
            }
            return -1;
        }

        /** Slot of key, claiming a free one when absent; -1 when the index is full. */
        int findOrInsert (int key) noexcept
        {
            if (key == emptyKey)
                return -1;
            auto idx = hashKey (key) & (Capacity - 1);
            for (int probe = 0; probe < Capacity; ++probe)
            {
                int k = keys[idx].load (std::memory_order_acquire);
                if (k == key)
                    return (int) idx;
                if (k == emptyKey)
                {
                    int expected = emptyKey;
                    if (keys[idx].compare_exchange_strong (expected, key, std::memory_order_acq_rel))
                        return (int) idx;
                    if (expected == key)
                        return (int) idx;
                }
                idx = (idx + 1) & (Capacity - 1);
            }
            return -1;
        }

        int keyAt (int slot) const noexcept { return keys[(size_t) slot].load (std::memory_order_acquire); }

    private:
        std::array<std::atomic<int>, Capacity> keys;
    };
} // namespace detail

/** int -> scalar (float or int) map. */
template <typename Value, int Capacity>
class ScalarMap
{
public:
    ScalarMap() : values (std::make_unique<std::atomic<Value>[]> (Capacity))
    {
        for (int i = 0; i < Capacity; ++i)
            values[i].store (Value {}, std::memory_order_relaxed);
    }

    /** The value stored under key, 0 when absent. */
    Value get (int key) const noexcept
    {
        const int slot = index.find (key);
        return slot < 0 ? Value {} : values[slot].load (std::memory_order_relaxed);
    }

    /** Stores value under key, adding the key when absent. */
    void set (int key, Value value) noexcept
    {
        const int slot = index.findOrInsert (key);
        if (slot >= 0)
            values[slot].store (value, std::memory_order_relaxed);
    }

    bool contains (int key) const noexcept { return index.find (key) >= 0; }

    /** Writes 0 under every key present; the keys stay. */
    void zeroAll() noexcept
    {
        for (int i = 0; i < Capacity; ++i)
            values[i].store (Value {}, std::memory_order_relaxed);
    }

    static constexpr int capacity() noexcept { return Capacity; }

private:
    detail::KeyIndex<Capacity> index;
    std::unique_ptr<std::atomic<Value>[]> values;
};

/** int -> vector of up to MaxLength elements, each key's vector published through a
    PublishedList (one writer per key). */
template <typename Element, int MaxLength, int Capacity>
class VectorMap
{
public:
    VectorMap() : slots (std::make_unique<PublishedList<Element, MaxLength>[]> (Capacity)) {}

    static constexpr int maxLength() noexcept { return MaxLength; }

    /** Publishes n elements (at most MaxLength are kept) under key. */
    void write (int key, const Element* src, int n) noexcept
    {
        const int slot = index.findOrInsert (key);
        if (slot >= 0)
            slots[slot].write (src, n);
    }

    /** Copies the vector stored under key into dest (room for maxDest elements) and returns its
        length; 0 when the key is absent. */
    int read (int key, Element* dest, int maxDest) const noexcept
    {
        const int slot = index.find (key);
        return slot < 0 ? 0 : slots[slot].read (dest, maxDest);
    }

    bool contains (int key) const noexcept { return index.find (key) >= 0; }

    /** Length of the vector published under key (0 when absent). */
    int length (int key) const noexcept
    {
        const int slot = index.find (key);
        return slot < 0 ? 0 : slots[slot].size();
    }

private:
    detail::KeyIndex<Capacity> index;
    std::unique_ptr<PublishedList<Element, MaxLength>[]> slots;
};
} // namespace qx
