/*
 * Polls a playback position once per animator frame and redraws a bar when it has changed.
 * lastPosition decides whether there is anything to do, while shownShare remembers the drawn end
 * so that just the difference is passed on as changed. checkActivity runs the animator by
 * visibility and enablement, called from the component callbacks and the watchdog.
 */
#include "ShaperPosPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "core/MasterData.h"
#include "platform/QxMath.h"

ShaperPosPanel::ShaperPosPanel (int id, MasterData& md)
    : unitId (id), keyBase (id * 100), animator (*this, [this] (double) {
          updatePath();
          return true;
      }),
      masterData (md)
{
    bar.setFill (juce::Colour (barColour));
    bar.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (bar);
    setInterceptsMouseClicks (false, false);
    startTimer (watchdogTimerId, watchdogMs);
}

ShaperPosPanel::~ShaperPosPanel()
{
    // Both sources of callbacks are stopped before the members they use are destroyed.
    stopTimer (watchdogTimerId);
    animator.stop();
}

void ShaperPosPanel::resized()
{
    barArea = { 1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0) };
    shownShare = -1.0f;
}

void ShaperPosPanel::updatePath()
{
    const float p = masterData.srcDispVals.get (keyBase + 50); // reading never adds a key
    // approxEqual is used for two finite values; otherwise plain equality makes a repeated
    // infinity count as unchanged.
    const bool same = (std::isfinite (p) && std::isfinite (lastPosition)) ? qx::approxEqual (p, lastPosition) : p == lastPosition;
    if (same)
        return;
    lastPosition = p;
    const float share = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
    barScratch.clear();
    barScratch.addRectangle (barArea.getX(), barArea.getY(), share * barArea.getWidth(), barArea.getHeight());
    // Only the part between the old and the new end of the bar changes.
    const float from = barArea.getX() + juce::jmin (share, shownShare) * barArea.getWidth();
    // Going from 0.25 to 0.30 in a 200 px wide area starting at x = 1 marks x 51 to 61 as changed.
    const float to = barArea.getX() + juce::jmax (share, shownShare) * barArea.getWidth();
    if (shownShare < 0.0f)
        bar.swapPath (barScratch);
    else
        bar.swapPath (barScratch, { from, barArea.getY(), to - from, barArea.getHeight() });
    shownShare = share;
}

void ShaperPosPanel::checkActivity()
{
    active = qx::modkit::isShowingAndEnabled (*this);
    if (active && ! animator.isRunning())
        animator.start();
    else if (! active && animator.isRunning())
        animator.stop();
}

void ShaperPosPanel::visibilityChanged() { checkActivity(); }
void ShaperPosPanel::parentHierarchyChanged() { checkActivity(); }
void ShaperPosPanel::enablementChanged() { checkActivity(); }

void ShaperPosPanel::timerCallback (int timerId)
{
    if (timerId != watchdogTimerId)
        return;
    // This updates active, so it must come before the bar's visibility is set from it.
    checkActivity();
    bar.setVisible (active);
}
