#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/QxMessageThreadLock.h"

// The test's main thread is the message thread. What a host's thread meets: the lock when the
// message thread takes messages, a bounded wait when the message thread waits for the caller, and
// no wait at all where the call is serialized already.

namespace
{
using Outcome = qx::MessageThreadLock::Outcome;

/** Runs the message loop until the future is ready (false after a minute). */
template <typename T>
bool pumpUntilReady (std::future<T>& f)
{
    for (int i = 0; i < 6000; ++i)
    {
        if (f.wait_for (std::chrono::seconds (0)) == std::future_status::ready)
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return false;
}
} // namespace

TEST (MessageThreadLock, OnTheMessageThreadNothingIsTaken)
{
    const qx::MessageThreadLock lock;
    EXPECT_EQ (lock.getOutcome(), Outcome::notNeeded);
    EXPECT_TRUE (lock.isSerialized());
}

TEST (MessageThreadLock, AnotherThreadTakesTheLockWhileTheMessageLoopRuns)
{
    auto result = std::async (std::launch::async, [] {
        const qx::MessageThreadLock lock (60000);
        const bool holds = juce::MessageManager::existsAndIsLockedByCurrentThread();
        const qx::MessageThreadLock nested (60000); // the lock is held already: nothing more is taken
        return std::make_tuple (lock.getOutcome(), holds, nested.getOutcome());
    });
    ASSERT_TRUE (pumpUntilReady (result));
    const auto [outcome, holds, nested] = result.get();
    EXPECT_EQ (outcome, Outcome::locked);
    EXPECT_TRUE (holds);
    EXPECT_EQ (nested, Outcome::notNeeded);
}

// The message thread waits for the caller (as it would inside a host's callback that needs a
// mutex the caller holds): the wait ends at its timeout with nothing taken, and the message
// thread, once it goes on, is not left parked by the abandoned request.
TEST (MessageThreadLock, GivesUpWhenTheMessageThreadWaitsForTheCaller)
{
    auto result = std::async (std::launch::async, [] {
        const qx::MessageThreadLock lock (200);
        return std::make_pair (lock.getOutcome(), juce::MessageManager::existsAndIsLockedByCurrentThread());
    });
    const auto [outcome, holds] = result.get(); // this thread, the message thread, waits without taking messages
    EXPECT_EQ (outcome, Outcome::timedOut);
    EXPECT_FALSE (holds);

    auto later = std::async (std::launch::async, [] { return qx::MessageThreadLock (60000).getOutcome(); });
    ASSERT_TRUE (pumpUntilReady (later));
    EXPECT_EQ (later.get(), Outcome::locked);
}
