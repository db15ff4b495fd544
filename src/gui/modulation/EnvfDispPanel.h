#pragma once

#include "ModPanelKit.h"
#include "gui/widgets/QxGuiBase.h"
#include "platform/QxFrameAnimator.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The display of an envelope follower: its level as a trace that sweeps from left to right, one
    point per frame, and starts over at the left edge after 254 points.

    The follower publishes its level (0..1) under unit id x 100 + 50. The per-frame animator runs
    only while the display is on screen and enabled (checked on visibility, hierarchy and
    enablement changes and by a one-second watchdog); a hidden display keeps its sweep where it
    was, and a resize starts a new one. Message thread only. */
class EnvfDispPanel : public QxGuiBase,
                      public juce::MultiTimer
{
public:
    EnvfDispPanel (MasterData& masterData, int unitId, juce::Colour traceColour);
    ~EnvfDispPanel() override;

    /** One frame: reads the level and adds a point (none for a level that is no number). */
    void updatePath();

    /** Shows the trace and runs the animator exactly while the display can be seen. */
    void handleDispTimer();

    void resized() override;
    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override { handleDispTimer(); }
    void timerCallback (int timerId) override;

    const int unitId, keyBase;
    const juce::Colour traceColour;
    qx::modkit::SweepTrace sweep { 1.0f / 256.0f };
    QxLivePath traceDrawable;
    juce::Path traceScratch; // reused: a frame allocates nothing
    float level = 1.0f;
    bool active = false;
    QxFrameAnimator animator;

    static constexpr int refreshTimerId = 0, watchdogTimerId = 1;
    static constexpr int watchdogMs = 1000;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvfDispPanel)
};
