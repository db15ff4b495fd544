#pragma once

#include "gui/widgets/QxGuiBase.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** A thin bar that shows how far a curve shaper has run through its cycle: a grey rectangle
    from the left edge over the share of the width that equals the playback position (0..1),
    which the shaper's engine publishes under unit id x 100 + 50 of the source monitor map.

    While it is on screen and enabled, a per-frame animator polls the position and rebuilds the
    bar only when it changed; otherwise the animator is stopped. The visibility, hierarchy and
    enablement changes start and stop it at once, and a watchdog every second repeats the test
    and shows or hides the bar. A position that is not finite or below 0 draws an empty bar, one
    above 1 the full bar. Used by the shaper panel and the curve editor. Message thread only. */
class ShaperPosPanel : public QxGuiBase,
                       public juce::MultiTimer
{
public:
    ShaperPosPanel (int unitId, MasterData& masterData);
    ~ShaperPosPanel() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void enablementChanged() override;
    void resized() override;

    /** Timer 1: the watchdog (activity test, then the bar's visibility). */
    void timerCallback (int timerId) override;

    /** One poll: reads the position and rebuilds the bar when it changed. */
    void updatePath();

    /** Starts or stops the animator by whether the bar is on screen and enabled. */
    void checkActivity();

    static constexpr int watchdogTimerId = 1;
    static constexpr int watchdogMs = 1000;
    static constexpr juce::uint32 barColour = 0xffa0a0a0;

    const int unitId, keyBase;
    bool active = false;
    juce::Rectangle<float> barArea;
    QxLivePath bar;
    juce::Path barScratch; // reused: a frame allocates nothing
    float shownShare = -1.0f; // of the bar shown; below 0 after a layout (all of it changes)
    float lastPosition = 0.0f;
    QxFrameAnimator animator;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShaperPosPanel)
};
