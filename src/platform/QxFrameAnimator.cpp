/*
 * Runs a component's frame function from a timer while the component may animate, and drops to a
 * slow check while it may not. start picks the first interval, timerCallback switches between the
 * two and measures the elapsed time, and runFrame calls the function and stops when it returns
 * false. Window state comes from a small cache shared by all animators; a forced answer, when set,
 * replaces the whole check.
 */
#include "QxFrameAnimator.h"

#include <array>

namespace
{
std::optional<bool>& forcedActivity()
{
    static std::optional<bool> forced;
    return forced;
}

/** What the window system last said about a window, and when. Keyed by the peer's address: an
    entry outlives its peer by at most one frame, and a key is never dereferenced. */
struct WindowAnswer
{
    const void* peer = nullptr;
    double askedAtMs = -1.0e9;
    bool showing = true;
};

// The window system is asked once per check of a hidden panel (QxFrameAnimator's idle interval):
// a minimised window stops its animators as soon as a hidden panel would resume.
constexpr double answerLifetimeMs = QxFrameAnimator::idleCheckIntervalMs;
std::array<WindowAnswer, 16> answers;
size_t nextAnswerSlot = 0;
int windowQueries = 0;
} // namespace

namespace qx
{
bool isWindowShowing (const juce::Component& c)
{
    auto* top = c.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr)
        return true;
    const double now = juce::Time::getMillisecondCounterHiRes();
    // An answer stamped later than the present clock reading is discarded too, or it would count
    // as fresh for too long.
    for (auto& a : answers)
        if (a.peer == peer && now - a.askedAtMs < answerLifetimeMs && now >= a.askedAtMs)
            return a.showing;
    ++windowQueries;
    const bool showing = ! peer->isMinimised();
    auto* slot = &answers[nextAnswerSlot];
    // A window already in the cache gets its own slot back, so it never holds two. Otherwise the
    // next slot in turn is overwritten: a 17th window takes the place of the first.
    for (auto& a : answers)
        if (a.peer == peer)
            slot = &a;
    if (slot == &answers[nextAnswerSlot])
        nextAnswerSlot = (nextAnswerSlot + 1) % answers.size();
    *slot = { peer, now, showing };
    return showing;
}

bool isShowingOnScreen (const juce::Component& c)
{
    const juce::Component* top = &c;
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        if (! p->isVisible())
            return false;
        top = p;
    }
    return top->getPeer() != nullptr && isWindowShowing (*top);
}

int numWindowQueries() noexcept { return windowQueries; }
} // namespace qx

// The division is in whole milliseconds: 60 frames per second gives an interval of 16 ms.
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
    for (auto* p = c; p != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return qx::isWindowShowing (*c);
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
        // Time spent hidden is not counted: the first frame afterwards sees only the time since
        // the last idle check.
        lastFrameMs = now;
        return;
    }
    if (getTimerInterval() != frameIntervalMs)
        startTimer (frameIntervalMs);
    const double seconds = juce::jlimit (0.0, 1.0, (now - lastFrameMs) * 0.001);
    lastFrameMs = now;
    // Comes after startTimer, so that a frame that stops the animator leaves the timer stopped.
    runFrame (seconds);
}

// The earlier value is saved before it is overwritten, so nested scopes that end in reverse order
// each restore the one around them.
QxFrameAnimator::ScopedActivity::ScopedActivity (bool mayAnimate) : previous (forcedActivity())
{
    forcedActivity() = mayAnimate;
}

QxFrameAnimator::ScopedActivity::~ScopedActivity() { forcedActivity() = previous; }
