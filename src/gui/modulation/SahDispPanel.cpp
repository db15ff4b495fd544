/*
 * Turns two polled values into a sweeping trace: updatePath reads the phase, takes a new level
 * only when the phase has moved, adds one point to the sweep and hands the stroked path to
 * traceDrawable. Two timers drive it: the refresh timer calls updatePath, and the watchdog calls
 * handleDispTimer, which starts or stops the refresh by whether the panel is showing and enabled.
 */
#include "SahDispPanel.h"

#include "core/MasterData.h"
#include "platform/QxMath.h"

SahDispPanel::SahDispPanel (MasterData& md, int id, juce::Colour colour)
    : unitId (id), keyBase (id * 100), traceColour (colour), masterData (md)
{
    setInterceptsMouseClicks (false, false);
    traceDrawable.setInterceptsMouseClicks (false, false);
    traceDrawable.setFill (qx::modkit::brighten (traceColour, 0.1f));
    addAndMakeVisible (traceDrawable);
    startTimer (watchdogTimerId, watchdogMs);
}

SahDispPanel::~SahDispPanel()
{
    stopTimer (refreshTimerId);
    stopTimer (watchdogTimerId);
}

void SahDispPanel::resized()
{
    sweep.setDisplaySize ((float) getWidth(), (float) getHeight());
    updatePath();
    sweep.restart();
}

void SahDispPanel::updatePath()
{
    const float a = masterData.srcDispVals.get (keyBase + 50); // reading never adds a key
    // lastPhase starts at 0, so a source that still reports 0 counts as not moved and hasData
    // stays false.
    if (std::isfinite (a) && ! qx::approxEqual (a, lastPhase))
    {
        level = masterData.srcDispVals.get (keyBase + 51);
        lastPhase = juce::jlimit (0.00000001f, 1.0f, a);
        hasData = true;
    }
    if (! hasData)
        return;
    const auto y = qx::modkit::drawable (level, 0.0f, 1.0f);
    if (! y)
        return; // a level that is no number: no point this time
    sweep.addPoint (*y);
    sweep.stroked (traceScratch);
    if (sweep.lastPointRestarted)
        traceDrawable.swapPath (traceScratch);
    else
        traceDrawable.swapPath (traceScratch, sweep.lastChange);
}

void SahDispPanel::handleDispTimer (bool fromWatchdog)
{
    active = qx::modkit::isShowingAndEnabled (*this);
    traceDrawable.setVisible (active);
    if (active && ! isTimerRunning (refreshTimerId))
    {
        startTimer (refreshTimerId, refreshMs);
        if (! fromWatchdog)
            sweep.x = 1.1f; // the next point starts a new sweep at the left edge
    }
    if (! active)
    {
        // Only the refresh stops here. The watchdog keeps running, so it can start the refresh
        // again when no component callback announces the change.
        if (isTimerRunning (refreshTimerId))
            stopTimer (refreshTimerId);
        return;
    }
    if (! fromWatchdog && ! isTimerRunning (watchdogTimerId))
        startTimer (watchdogTimerId, watchdogMs);
}

void SahDispPanel::timerCallback (int timerId)
{
    if (timerId == refreshTimerId)
        updatePath();
    else if (timerId == watchdogTimerId)
        handleDispTimer (true);
}
