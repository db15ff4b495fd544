/*
 * Polls a published value and turns it into two paths, a bar and a line. Two timers share the
 * work: the slow one, together with the component callbacks, decides through updateActivity()
 * whether the fast one runs. Each fast tick reads the maps, limits the value, compares it with the
 * last one drawn and, if it differs, rebuilds both paths. A resize clears the drawn flag, which
 * forces the next tick to redraw.
 */
#include "MidiValPanel.h"

#include <cmath>

#include "core/MasterData.h"
#include "platform/QxFrameAnimator.h"
#include "platform/QxMath.h"

MidiValPanel::MidiValPanel (int id, MasterData& data) : unitId (id), valueKey (id * 100), masterData (data)
{
    const auto accent = colorTheme->colours[27];
    bar.setFill (accent.withAlpha ((juce::uint8) 0x40));
    levelLine.setFill (accent.brighter (0.3f));
    bar.setInterceptsMouseClicks (false, false);
    levelLine.setInterceptsMouseClicks (false, false);
    // Starts hidden; the activity tick shows it once the panel is active.
    addChildComponent (bar);
    addAndMakeVisible (levelLine);
    // Hiding an ancestor does not call this component's visibilityChanged(), so a slow periodic
    // check is needed to notice it.
    startTimer (activityTimer, activityIntervalMs);
}

MidiValPanel::~MidiValPanel()
{
    stopTimer (pollTimer);
    stopTimer (activityTimer);
}

bool MidiValPanel::computeActive() const
{
    return qx::isShowingOnScreen (*this) && isEnabled(); // isEnabled is false as well under a disabled ancestor
}

void MidiValPanel::updateActivity()
{
    active = computeActive();
    // The running check matters: restarting a running timer would reset its countdown and delay
    // the next poll.
    if (active && ! isTimerRunning (pollTimer))
        startTimer (pollTimer, pollIntervalMs);
    else if (! active && isTimerRunning (pollTimer))
        stopTimer (pollTimer);
}

void MidiValPanel::visibilityChanged() { updateActivity(); }

void MidiValPanel::parentHierarchyChanged() { updateActivity(); }

void MidiValPanel::enablementChanged() { updateActivity(); }

void MidiValPanel::resized()
{
    // Keeps a one-pixel margin, and a panel smaller than that gets an empty area, not a negative
    // one.
    area = { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
    drawn = false; // the next value is drawn into the new area even when it has not changed
}

float MidiValPanel::heldValue (float v, bool bipolar) noexcept
{
    // Tested first because a NaN fails both comparisons of a range limit and would pass through
    // it.
    if (! std::isfinite (v))
        return 0.0f;
    return bipolar ? juce::jlimit (-0.5f, 0.5f, v) : juce::jlimit (0.0f, 1.0f, v);
}

juce::Rectangle<float> MidiValPanel::barFor (juce::Rectangle<float> a, float v, bool bipolar) noexcept
{
    const float X = a.getX(), Y = a.getY(), W = a.getWidth(), H = a.getHeight();
    v = heldValue (v, bipolar);
    if (! bipolar)
    {
        // With Y = 1, H = 100 and v = 0.25, the bar starts at y = 76 and is 25 high.
        const float y = Y + (1.0f - v) * H;
        return { X, y, W, juce::jmax (Y + H - y, 0.0f) };
    }
    const float h = 0.5f * H;
    if (v > 0.0f)
    {
        // With H = 100, h is 50; v = 0.25 gives t = 25, so the bar fills the 25 pixels above the
        // middle, and v = 0.5 gives t = 0, the whole upper half.
        const float t = juce::jmin (h, (1.0f - 2.0f * v) * h);
        return { X, Y + t, W, h - t };
    }
    if (v < 0.0f)
    {
        // Mirrors the positive case: v = -0.25 with h = 50 gives r = 25, drawn downwards from the
        // middle.
        const float r = h - juce::jmin (h, (2.0f * v + 1.0f) * h);
        return { X, Y + h, W, r };
    }
    // Bipolar zero has no bar; the caller skips the empty rectangle and the level line alone marks
    // the middle.
    return {};
}

juce::Rectangle<float> MidiValPanel::lineFor (juce::Rectangle<float> a, float v, bool bipolar) noexcept
{
    const float X = a.getX(), Y = a.getY(), W = a.getWidth(), H = a.getHeight();
    v = heldValue (v, bipolar);
    if (! bipolar)
        return { X, Y + (1.0f - v) * H, W, 1.0f };
    const float h = 0.5f * H;
    if (v > 0.0f)
        return { X, Y + juce::jmin (h, (1.0f - 2.0f * v) * h), W, 1.0f };
    if (v < 0.0f)
    {
        const float r = h - juce::jmin (h, (2.0f * v + 1.0f) * h);
        // One pixel back from the bar's lower end, so that at v = -0.5 the line is still inside
        // the area.
        return { X, Y + h + r - 1.0f, W, 1.0f };
    }
    return { X, Y + 0.5f * H - 0.5f, W, 1.0f };
}

void MidiValPanel::timerCallback (int timerID)
{
    if (timerID == activityTimer)
    {
        updateActivity();
        bar.setVisible (active);
        return;
    }
    if (timerID != pollTimer)
        return;

    const int key = valueKey + 50;
    // Returning here keeps the last drawing on screen while the engine has published nothing.
    if (! masterData.srcDispVals.contains (key))
        return;
    const bool bipolar = masterData.srcFlags.get (unitId) > 0; // an absent entry reads 0: unipolar
    const float v = heldValue (masterData.srcDispVals.get (key), bipolar);
    // Polarity is compared too, since 0.25 is a quarter bar from the bottom when unipolar but half
    // of the upper half when bipolar.
    if (drawn && bipolar == lastBipolar && qx::approxEqual (v, lastValue))
        return;
    drawn = true;
    lastValue = v;
    lastBipolar = bipolar;

    barScratch.clear();
    lineScratch.clear();
    const auto b = barFor (area, v, bipolar);
    if (! b.isEmpty())
        barScratch.addRectangle (b);
    lineScratch.addRectangle (lineFor (area, v, bipolar));
    bar.swapPath (barScratch);
    levelLine.swapPath (lineScratch);
}
