/*
 * Draws two circles on a pad and turns mouse drags into values for the owner's X and Y knobs.
 * Press and drag only note the pointer and trigger an async update, whose handler sets both knobs;
 * the handle is drawn from the knobs' values, not from the pointer. The output circle takes
 * another path: a poll timer reads the two published values and replaces the circle when they
 * change. A slower watchdog rechecks whether the pad is showing and starts or stops that poll.
 */
#include "XyDispPanel.h"

#include "ModPanelKit.h"
#include "Mod_XyPanel.h"
#include "core/MasterData.h"

XyDispPanel::XyDispPanel (Mod_XyPanel& o, MasterData& md, int id, juce::Colour c)
    : unitId (id), keyBase (id * 100), colour (c), owner (o), masterData (md)
{
    outputPoint.setFill (juce::Colour ((juce::uint8) (colour.getRed() * 0.33333334f), (juce::uint8) (colour.getGreen() * 0.33333334f),
                                       (juce::uint8) (colour.getBlue() * 0.33333334f), colour.getAlpha()));
    handle.setFill (colour);
    for (juce::Component* p : { (juce::Component*) &outputPoint, (juce::Component*) &handle })
    {
        // Both layers let the mouse through, so the pad's own handlers also get events over the
        // circles.
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    startTimer (watchdogTimerId, watchdogMs);
}

XyDispPanel::~XyDispPanel()
{
    cancelPendingUpdate();
    stopTimer (pollTimerId);
    stopTimer (watchdogTimerId);
}

// With d = 16 in a 100 x 100 area at the origin, (1, 1) first gives a square at (92, -8), which is
// then moved to (84, 0).
juce::Rectangle<float> XyDispPanel::circleAt (float u, float v, float d, juce::Rectangle<float> a) noexcept
{
    return juce::Rectangle<float> (a.getX() + u * a.getWidth() - d / 2.0f, a.getY() + (1.0f - v) * a.getHeight() - d / 2.0f, d, d)
        .constrainedWithin (a);
}

void XyDispPanel::resized()
{
    area = getLocalBounds().toFloat();
    circleSize = 0.16f * (float) getHeight();
    // Without this reset, updatePath would return early on an unchanged output and leave the
    // circle at its old size and place.
    lastOutput.reset();
    updatePath();
    drawPosCircle();
}

void XyDispPanel::drawPosCircle()
{
    if (getWidth() <= 0 || getHeight() <= 0 || ! isEnabled())
        return;
    // The knobs hold the handle's place: the numbers the engine publishes unmodulated.
    const auto x = qx::modkit::drawable ((float) owner.xKnob.knob.getValue(), 0.0f, 1.0f);
    const auto y = qx::modkit::drawable ((float) owner.yKnob.knob.getValue(), 0.0f, 1.0f);
    if (! x || ! y)
        return;
    // This square is kept as computed for the hover test in mouseMove; only the drawn disc is
    // moved inside the area.
    handleRect = { area.getX() + *x * area.getWidth() - circleSize / 2.0f, area.getY() + (1.0f - *y) * area.getHeight() - circleSize / 2.0f,
                   circleSize, circleSize };
    juce::Path disc;
    disc.addEllipse (handleRect.constrainedWithin (area));
    if (held || hovered)
    {
        handle.setPath (disc);
        return;
    }
    juce::Path ring;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (ring, disc);
    handle.setPath (ring);
}

void XyDispPanel::updatePath()
{
    const auto x = qx::modkit::drawable (masterData.srcDispVals.get (keyBase + 50), 0.0f, 1.0f); // reading never adds a key
    const auto y = qx::modkit::drawable (masterData.srcDispVals.get (keyBase + 51), 0.0f, 1.0f);
    if (! x || ! y)
        return;
    const std::pair<float, float> now { *x, *y };
    if (lastOutput && *lastOutput == now)
        return;
    lastOutput = now;
    pointScratch.clear();
    if (! area.isEmpty())
        pointScratch.addEllipse (circleAt (*x, *y, circleSize, area));
    outputPoint.swapPath (pointScratch);
}

//==============================================================================
void XyDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool over = p.x >= handleRect.getX() && p.y >= handleRect.getY() && p.x < handleRect.getRight() && p.y < handleRect.getBottom();
    // Redraws only when the pointer crosses the handle's border, not on every move.
    if (over != hovered)
    {
        hovered = over;
        drawPosCircle();
    }
}

void XyDispPanel::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    drawPosCircle();
}

void XyDispPanel::mouseDown (const juce::MouseEvent& e)
{
    owner.undoManager.beginNewTransaction(); // the whole drag is one undo step
    held = true;
    lastMouse = e.position;
    triggerAsyncUpdate();
    drawPosCircle();
}

void XyDispPanel::mouseDrag (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    // Several drag events before the message loop runs the handler merge into one knob update with
    // the newest position.
    triggerAsyncUpdate();
}

void XyDispPanel::mouseUp (const juce::MouseEvent&)
{
    // Applies a position still pending, so the drag ends on the last place and the redraw below
    // reads the final knob values.
    handleUpdateNowIfNeeded();
    held = false;
    drawPosCircle();
}

void XyDispPanel::handleAsyncUpdate()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f || ! isEnabled())
        return;
    // On a 200 x 100 pad a pointer at (50, 25) gives u = 0.25 and v = 0.25, so X becomes 0.25 and
    // Y 0.75.
    const float u = juce::jlimit (0.0f, 1.0f, lastMouse.x / w);
    const float v = juce::jlimit (0.0f, 1.0f, lastMouse.y / h);
    owner.xKnob.knob.setValue (u, juce::sendNotificationSync);
    owner.yKnob.knob.setValue (1.0f - v, juce::sendNotificationSync);
}

//==============================================================================
void XyDispPanel::handleDispTimer (bool fromWatchdog)
{
    visibleFlag = qx::modkit::isShowingAndEnabled (*this);
    outputPoint.setVisible (visibleFlag);
    if (! fromWatchdog)
        handle.setVisible (isEnabled());
    // The running check matters: starting a timer again resets its countdown, so frequent calls
    // could keep putting the poll off.
    if (visibleFlag && ! isTimerRunning (pollTimerId))
        startTimer (pollTimerId, pollMs);
    else if (! visibleFlag && isTimerRunning (pollTimerId))
        stopTimer (pollTimerId);
    if (! fromWatchdog && visibleFlag && ! isTimerRunning (watchdogTimerId))
        startTimer (watchdogTimerId, watchdogMs);
}

void XyDispPanel::enablementChanged()
{
    handleDispTimer (false);
    // drawPosCircle does nothing while the pad is disabled, so the handle catches up with the
    // knobs here on enabling.
    drawPosCircle();
}

void XyDispPanel::timerCallback (int timerId)
{
    if (timerId == pollTimerId)
        updatePath();
    else if (timerId == watchdogTimerId)
        handleDispTimer (true);
}
