/*
 * Mouse events arrive at the grid itself, which finds the cell with cellAt and changes it through
 * setToggleState with a synchronous notification, so a press, a painted cell and a dice roll reach
 * a cell's listeners in the same way. currentCell carries the hovered or last painted cell from
 * one mouse callback to the next, and paintState carries the result of the press into the drag.
 * Separately, the slow activity timer switches the fast poll timer, whose ticks turn the published
 * step into a marker position. lastStep filters out ticks without a change.
 */
#include "GateSeqGridPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "core/MasterData.h"

GateSeqGridPanel::GateSeqGridPanel (int id, MasterData& md) : unitId (id), keyBase (id * 100), masterData (md)
{
    for (auto& cell : cells)
    {
        addAndMakeVisible (cell);
        cell.setLookAndFeel (&gridLook.getObject());
        cell.setInterceptsMouseClicks (false, false);
        cell.setClickingTogglesState (true);
        cell.setTooltip ({});
    }
    marker.setFill (juce::Colour (0xffefa1d2));
    marker.setInterceptsMouseClicks (false, false);
    addChildComponent (marker);
    random.setSeedRandomly();
    startTimer (activityTimer, activityIntervalMs);
}

GateSeqGridPanel::~GateSeqGridPanel()
{
    stopTimer (pollTimer);
    stopTimer (activityTimer);
    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

juce::Rectangle<int> GateSeqGridPanel::cellBounds (int i) noexcept
{
    return { cellOrigin + cellSize * (i % 4), cellOrigin + cellSize * (i / 4), cellSize, cellSize };
}

void GateSeqGridPanel::resized()
{
    for (int i = 0; i < numCells; ++i)
        cells[(size_t) i].setBounds (cellBounds (i));
    // -2 can never equal a step, because updateMarker clamps what it reads to -1 or above; -1
    // would match a hidden marker.
    lastStep = -2; // draw the marker again at the next tick
}

int GateSeqGridPanel::cellAt (juce::Point<int> p) const
{
    for (int i = 0; i < numCells; ++i)
    {
        const auto& cell = cells[(size_t) i];
        if (cell.getBounds().contains (p) && cell.isVisible() && cell.isEnabled()) // isEnabled covers the parents
            return i;
    }
    return -1;
}

void GateSeqGridPanel::setOver (int index, bool over)
{
    if (index >= 0 && index < numCells)
        cells[(size_t) index].setState (over ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

void GateSeqGridPanel::mouseEnter (const juce::MouseEvent& e)
{
    currentCell = cellAt (e.getPosition());
    setOver (currentCell, true);
}

void GateSeqGridPanel::mouseMove (const juce::MouseEvent& e)
{
    const int found = cellAt (e.getPosition());
    // Between cells the last highlight stays until another cell is found or the mouse leaves the
    // grid.
    if (found < 0 || found == currentCell)
        return;
    setOver (currentCell, false);
    currentCell = found;
    setOver (currentCell, true);
}

void GateSeqGridPanel::mouseExit (const juce::MouseEvent&)
{
    setOver (currentCell, false);
    currentCell = -1;
}

void GateSeqGridPanel::mouseDown (const juce::MouseEvent& e)
{
    currentCell = cellAt (e.getPosition());
    if (currentCell < 0)
        return;
    if (onGestureStart)
        onGestureStart();
    auto& cell = cells[(size_t) currentCell];
    cell.setToggleState (! cell.getToggleState(), juce::sendNotificationSync);
    // Read back after the toggle, so it is the state the drag then paints: a press that turns cell
    // 5 on also turns on cells 6 and 7 when the mouse crosses them.
    paintState = cell.getToggleState();
}

void GateSeqGridPanel::mouseDrag (const juce::MouseEvent& e)
{
    setOver (currentCell, false);
    const int found = cellAt (e.getPosition());
    if (found < 0 || found == currentCell)
        return;
    cells[(size_t) found].setToggleState (paintState, juce::sendNotificationSync);
    currentCell = found;
}

// With no current cell, the next move counts as a new find and highlights even the cell that was
// just released.
void GateSeqGridPanel::mouseUp (const juce::MouseEvent&) { currentCell = -1; }

void GateSeqGridPanel::dice()
{
    if (! draw)
        random.setSeedRandomly();
    for (auto& cell : cells)
    {
        const float v = draw ? draw() : random.nextFloat();
        cell.setToggleState (v > 0.55f, juce::sendNotificationSync);
    }
}

void GateSeqGridPanel::enablementChanged()
{
    // shownCell outlives a disabled spell, so the marker can return at once, without waiting for a
    // new step.
    marker.setVisible (isEnabled() && shownCell >= 0);
    updateActivity();
}

void GateSeqGridPanel::updateActivity()
{
    const bool live = qx::modkit::isShowingAndEnabled (*this);
    // Starting a running timer would restart its countdown, so only a stopped one is started.
    if (live && ! isTimerRunning (pollTimer))
        startTimer (pollTimer, pollIntervalMs);
    else if (! live)
        stopTimer (pollTimer);
}

void GateSeqGridPanel::updateMarker()
{
    // Not published (the engine has not run) counts as "nothing played yet".
    const float v = masterData.srcDispVals.contains (keyBase + 50) ? masterData.srcDispVals.get (keyBase + 50) : -1.0f;
    // The clamp comes before the cast because converting an out-of-range float to int is
    // undefined. A step of 17 passes here as 17 and is drawn in cell 15.
    const int step = std::isfinite (v) ? (int) juce::jlimit (-1.0f, 1000.0f, v) : -1;
    if (step == lastStep)
        return;
    lastStep = step;
    if (step < 0)
    {
        shownCell = -1;
        marker.setVisible (false);
        return;
    }
    shownCell = juce::jlimit (0, numCells - 1, step);
    // The circle lies one pixel inside the cell: cell 6 has its corner at (46, 25), so the ellipse
    // starts at (47, 26) and is 19 wide.
    const auto b = cells[(size_t) shownCell].getBounds();
    markerScratch.clear();
    markerScratch.addEllipse ((float) b.getX() + 1.0f, (float) b.getY() + 1.0f, (float) juce::jmax (b.getWidth() - 2, 0),
                              (float) juce::jmax (b.getHeight() - 2, 0));
    marker.swapPath (markerScratch);
    marker.setVisible (isEnabled());
}

void GateSeqGridPanel::timerCallback (int timerID)
{
    if (timerID == activityTimer)
        updateActivity();
    else if (timerID == pollTimer)
        updateMarker();
}
