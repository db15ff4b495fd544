/*
 * Shows an equaliser's published response curve and lets the user drag three band handles over it.
 * A slow timer starts and stops the frame animator according to visibility, and each frame
 * rebuilds the curve only when the unit has flagged new data or a resize has asked for it. Handle
 * moves take a delayed path through a one-shot timer and an async update to the owner's gain and
 * frequency knobs. In the other direction, placeHandle() positions a handle from control values,
 * using the regions set by resized().
 */
#include "EqDispPanel.h"

#include <cmath>

#include "DistPanelKit.h"
#include "core/MasterData.h"
#include "gui/widgets/QxDelayedCall.h"

// Column positions as fractions of the width, in ascending order; resized() sorts them into thin
// and thicker lines by index.
const std::array<float, 25> EqDispPanel::gridFractions { 0.07036328f, 0.10376953f, 0.13106641f, 0.15414453f, 0.17413633f,
                                                         0.19176953f, 0.20755371f, 0.3113125f,  0.37201408f, 0.4150832f,
                                                         0.44848984f, 0.47578517f, 0.4988629f,  0.5188539f,  0.5364871f,
                                                         0.5522684f,  0.65603137f, 0.71673334f, 0.75980216f, 0.7932089f,
                                                         0.8205041f,  0.843582f,   0.86357296f, 0.88120615f, 0.8969809f };

namespace
{
void addSegment (juce::Path& p, juce::Point<float> a, juce::Point<float> b, float thickness)
{
    p.addLineSegment ({ a, b }, thickness);
}
} // namespace

EqDispPanel::EqDispPanel (int id, MasterData& md)
    : unitId (id), keyBase (id * 100), masterData (md), anim (*this, [this] (double) {
          // The result of createPath() is ignored: a frame without new data must not end the
          // animation, which timerCallback() stops when the display may no longer show live data.
          createPath();
          return true;
      })
{
    frame.setFill (juce::Colour (frameColour));
    minorColumns.setFill (juce::Colour (minorColour));
    majorColumns.setFill (juce::Colour (majorColour));
    centreLine.setFill (juce::Colour (centreColour));
    curve.setFill (juce::Colour (curveColour));
    for (juce::Component* d : std::initializer_list<juce::Component*> { &frame, &minorColumns, &majorColumns, &centreLine, &curve })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    for (int b = 0; b < 3; ++b)
    {
        // Created after the curve has been added, so the handles lie in front of it and receive
        // the mouse.
        bandHandles[(size_t) b] = std::make_unique<EqPosComp> (b);
        addAndMakeVisible (*bandHandles[(size_t) b]);
        // They sit on the live curve: live as well, so that a cache above paints them over it.
        QxLive::makeLive (*bandHandles[(size_t) b]);
    }
    qx::delayed::call (*this, startDelayMs, [this] { startTimer (checkTimerId, checkIntervalMs); });
}

EqDispPanel::~EqDispPanel()
{
    // Neither a timer callback nor a pending update may reach the display once its members are
    // being destroyed.
    stopTimer (checkTimerId);
    stopTimer (dragTimerId);
    cancelPendingUpdate();
}

//==============================================================================
float EqDispPanel::levelY (double m, float H) noexcept
{
    double d = -100.0;
    if (std::isfinite (m) && m > 0.0)
        d = juce::jmax (20.0 * std::log10 (m), -100.0);
    // The height covers +12 dB at the top to -12 dB at the bottom. A magnitude of 1 is 0 dB and
    // gives H / 2, while 0 counts as -100 dB and gives about 4.67 H, far below the visible part.
    return (float) (H * (1.0 - (d + 12.0) / 24.0));
}

juce::Path EqDispPanel::curvePath (const double* v, int n, float W, float H)
{
    juce::Path p;
    if (n <= 0 || v == nullptr)
    {
        // Without data the path is a short line along the top edge instead of an empty path.
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.1f * W, 0.0f);
        return p;
    }
    p.startNewSubPath (0.0f, levelY (v[0], H));
    float x = 0.0f, y = levelY (v[0], H);
    for (int i = 1; i < n; ++i)
    {
        // Points are 1.3 % of the width apart, so the last of 80 points lies at 79 x 0.013 = 1.027
        // W, just past the right edge.
        x = 0.013f * (float) i * W;
        y = levelY (v[i], H);
        p.lineTo (x, y);
    }
    // Carries the last level on by a tenth of the width; for a single value this is the whole
    // line.
    p.lineTo (x + 0.1f * W, y);
    return p;
}

