#pragma once

#include "ModPanelKit.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class MasterData;

/** The display of a random source: its output as a trace that steps from left to right, one
    point every 55 ms, and starts over at the left edge after 127 points, so the held random
    values show as the flat steps of a sample-and-hold curve.

    The source publishes the phase of its trigger clock under unit id x 100 + 50 and its output
    (0..1) under + 51. Nothing is drawn before the phase has been seen to move; while it stands
    still the level is not read again and the trace runs on flat. The refresh runs only while the
    display is on screen and enabled (checked on visibility, hierarchy and enablement changes and
    by a one-second watchdog); becoming visible again starts a new sweep. Message thread only. */
class SahDispPanel : public QxGuiBase,
                     public juce::MultiTimer
{
public:
    SahDispPanel (MasterData& masterData, int unitId, juce::Colour traceColour);
    ~SahDispPanel() override;

    /** One refresh: reads the phase (and the level when it moved) and adds a point. */
    void updatePath();

    /** The activity check; the watchdog's does not restart the sweep or touch its own timer. */
    void handleDispTimer (bool fromWatchdog = false);

    void resized() override;
    void visibilityChanged() override { handleDispTimer(); }
    void parentHierarchyChanged() override { handleDispTimer(); }
    void enablementChanged() override { handleDispTimer(); }
    void timerCallback (int timerId) override;

    const int unitId, keyBase;
    const juce::Colour traceColour;
    qx::modkit::SweepTrace sweep { 1.0f / 128.0f };
    QxLivePath traceDrawable;
    juce::Path traceScratch; // reused: a frame allocates nothing
    float lastPhase = 0.0f;
    float level = 1.0f;
    bool hasData = false;
    bool active = false;

    static constexpr int refreshTimerId = 0, watchdogTimerId = 1;
    static constexpr int refreshMs = 55, watchdogMs = 1000;

private:
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SahDispPanel)
};
