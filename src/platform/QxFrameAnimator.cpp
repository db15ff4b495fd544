#include "QxFrameAnimator.h"

namespace
{
std::optional<bool>& forcedActivity()
{
    static std::optional<bool> forced;
    return forced;
}
} // namespace

QxFrameAnimator::QxFrameAnimator (juce::Component& c, std::function<bool (double)> fn, int framesPerSecond)
    : owner (&c), onFrame (std::move (fn)), frameIntervalMs (juce::jmax (1, 1000 / juce::jlimit (1, 240, framesPerSecond)))
{
}

QxFrameAnimator::~QxFrameAnimator() { stopTimer(); }

void QxFrameAnimator::start()
{
    if (running)
        return;
    running = true;
    lastFrameMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (ownerMayAnimate() ? frameIntervalMs : idleCheckIntervalMs);
}

void QxFrameAnimator::stop()
{
    running = false;
    stopTimer();
}

bool QxFrameAnimator::ownerMayAnimate() const
{
    if (const auto& forced = forcedActivity())
        return *forced;
    auto* c = owner.getComponent();
    if (c == nullptr || ! c->isEnabled())
        return false;
    for (; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

bool QxFrameAnimator::tick (double seconds)
{
    if (! ownerMayAnimate())
        return false;
    runFrame (seconds);
    return true;
}

void QxFrameAnimator::runFrame (double seconds)
{
    ++framesRun;
    const bool goOn = onFrame ? onFrame (seconds) : false;
    if (! goOn)
        stop();
}

void QxFrameAnimator::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    if (! ownerMayAnimate())
    {
        if (getTimerInterval() != idleCheckIntervalMs)
            startTimer (idleCheckIntervalMs);
        lastFrameMs = now;
        return;
    }
    if (getTimerInterval() != frameIntervalMs)
        startTimer (frameIntervalMs);
    const double seconds = juce::jlimit (0.0, 1.0, (now - lastFrameMs) * 0.001);
    lastFrameMs = now;
    runFrame (seconds);
}

QxFrameAnimator::ScopedActivity::ScopedActivity (bool mayAnimate) : previous (forcedActivity())
{
    forcedActivity() = mayAnimate;
}

QxFrameAnimator::ScopedActivity::~ScopedActivity() { forcedActivity() = previous; }
