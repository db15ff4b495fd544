#pragma once

#include <atomic>

namespace qx
{
/** A single word shared between the message and audio threads, read and written with relaxed
    ordering: each access sees a whole value, nothing more is promised. */
template <typename T>
class Relaxed
{
public:
    Relaxed() noexcept = default;
    Relaxed (T initial) noexcept : value (initial) {}
    Relaxed (const Relaxed& other) noexcept : value (other.load()) {}
    Relaxed& operator= (const Relaxed& other) noexcept { store (other.load()); return *this; }
    Relaxed& operator= (T newValue) noexcept { store (newValue); return *this; }
    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value {};
};

/** A request flag: raised with release order, taken with acquire order, so that data written
    before raising it is visible to the thread that takes it. */
class Flag
{
public:
    Flag (bool initial = false) noexcept : value (initial) {}
    void raise() noexcept { value.store (true, std::memory_order_release); }
    void lower() noexcept { value.store (false, std::memory_order_release); }
    void set (bool b) noexcept { value.store (b, std::memory_order_release); }
    bool isRaised() const noexcept { return value.load (std::memory_order_acquire); }
    /** Lowers the flag and returns whether it was raised. */
    bool take() noexcept { return value.exchange (false, std::memory_order_acq_rel); }
    operator bool() const noexcept { return isRaised(); }

private:
    std::atomic<bool> value;
};
} // namespace qx
