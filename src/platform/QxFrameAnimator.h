#pragma once

#include <functional>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

/** Calls a function once per frame (60 times a second by default) on behalf of a component,
    in place of the value animators that the framework lacks in this version.

    Frames run only while the owner may animate: it and every ancestor are visible and it is
    enabled. While it may not, the animator checks four times a second and picks up again by
    itself, so a hidden or disabled panel costs next to nothing and needs no restart. The owner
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
