#include "QxMessageThreadLock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qx
{
namespace
{
using Clock = std::chrono::steady_clock;

/** Ends the waits for the message-manager lock that pass their deadline, by aborting them. One
    thread serves every wait of this copy of the plug-in. */
class LockWatchdog
{
public:
    struct Wait
    {
        const juce::MessageManager::Lock* lock;
        Clock::time_point deadline;
        bool aborted = false;
    };

    LockWatchdog() = default;

    ~LockWatchdog()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    void add (Wait& wait)
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            waits.push_back (&wait);
        }
        wake.notify_all();
    }

    /** Forgets a wait; true when it was aborted. After this the watchdog no longer touches it. */
    bool remove (Wait& wait)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        waits.erase (std::remove (waits.begin(), waits.end(), &wait), waits.end());
        return wait.aborted;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> guard (mutex);
        while (! quit)
        {
            const auto now = Clock::now();
            auto next = Clock::time_point::max();
            for (auto* wait : waits)
            {
                if (wait->aborted)
                    continue;
                if (wait->deadline <= now)
                {
                    wait->aborted = true;
                    wait->lock->abort(); // sets a flag and signals an event: never blocks
                }
                else
                {
                    next = std::min (next, wait->deadline);
                }
            }
            if (next == Clock::time_point::max())
                wake.wait (guard);
            else
                wake.wait_until (guard, next);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Wait*> waits;
    bool quit = false;
    std::thread thread { [this] { run(); } }; // last: starts once the rest is in place
};

using SharedWatchdog = juce::SharedResourcePointer<LockWatchdog>;
} // namespace

struct MessageThreadLock::KeepAlive::Holder
{
    SharedWatchdog watchdog;
};

MessageThreadLock::KeepAlive::KeepAlive() : holder (std::make_unique<Holder>()) {}
MessageThreadLock::KeepAlive::~KeepAlive() = default;

MessageThreadLock::MessageThreadLock (int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr)
        return; // no message loop: nothing of the plug-in's runs on another thread
    // The message thread's identity is read under the framework's own mutex first, so that a
    // thread the wrapper has just made the message thread is seen as such.
    if (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager())
        return;

    SharedWatchdog watchdog;
    lock = std::make_unique<juce::MessageManager::Lock>();
    LockWatchdog::Wait wait { lock.get(), Clock::now() + std::chrono::milliseconds (juce::jmax (1, timeoutMs)) };
    watchdog->add (wait);
    const bool entered = lock->tryEnter();
    const bool aborted = watchdog->remove (wait);

    if (entered)
    {
        outcome = Outcome::locked;
        return;
    }
    lock.reset();
    // Not aborted by the watchdog: the message loop takes no more messages (the plug-in's copy of
    // the framework is shutting down), so no message of the plug-in's can run meanwhile either.
    outcome = aborted ? Outcome::timedOut : Outcome::notNeeded;
}

MessageThreadLock::~MessageThreadLock() { release(); }

void MessageThreadLock::release() noexcept
{
    if (lock != nullptr)
        lock->exit();
    lock.reset();
}

//==============================================================================
LockedLifetime::LockedLifetime() : lock (std::make_unique<MessageThreadLock>())
{
    outcome = lock->getOutcome();
}

LockedLifetime::~LockedLifetime() { lock.reset(); }

void LockedLifetime::constructed() noexcept { lock.reset(); }

void LockedLifetime::destroying()
{
    lock = std::make_unique<MessageThreadLock>();
    outcome = lock->getOutcome();
}
} // namespace qx
