#include "QxDelayedCall.h"

#include <cmath>
#include <limits>

namespace
{
// Message thread only, like every caller.
double timeScale = 1.0;
int pending = 0;
int dropped = 0;
} // namespace

namespace qx::delayed
{
int scaledDelayMs (int delayMs) noexcept
{
    const double scaled = std::round ((double) juce::jmax (0, delayMs) * timeScale);
    return (int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), scaled);
}

void call (juce::Component& target, int delayMs, std::function<void()> fn)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ++pending;
    juce::Timer::callAfterDelay (scaledDelayMs (delayMs), [safeTarget = juce::Component::SafePointer<juce::Component> (&target),
                                                           fn = std::move (fn)] {
        --pending;
        if (safeTarget == nullptr)
        {
            ++dropped;
            return;
        }
        if (fn)
            fn();
    });
}

int numPending() noexcept { return pending; }
int numDropped() noexcept { return dropped; }

void setTimeScale (double scale) noexcept { timeScale = std::isfinite (scale) && scale >= 0.0 ? scale : 1.0; }
double getTimeScale() noexcept { return timeScale; }
} // namespace qx::delayed
