/*
 * Draws a figure and a dot that moves over it. The figure is computed from the owner's figure
 * number and its shape and size knobs, and is rebuilt on resize and enablement changes; the dot
 * follows two values polled from the monitor map on each animator frame. Both go through toPlot,
 * so they share one coordinate system. A watchdog timer and handleDispTimer keep the animator
 * running only while the panel is showing and enabled.
 */
#include "TdLfoDispPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "Mod_TdLfoPanel.h"
#include "core/MasterData.h"
#include "core/TwodLfoData.h"
#include "gui/rack/FxPanelKit.h"
#include "modulation/QxTwodLfoEngine.h"

TdLfoDispPanel::TdLfoDispPanel (int id, MasterData& md, Mod_TdLfoPanel& o)
    : unitId (id), keyBase (id * 100), figureColour (qx::modkit::brighten (colorTheme->colours[18], 0.1f)),
      animator (*this, [this] (double) {
          updateCirclePath();
          return true;
      }),
      masterData (md), owner (o)
{
    setInterceptsMouseClicks (false, false);
    // The casts give the braced list a single pointer type.
    for (juce::Component* p : { (juce::Component*) &figurePath, (juce::Component*) &dotPath })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    figurePath.setFill (figureColour);
    dotPath.setFill (colorTheme->colours[28]);
    startTimer (watchdogTimerId, watchdogSlowMs);
}

TdLfoDispPanel::~TdLfoDispPanel()
{
    stopTimer (watchdogTimerId);
    animator.stop();
}

// Truncates to a whole figure number and never returns less than 1: 3.7 gives 3 if maxFigure
// allows it, while 0.4, a negative number or a value that cannot be decoded gives 1.
int TdLfoDispPanel::figureToPlay (const juce::var& stored)
{
    const auto v = qx::fxkit::decode (stored);
    if (! v)
        return 1;
    const int n = (int) std::trunc (juce::jlimit (0.0f, (float) TwodLfoData::maxFigure, *v));
    return n < 1 ? 1 : n;
}

void TdLfoDispPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The margin equals the dot's radius, so a dot at the plot's edge still fits in the panel: at
    // a height of 200 the margin is 10, the dot 20 and the plot 180 high.
    margin = juce::jlimit (1.0f, 20.0f, 0.05f * H);
    dotSize = 2.0f * margin;
    plotArea = { margin, margin, juce::jmax (W - 2.0f * margin, 0.0f), juce::jmax (H - 2.0f * margin, 0.0f) };
    updateBaseShapePath();
}

// Maps -1..1 on both axes to the plot, with y pointing up: with a margin of 10 and a plot height
// of 180, y = 1 lands at 10, y = 0 at 100 and y = -1 at 190.
juce::Point<float> TdLfoDispPanel::toPlot (float x, float y) const noexcept
{
    x = juce::jlimit (-1.0f, 1.0f, x);
    y = juce::jlimit (-1.0f, 1.0f, y);
    return { margin + (0.5f * x + 0.5f) * plotArea.getWidth(), margin + (1.0f - (0.5f * y + 0.5f)) * plotArea.getHeight() };
}

void TdLfoDispPanel::updateBaseShapePath()
{
    juce::Path outline;
    // When disabled, the outline stays empty and setting it below clears the figure.
    if (isEnabled())
    {
        auto knob01 = [] (double v, float fallback) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : fallback; };
        const int n = figureToPlay (owner.unitTree["c"]);
        const float shape = knob01 (owner.shapeKnob.knob.getValue(), 0.0f);
        const float size = knob01 (owner.sizeKnob.knob.getValue(), 1.0f);
        const float b = QxTwodLfoEngine::shapeScale (n) * shape;

        juce::Path line;
        float t = 0.0f;
        // The end point is included, so points needs room for numSegments + 1 entries.
        for (int i = 0; i <= numSegments; ++i)
        {
            float x = 0.0f, y = 0.0f;
            QxTwodLfoEngine::figurePoint (n, t, b, x, y);
            const auto p = toPlot (size * x, size * y);
            points[(size_t) i] = p;
            if (i == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
            t += 0.01f;
        }
        juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
    }
    figurePath.setPath (outline);
    figurePath.setFill (figureColour);
}

void TdLfoDispPanel::updateCirclePath()
{
    if (! isEnabled())
    {
        dotPath.setPath (juce::Path());
        return;
    }
    const float x = masterData.srcDispVals.get (keyBase + 50); // reading never adds a key
    const float y = masterData.srcDispVals.get (keyBase + 51);
    // The dot stays at its last place when either value is not finite, since the limits in toPlot
    // would not catch a NaN.
    if (! std::isfinite (x) || ! std::isfinite (y))
        return;
    const auto c = toPlot (x, y);
    dotScratch.clear();
    dotScratch.addEllipse (c.x - dotSize / 2.0f, c.y - dotSize / 2.0f, dotSize, dotSize);
    dotPath.swapPath (dotScratch);
}

void TdLfoDispPanel::handleDispTimer()
{
    const bool visible = qx::modkit::isShowingAndEnabled (*this);
    if (visible)
    {
        if (! isTimerRunning (watchdogTimerId))
            startTimer (watchdogTimerId, watchdogSlowMs);
        if (! animator.isRunning())
            animator.start();
    }
    else if (animator.isRunning())
    {
        animator.stop();
    }
}

void TdLfoDispPanel::enablementChanged()
{
    // Starting a running timer again replaces its interval. handleDispTimer then finds it running
    // and leaves the fast interval in place.
    startTimer (watchdogTimerId, watchdogFastMs);
    updateBaseShapePath();
    updateCirclePath();
    handleDispTimer();
}

void TdLfoDispPanel::timerCallback (int timerId)
{
    if (timerId != watchdogTimerId)
        return;
    // Repeats the activity test, because hiding a parent does not trigger this component's own
    // visibility callback.
    const bool visible = qx::modkit::isShowingAndEnabled (*this);
    if (visible && ! animator.isRunning())
        animator.start();
    else if (! visible && animator.isRunning())
        animator.stop();
}