std::array<juce::Rectangle<int>, 3> EqDispPanel::regionsFor (int w, int h) noexcept
{
    w = juce::jmax (w, 0);
    h = juce::jmax (h, 0);
    const auto a = [w] (float p) { return (int) (p * (float) w); };
    // The regions overlap on purpose of the fractions: at a width of 400 they run from 0 to 180,
    // 108 to 325 and 220 to 400. The jmax calls keep the widths from going negative.
    return { juce::Rectangle<int> (0, 0, juce::jmax (w - a (0.55f), 0), h),
             juce::Rectangle<int> (a (0.27f), 0, juce::jmax (juce::jmax (w - a (0.27f), 0) - a (0.188f), 0), h),
             juce::Rectangle<int> (a (0.55f), 0, juce::jmax (w - a (0.55f), 0), h) };
}

juce::Rectangle<int> EqDispPanel::handleBounds (juce::Rectangle<int> r, double gain, double freq) noexcept
{
    // A gain or frequency that is not finite puts the handle in the middle of its region.
    const float g = std::isfinite (gain) ? juce::jlimit (0.0f, 1.0f, (float) gain) : 0.5f;
    const float f = std::isfinite (freq) ? juce::jlimit (0.0f, 1.0f, (float) freq) : 0.5f;
    const int s = EqPosComp::handleSize;
    // Only the region less the handle's own size is available for travel. In a region 180 by 100
    // at x = 0, a 20-pixel handle with gain 0.75 and frequency 0.5 lands at x = 80, y = 20.
    return { r.getX() + (int) ((float) (r.getWidth() - s) * f), (int) ((float) (r.getHeight() - s) * (1.0f - g)), s, s };
}

std::optional<juce::Point<float>> EqDispPanel::dragValues (juce::Point<int> p, juce::Rectangle<int> r, int s) noexcept
{
    const int spanX = r.getWidth() - s, spanY = r.getHeight() - s;
    if (spanX <= 0 || spanY <= 0)
        return std::nullopt; // 0/0: the handle cannot move, so it says nothing
    const float fx = (float) juce::jmax (p.x - r.getX(), 0) / (float) spanX;
    const float fy = (float) juce::jmax (p.y - r.getY(), 0) / (float) spanY;
    // The inverse of handleBounds(), with the gain in x and the frequency in y of the returned
    // point. The handle at (80, 20) from that example gives back 1 - 20 / 80 = 0.75 and 80 / 160 =
    // 0.5.
    return juce::Point<float> (1.0f - juce::jmin (fy, 1.0f), juce::jmin (fx, 1.0f));
}

//==============================================================================
void EqDispPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // This moves the handles to the top left corner, so placeHandle() has to run again after a
    // layout to put them back at their values.
    for (auto& handle : bandHandles)
        handle->setBounds (0, 0, EqPosComp::handleSize, EqPosComp::handleSize);
    bandRegions = regionsFor (w, h);
    for (size_t b = 0; b < 3; ++b)
    {
        bandHandles[b]->constrainer.region = bandRegions[b];
        bandHandles[b]->constrainer.size = EqPosComp::handleSize;
    }

    const float Wm = (float) juce::jmax (w - 1, 0), Hm = (float) juce::jmax (h - 1, 0);
    juce::Path rows;
    rows.addRoundedRectangle (0.5f, 0.5f, Wm, Hm, 2.0f);
    // Row 4 is left out because the centre line is drawn there as a layer of its own.
    for (int k : { 1, 2, 3, 5, 6, 7 })
    {
        const float y = (float) k * Hm / 8.0f;
        addSegment (rows, { 0.5f, y }, { Wm + 0.5f, y }, 0.4f);
    }
    frame.setPath (rows);

    juce::Path minor, major;
    for (size_t i = 0; i < gridFractions.size(); ++i)
    {
        const float x = 0.5f + gridFractions[i] * Wm;
        if (isMajorColumn (i))
            addSegment (major, { x, 0.5f }, { x, Hm + 0.5f }, 0.6f);
        else
            addSegment (minor, { x, 0.5f }, { x, Hm + 0.5f }, 0.3f);
    }
    minorColumns.setPath (minor);
    majorColumns.setPath (major);
    juce::Path centre;
    const float c = 0.5f * Hm + 0.5f;
    addSegment (centre, { 0.5f, c }, { Wm + 0.5f, c }, 0.65f);
    centreLine.setPath (centre);

    // Set before the call because the unit may have published nothing new. If the display may not
    // show live data now, the request stays set and a later frame serves it.
    redrawRequested = true; // the new size needs the curve again
    createPath();
}

