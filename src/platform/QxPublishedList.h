#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace qx
{
/** A list of up to MaxLength elements handed from one writer thread to one reader thread without
    either waiting: the writer fills the inactive half of a double buffer and publishes it; the
    reader copies the published half and learns whether a later write may have reached that half
    meanwhile (then the copy is discarded and tried again later). The version counts up once when
    a write starts and once when it is published. */
template <typename Element, int MaxLength>
class PublishedList
{
public:
    PublishedList() noexcept
    {
        for (auto& half : data)
            for (auto& e : half)
                e.store (Element {}, std::memory_order_relaxed);
    }

    static constexpr int maxLength() noexcept { return MaxLength; }

    /** Publishes n elements; elements past MaxLength are dropped. Returns how many were kept. */
    int write (const Element* src, int n) noexcept
    {
        n = n < 0 ? 0 : (n > MaxLength ? MaxLength : n);
        const int target = 1 - active.load (std::memory_order_relaxed);
        version.fetch_add (1, std::memory_order_acq_rel);
        for (int i = 0; i < n; ++i)
            data[(size_t) target][(size_t) i].store (src[i], std::memory_order_relaxed);
        length[(size_t) target].store (n, std::memory_order_relaxed);
        active.store (target, std::memory_order_release);
        version.fetch_add (1, std::memory_order_release);
        return n;
    }

    /** Copies the published list into dest (room for maxDest elements). Returns false when the
        copy may be torn; numCopied then holds nothing useful. */
    bool tryRead (Element* dest, int maxDest, int& numCopied) const noexcept
    {
        const auto v1 = version.load (std::memory_order_acquire);
        const int which = active.load (std::memory_order_acquire);
        int n = length[(size_t) which].load (std::memory_order_relaxed);
        n = n > maxDest ? maxDest : n;
        for (int i = 0; i < n; ++i)
            dest[i] = data[(size_t) which][(size_t) i].load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        const auto v2 = version.load (std::memory_order_relaxed);
        numCopied = n;
        // The half we read is rewritten only by the second write that starts after we looked at
        // the version (or the first one after it, when one was under way then).
        return v2 <= ((v1 + 2U) & ~1U);
    }

    /** tryRead, retried a few times; 0 elements when every attempt was torn. */
    int read (Element* dest, int maxDest) const noexcept
    {
        int n = 0;
        for (int attempt = 0; attempt < 8; ++attempt)
            if (tryRead (dest, maxDest, n))
                return n;
        return 0;
    }

    /** Length of the published list. */
    int size() const noexcept { return length[(size_t) active.load (std::memory_order_acquire)].load (std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> version { 0 };
    std::atomic<int> active { 0 };
    std::array<std::atomic<int>, 2> length {};
    std::array<std::array<std::atomic<Element>, (size_t) MaxLength>, 2> data;
};
} // namespace qx
