/*
 * Draws a follower's level as a moving trace. The animator calls updatePath(), which reads the
 * level, adds it to the sweep and passes the stroked path to the child component;
 * handleDispTimer() decides whether the animator runs.
 */
#include "EnvfDispPanel.h"

#include "core/MasterData.h"

// Unit 3 has keyBase 300, so its level is read from key 350.
EnvfDispPanel::EnvfDispPanel (MasterData& md, int id, juce::Colour colour)
    : unitId (id), keyBase (id * 100), traceColour (colour), animator (*this, [this] (double) {
          updatePath();
          return true;
      }),
      masterData (md)
{
    setInterceptsMouseClicks (false, false);
    traceDrawable.setInterceptsMouseClicks (false, false);
    traceDrawable.setFill (qx::modkit::brighten (traceColour, 0.1f));
    addAndMakeVisible (traceDrawable);
    startTimer (watchdogTimerId, watchdogMs);
}

EnvfDispPanel::~EnvfDispPanel()
{
    // Both sources of callbacks are stopped before the members they use go away.
    stopTimer (watchdogTimerId);
    animator.stop();
}

void EnvfDispPanel::resized()
{
    sweep.setDisplaySize ((float) getWidth(), (float) getHeight());
    updatePath();
    sweep.restart();
}

void EnvfDispPanel::updatePath()
{
    const auto v = qx::modkit::drawable (masterData.srcDispVals.get (keyBase + 50), 0.0f, 1.0f); // reading never adds a key
    // Without a drawable level the sweep and the shown trace stay as they are.
    if (! v)
        return;
    level = *v;
    sweep.addPoint (level);
    sweep.stroked (traceScratch);
    if (sweep.lastPointRestarted)
        traceDrawable.swapPath (traceScratch);
    else
        traceDrawable.swapPath (traceScratch, sweep.lastChange);
}

void EnvfDispPanel::handleDispTimer()
{
    active = qx::modkit::isShowingAndEnabled (*this);
    traceDrawable.setVisible (active);
    // The running state is checked because the watchdog repeats this call while nothing has
    // changed.
    if (active && ! animator.isRunning())
        animator.start();
    else if (! active && animator.isRunning())
        animator.stop();
}

void EnvfDispPanel::timerCallback (int timerId)
{
    if (timerId == watchdogTimerId)
        handleDispTimer();
    else if (timerId == refreshTimerId)
        updatePath();
}