void EqDispPanel::enablementChanged()
{
    const bool on = isEnabled();
    curve.setVisible (on);
    for (auto& handle : bandHandles)
        handle->setVisible (on);
}

bool EqDispPanel::createPath()
{
    const int key = keyBase + 50;
    // While the display may not show live data, the published flag and the request are both left
    // standing, so a change made in the meantime is drawn later.
    if (! (masterData.dispVals.get (key) > 0.0f || redrawRequested) || ! qx::dist::mayShowLiveData (*this))
        return false;
    // The flag is cleared before the curve is read: if the unit publishes during the read, it
    // raises the flag again and the next frame fetches the newer curve. Clearing it afterwards
    // could lose that change.
    masterData.dispVals.set (key, 0.0f);
    redrawRequested = false;

    std::array<double, MasterData::maxCurveLength> buffer;
    const int n = masterData.dispCurves.read (unitId, buffer.data(), (int) buffer.size());
    // Keeps the count within the values array, whatever length was read.
    numValues = juce::jlimit (0, maxPoints, n); // the unit publishes its 80 points first
    std::copy (buffer.begin(), buffer.begin() + numValues, values.begin());

    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);
    curveScratch.clear();
    juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (curveScratch, curvePath (values.data(), numValues, W, H));
    curve.swapPath (curveScratch);
    ++rebuilds;
    return true;
}

//==============================================================================
void EqDispPanel::timerCallback (int timerId)
{
    if (timerId == checkTimerId)
    {
        // Visibility is polled here, so the animator also comes back after a parent has been
        // hidden and shown again.
        if (qx::dist::mayShowLiveData (*this))
            anim.start();
        else
            anim.stop();
    }
    else if (timerId == dragTimerId)
    {
        // Stopped at once, which makes the repeating timer a single delay.
        stopTimer (dragTimerId);
        triggerAsyncUpdate();
    }
}

void EqDispPanel::beginHandleDrag (EqPosComp& handle, const juce::MouseEvent& e)
{
    draggedBand = handle.band;
    draggedHandle = &handle;
    movedSinceDown = false;
    handle.dragging = true;
    handle.createPath();
    dragger.startDraggingComponent (&handle, e);
    if (auto* owner = findParentComponentOfClass<EqDispOwner>())
        owner->eqDragStarted();
}

void EqDispPanel::dragHandle (EqPosComp& handle, const juce::MouseEvent& e)
{
    // Ignores drag events from a handle that did not begin the current drag.
    if (draggedHandle != &handle)
        return;
    const auto before = handle.getPosition();
    dragger.dragComponent (&handle, e, &handle.constrainer);
    // The constrainer can hold the handle still while the mouse moves, so only a real change of
    // position counts. Each change restarts the delay, and the knobs follow once the handle has
    // rested for dragDelayMs.
    if (handle.getPosition() != before)
    {
        movedSinceDown = true;
        startTimer (dragTimerId, dragDelayMs);
    }
}

void EqDispPanel::endHandleDrag (EqPosComp& handle)
{
    // Makes sure the final position is sent; a plain click without movement leaves the knobs
    // untouched.
    if (draggedHandle == &handle && movedSinceDown)
        startTimer (dragTimerId, dragDelayMs);
    handle.dragging = false;
    handle.createPath();
    // draggedBand keeps its value, since the update that is still to come needs it after the
    // handle has been released.
    draggedHandle = nullptr;
}

void EqDispPanel::handleAsyncUpdate()
{
    if (getWidth() == 0 || draggedBand < 0)
        return;
    auto* owner = findParentComponentOfClass<EqDispOwner>();
    if (owner == nullptr)
        return;
    const int b = juce::jmin (draggedBand, 2);
    auto& handle = *bandHandles[(size_t) b];
    // Both values are taken before either knob is set, so a handle moved by the gain knob's
    // listeners cannot alter the frequency sent after it.
    const auto v = dragValues (handle.getPosition(), bandRegions[(size_t) b], handle.getWidth());
    if (! v)
        return;
    // Sent synchronously, so the gain's listeners have finished before the frequency is set.
    if (auto* g = owner->bandGainKnob (b))
        g->setValue (v->x, juce::sendNotificationSync);
    if (auto* f = owner->bandFreqKnob (b))
        f->setValue (v->y, juce::sendNotificationSync);
}

void EqDispPanel::placeHandle (int band, double gain, double freq)
{
    // Any other band is ignored, as it would index outside the three handles and regions.
    if (band < 0 || band > 2)
        return;
    bandHandles[(size_t) band]->setBounds (handleBounds (bandRegions[(size_t) band], gain, freq));
}
