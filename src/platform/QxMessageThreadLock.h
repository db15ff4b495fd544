#pragma once

#include <memory>

#include <juce_events/juce_events.h>

namespace qx
{
/** Serializes a call that a host makes on a thread of its own with the plug-in's message thread.

    On Linux the VST3 wrapper runs the plug-in's messages and timers on a thread of its own until a
    host attaches its run loop, while the host calls from its own thread: such a call takes the
    framework's message-manager lock here (the message thread parks between two messages until the
    lock goes). On the message thread itself, on a thread that already holds the lock, or with no
    message manager at all, nothing is taken and nothing waited for.

    The wait is bounded: a message thread that does not come to the lock within the timeout is
    taken to be held up by the caller itself (a host that keeps a mutex of its own around this call
    while the message thread waits for that mutex in a callback into the host), and the lock gives
    up, so that neither thread hangs. The call must then leave alone what the message thread owns.

    Never used on the audio thread. */
class MessageThreadLock
{
public:
    enum class Outcome
    {
        notNeeded, ///< on the message thread, the lock already held, or no message loop to wait for
        locked,    ///< the message thread is parked until this lock goes
        timedOut   ///< the message thread did not come in time: nothing it owns may be touched
    };

    /** Long enough for any message the plug-in handles (a rebuild of a full rack under a
        sanitizer included), short enough that a host held up by it still responds. */
    static constexpr int defaultTimeoutMs = 2500;

    explicit MessageThreadLock (int timeoutMs = defaultTimeoutMs);
    ~MessageThreadLock();

    /** True when the call may touch what the message thread owns. */
    bool isSerialized() const noexcept { return outcome != Outcome::timedOut; }

    Outcome getOutcome() const noexcept { return outcome; }

    /** Lets the message thread go on before the end of the scope. */
    void release() noexcept;

    /** Keeps the thread that ends overlong waits running between calls: without a holder it is
        started for each wait that needs it and ended after. */
    class KeepAlive
    {
    public:
        KeepAlive();
        ~KeepAlive();

    private:
        struct Holder;
        std::unique_ptr<Holder> holder;
        JUCE_DECLARE_NON_COPYABLE (KeepAlive)
    };

private:
    std::unique_ptr<juce::MessageManager::Lock> lock;
    Outcome outcome = Outcome::notNeeded;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLock)
};

/** The first base of an object that a host creates and deletes on a thread of its own while the
    plug-in's message thread runs its timers and listeners: the whole construction, from this base
    to the end of the derived constructor, and the whole destruction, from the start of the derived
    destructor to the end of this base's, run under a MessageThreadLock, so that no message of the
    object's is handled while it is half built or half gone. The derived constructor calls
    constructed() last, the derived destructor destroying() first.

    When the lock cannot be had in time the construction or destruction goes on without it (the
    host is waiting for the object now). */
class LockedLifetime
{
protected:
    LockedLifetime();
    ~LockedLifetime();

    /** Ends the construction's lock. */
    void constructed() noexcept;

    /** Takes the lock (if needed) until this base is destroyed. */
    void destroying();

    /** How the construction (before constructed()) or destruction (after destroying()) is serialized. */
    MessageThreadLock::Outcome lifetimeLockOutcome() const noexcept { return outcome; }

private:
    MessageThreadLock::KeepAlive keepAlive;
    std::unique_ptr<MessageThreadLock> lock;
    MessageThreadLock::Outcome outcome = MessageThreadLock::Outcome::notNeeded;

    JUCE_DECLARE_NON_COPYABLE (LockedLifetime)
};
} // namespace qx
