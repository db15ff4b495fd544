#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <cstddef>

#include "TestSignals.h"
#include "core/ProcessorHarness.h"
#include "engine/FxTypes.h"

// Counts the heap allocations made on a thread while it is marked as the audio thread. The C
// allocator functions below replace the C library's for the whole test binary (the framework's
// containers use them directly, operator new uses them too); outside a marked stretch they only
// forward. Sanitizer builds bring allocators of their own, so the count is skipped there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QX_COUNT_ALLOCATIONS 0
#else
 #define QX_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationsWhileCounting { 0 };
} // namespace

#if QX_COUNT_ALLOCATIONS
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size)
{
    if (countingAllocations)
        ++allocationsWhileCounting;
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    if (countingAllocations)
        ++allocationsWhileCounting;
    return __libc_calloc (n, size);
}

void* realloc (void* p, std::size_t size)
{
    if (countingAllocations)
        ++allocationsWhileCounting;
    return __libc_realloc (p, size);
}

int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    if (countingAllocations)
        ++allocationsWhileCounting;
    *out = __libc_memalign (alignment, size);
    return *out != nullptr || size == 0 ? 0 : 12; // ENOMEM
}
}
#endif

using namespace qxtest;

// With every unit type in the lanes and sources modulating them, the audio callback allocates
// nothing once the chains are built.
TEST (RealtimeSafety, SteadyStateProcessingAllocatesNothing)
{
    if (! QX_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer's allocator is in charge";

    // The counter itself works: an allocation in a marked stretch is seen.
    countingAllocations = true;
    auto* probe = static_cast<char*> (std::malloc (16));
    countingAllocations = false;
    std::free (probe);
    ASSERT_EQ (allocationsWhileCounting.exchange (0), 1);

    ProcessorHarness h (48000.0, 256);
    auto& tree = h.proc->masterTree;
    std::array<std::vector<int>, 3> lanes;
    for (int type = qx::fx::firstType; type <= qx::fx::lastType; ++type)
    {
        const int id = type * 1000 + 100;
        juce::ValueTree child ("F" + juce::String (id));
        child.setProperty ("a", 1, nullptr);
        tree.appendChild (child, nullptr);
        lanes[(size_t) (type % 3)].push_back (id);
    }
    // An LFO and a random source modulating a parameter of the first unit of each lane.
    for (int sourceId : { 10100, 11100 })
    {
        juce::ValueTree source ("M" + juce::String (sourceId));
        source.setProperty ("a", 1, nullptr);
        tree.appendChild (source, nullptr);
    }
    tree.setProperty ("Z_b", "MOD:10100 11100", nullptr);
    for (int lane = 0; lane < 3; ++lane)
    {
        auto first = tree.getChildWithName ("F" + juce::String (lanes[(size_t) lane].front()));
        first.setProperty ("e1", 10100, nullptr);
        first.setProperty ("e2", 50, nullptr);
        h.setLane (lane, lanes[(size_t) lane]);
    }
    h.pumpUntilRebuilt (200); // the source list follows 100 ms after its change
    h.settle (0.5);

    juce::AudioBuffer<float> buffer (3, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 1);
    for (int block = 0; block < 400; ++block)
    {
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, 0.3f * std::sin (0.02f * (float) (i + 256 * block)));
        countingAllocations = true;
        h.proc->processBlock (buffer, midi);
        countingAllocations = false;
    }
    EXPECT_EQ (allocationsWhileCounting.load(), 0);
}
