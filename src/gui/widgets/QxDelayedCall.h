#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** One-shot delayed calls on behalf of a component.

    The framework's Timer::callAfterDelay keeps no reference to whoever scheduled the call, so a
    panel closed within the delay would be called after its deletion, and a call still pending when
    the plug-in is unloaded is never freed. Every one-shot delay of the interface goes through here
    instead: each call is its own timer, watching its target, and is dropped (and freed) the moment
    the target is deleted.

    Tests may shorten all delays at once (a test of a timing itself runs unshortened). Message
    thread only. */
namespace qx::delayed
{
/** Calls fn on the message thread about delayMs milliseconds from now (scaled, see below),
    provided target still exists then. A negative delay counts as 0. */
void call (juce::Component& target, int delayMs, std::function<void()> fn);

/** The delay that call() really waits for a nominal one: delayMs × the time scale, rounded,
    never below 0. */
int scaledDelayMs (int delayMs) noexcept;

/** Number of calls scheduled and not yet due (run or dropped). */
int numPending() noexcept;

/** Number of calls dropped so far because their target was deleted first. */
int numDropped() noexcept;

/** Scales every delay scheduled from now on (1 = as given). Tests only. */
void setTimeScale (double scale) noexcept;
double getTimeScale() noexcept;

/** Sets the time scale for a scope and restores the previous one. */
class ScopedTimeScale
{
public:
    explicit ScopedTimeScale (double scale) : previous (getTimeScale()) { setTimeScale (scale); }
    ~ScopedTimeScale() { setTimeScale (previous); }

private:
    const double previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedTimeScale)
};
} // namespace qx::delayed
