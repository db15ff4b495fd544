#pragma once

#include <array>
#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/AudioBufferQueue.h"
#include "gui/widgets/QxDeviceCache.h"
#include "platform/QxFrameAnimator.h"

/** The scope's trace: the last frame of 512 samples popped from the unit's queue, drawn as 511
    line segments across the width, a sample of +-1/zoom at the top or bottom edge.

    Every 33 ms, from construction to destruction, the timer pops at most one frame (an empty
    queue leaves the trace as it was); a new frame is repainted while the trace is showing, so a
    silent unit (which sends no frames) costs no drawing. The display is the
    queue's consumer on the message thread; the unit's engine pushes on the audio thread. Samples
    are held to +-1 when drawn (infinities at the edge, NaN in the middle). Nothing is drawn while
    the display or a parent is disabled; no background is filled. The path's storage is kept, so
    a repaint does not grow it. Message thread only. */
template <typename SampleType>
class ScopeComponent : public juce::Component,
                       public juce::Timer,
                       public QxLive
{
public:
    static constexpr int frameLength = (int) AudioBufferQueue<SampleType>::bufferSize;
    static constexpr int intervalMs = 33;
    static constexpr juce::uint32 traceColour = 0xffd0d0d0;

    explicit ScopeComponent (AudioBufferQueue<SampleType>& q) : queue (q)
    {
        setInterceptsMouseClicks (false, false);
        samples.fill (SampleType (0));
        trace.preallocateSpace (3 * (frameLength + 2));
        startTimer (intervalMs);
    }

    ~ScopeComponent() override { stopTimer(); }

    /** One tick: a frame popped when one waits and then repainted while showing; returns
        whether a frame was popped. */
    bool tick()
    {
        const bool popped = queue.pop (samples.data());
        if (popped && qx::isShowingOnScreen (*this))
            repaintLive (*this, getLocalBounds());
        return popped;
    }

    void timerCallback() override { tick(); }

    /** The magnification (held to 0..4; not a number is 1); a change repaints. */
    void setZoomFactor (float z)
    {
        const float held = std::isfinite (z) ? juce::jlimit (0.0f, 4.0f, z) : 1.0f;
        if (held == zoomFactor)
            return;
        zoomFactor = held;
        repaintLive (*this, getLocalBounds());
    }
    float getZoomFactor() const noexcept { return zoomFactor; }
    /** The queue the display pops. */
    AudioBufferQueue<SampleType>& getQueue() const noexcept { return queue; }

    /** A sample as drawn: held to +-1, NaN as 0. */
    static float drawn (SampleType s) noexcept
    {
        const auto f = (float) s;
        return f == f ? juce::jlimit (-1.0f, 1.0f, f) : 0.0f;
    }

    /** Rebuilds the trace path for a size: point i at (i w / 511, h / 2 - h zoom s(i)). */
    const juce::Path& buildTrace (float w, float h)
    {
        trace.clear();
        const float c = 0.5f * h, gain = -h * zoomFactor, step = w / (float) (frameLength - 1);
        trace.startNewSubPath (0.0f, c + gain * drawn (samples[0]));
        for (int i = 1; i < frameLength; ++i)
            trace.lineTo ((float) i * step, c + gain * drawn (samples[(size_t) i]));
        return trace;
    }

    void paint (juce::Graphics& g) override
    {
        if (! isEnabled() || isMakingPicture())
            return;
        buildTrace ((float) getWidth(), (float) getHeight());
        g.setColour (juce::Colour (traceColour));
        g.strokePath (trace, juce::PathStrokeType (1.0f));
    }

    void enablementChanged() override { repaint(); }

    std::array<SampleType, (size_t) frameLength> samples;

private:
    AudioBufferQueue<SampleType>& queue;
    float zoomFactor = 1.0f;
    juce::Path trace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};
