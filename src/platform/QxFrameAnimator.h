#pragma once

#include <functional>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace qx
{
/** Whether the window holding c is on screen (not minimised). The window system is asked at
    most once per idle check (QxFrameAnimator::idleCheckIntervalMs) for each window, and the
    answer is shared by every display in it: asking is a round trip to the display server, too
    dear for each display's every frame. A component on no desktop of its own (headless, or
    inside a host's window that the framework does not own) counts as on screen: its host shows
    it. Message thread only. */
bool isWindowShowing (const juce::Component& c);

/** Component::isShowing() (visible up to a window on the desktop that is not minimised) with the
    window system asked as isWindowShowing asks it. */
bool isShowingOnScreen (const juce::Component& c);

/** How many times the window system was asked so far (tests). */
int numWindowQueries() noexcept;
} // namespace qx

/** Calls a function once per frame (60 times a second by default) on behalf of a component,
    in place of the value animators that the framework lacks in this version.

    Frames run only while the owner may animate: it and every ancestor are visible, it is
    enabled, and its window is not minimised (qx::isWindowShowing: at most one question to the
    window system per idle check for the whole window, whatever the number of animators). While
    it may not, the animator checks four times a second and picks up again by itself, so a
    hidden or disabled panel costs next to nothing and needs no restart. The owner
    tells it to stop when there is nothing left to animate (for instance when its panel is
    folded), or the frame function returns false.

    Tests drive it with tick() and may decide what the check answers for every animator at once.
    Message thread only. */
class QxFrameAnimator : private juce::Timer
{
public:
    /** onFrame receives the seconds since the previous frame and returns whether to go on. */
    QxFrameAnimator (juce::Component& owner, std::function<bool (double seconds)> onFrame, int framesPerSecond = 60);
    ~QxFrameAnimator() override;

    /** Starts running (nothing more when it runs already). */
    void start();

    /** Stops until the next start(). */
    void stop();

    /** True between start() and stop() (or a frame that returned false). */
    bool isRunning() const noexcept { return running; }

    /** Runs one frame now, as the timer would, when the owner may animate; returns whether the
        frame ran. Starting is not needed. */
    bool tick (double seconds);

    /** Whether the owner may animate now: visible up to its top-level component and enabled,
        unless a test decided otherwise. */
    bool ownerMayAnimate() const;

    /** Frames run so far (tests and benchmarks). */
    int numFramesRun() const noexcept { return framesRun; }

    /** Decides what ownerMayAnimate() answers for every animator while it lives (tests only). */
    class ScopedActivity
    {
    public:
        explicit ScopedActivity (bool mayAnimate);
        ~ScopedActivity();

    private:
        std::optional<bool> previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedActivity)
    };

    static constexpr int idleCheckIntervalMs = 250;

private:
    void timerCallback() override;
    void runFrame (double seconds);

    juce::Component::SafePointer<juce::Component> owner;
    std::function<bool (double)> onFrame;
    const int frameIntervalMs;
    bool running = false;
    int framesRun = 0;
    double lastFrameMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxFrameAnimator)
};
