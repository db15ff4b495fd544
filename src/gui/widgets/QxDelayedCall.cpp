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

namespace
{
// One scheduled call. It owns itself: it is deleted when it fires or when its target is deleted,
// whichever comes first, so nothing outlives the components that scheduled it.
class PendingCall final : private juce::Timer,
                          private juce::ComponentListener
{
public:
    PendingCall (juce::Component& t, int delayMs, std::function<void()> f)
        : target (&t), fn (std::move (f))
    {
        ++pending;
        target->addComponentListener (this);
        startTimer (juce::jmax (1, delayMs));
    }

    ~PendingCall() override
    {
        --pending;
        if (target != nullptr)
            target->removeComponentListener (this);
    }

private:
    void timerCallback() override
    {
        // Leave before calling: fn may delete the target or schedule further calls.
        auto f = std::move (fn);
        delete this;
        if (f)
            f();
    }

    void componentBeingDeleted (juce::Component&) override
    {
        ++dropped;
        delete this;
    }

    juce::Component* target;
    std::function<void()> fn;
};
} // namespace

void call (juce::Component& target, int delayMs, std::function<void()> fn)
{
    JUCE_ASSERT_MESSAGE_THREAD
    new PendingCall (target, scaledDelayMs (delayMs), std::move (fn));
}

int numPending() noexcept { return pending; }
int numDropped() noexcept { return dropped; }

void setTimeScale (double scale) noexcept { timeScale = std::isfinite (scale) && scale >= 0.0 ? scale : 1.0; }
double getTimeScale() noexcept { return timeScale; }
} // namespace qx::delayed
