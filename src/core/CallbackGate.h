#pragma once

#include <atomic>

/** Keeps the audio callback and a change that the message thread may make only while the audio
    is stopped from ever running at once, without either side waiting: each claims the gate, and
    the side that finds it taken does without (the callback leaves its block silent, the message
    thread leaves the change to the audio thread, which takes it behind its fades). */
class CallbackGate
{
public:
    enum Owner
    {
        inBlock = 1,
        installing = 2
    };

    /** A claim on the gate for one owner, released at the latest when it goes out of scope. */
    class Claim
    {
    public:
        Claim (CallbackGate& g, Owner who) noexcept : gate (g)
        {
            int expected = open;
            held = gate.state.compare_exchange_strong (expected, (int) who, std::memory_order_acquire, std::memory_order_relaxed);
        }

        ~Claim() { release(); }

        /** True when the gate was open and is now this claim's. */
        explicit operator bool() const noexcept { return held; }

        void release() noexcept
        {
            if (held)
                gate.state.store (open, std::memory_order_release);
            held = false;
        }

    private:
        CallbackGate& gate;
        bool held = false;

        Claim (const Claim&) = delete;
        Claim& operator= (const Claim&) = delete;
    };

private:
    static constexpr int open = 0;
    std::atomic<int> state { open };
};
