/*
 * Draws a filter's response curve with a handle on it, and turns mouse drags into knob values. A
 * slow check timer starts and stops the frame animator, whose frames call createPath; that
 * rebuilds curve and handle only when the engine has raised its new-data flag. Mouse input goes
 * the other way: it stores dragPoint and queues an async update that sets the owner's knobs. The
 * handle is not moved by the drag itself but drawn from the values the engine publishes.
 */
#include "FxFilterDispPanel.h"

#include <cmath>
#include <complex>

#include "core/MasterData.h"

FxFilterDispPanel::FxFilterDispPanel (int id, MasterData& md)
    : unitType (id / 1000), unitId (id), keyBase (id * 100), masterData (md), anim (*this, [this] (double) {
          createPath();
          return true;
      })
{
    // Equal steps on the logarithmic axis, worked out once: point 0 is 20 Hz and point 95 is 22
    // kHz.
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = axisHz ((double) i / (numPoints - 1));

    zeroLine.setFill (juce::Colour (zeroLineColour));
    curve.setFill (juce::Colour (curveColour));
    handle.setFill (juce::Colour (handleColour));
    for (juce::Component* d : { (juce::Component*) &zeroLine, (juce::Component*) &curve, (juce::Component*) &handle })
    {
        addAndMakeVisible (*d);
        // The layers let clicks through, so this panel gets the mouse events over its whole area.
        d->setInterceptsMouseClicks (false, false);
    }
    startTimer (checkTimerId, checkIntervalMs);
}

FxFilterDispPanel::~FxFilterDispPanel()
{
    // The timer, the queued update and the animator all call into this object, so each is ended
    // before its members go.
    stopTimer (checkTimerId);
    cancelPendingUpdate();
    anim.stop();
}

//==============================================================================
double FxFilterDispPanel::axisHz (double x) noexcept { return 20.0 * std::pow (1100.0, x); }

float FxFilterDispPanel::curveY (double magnitude, int type, float plotHeight) noexcept
{
    const float m = std::isfinite (magnitude) ? juce::jmin ((float) magnitude, 23.9f) : 0.0f;
    // 0.063096 is -24 dB as a linear factor. Testing for it first also keeps zero away from log10.
    const float d = m < 0.063096f ? -24.0f : juce::jmax (juce::jmax (20.0f * std::log10 (m), -100.0f), -24.0f);
    const float e = juce::jmin ((d + 24.0f) * 1.8f / 48.0f + 0.1f, 1.69f);
    const float k = type == 12 ? 0.75f : 0.58332f;
    // For 0 dB, e is 24 x 1.8 / 48 + 0.1 = 1, so y is (1 - 0.58332) x 1.2 = 0.5 of the height, or
    // 0.3 for type 12. At the -24 dB floor e is 0.1 and y about 1.13, which is below the plot.
    return (1.0f - e * k) * 1.2f * plotHeight;
}

float FxFilterDispPanel::strokeFor (float h) noexcept
{
    const float t = 0.025f * h;
    return t < 1.0f ? 1.0f : juce::jmin (t, 2.0f);
}

juce::Rectangle<float> FxFilterDispPanel::handleRect (float axisX, float value2, float w, float h) noexcept
{
    const float s = 0.12f * h;
    return { axisX * w - s / 2.0f, (1.0f - value2) * h - s / 2.0f, s, s };
}

juce::Point<float> FxFilterDispPanel::dragToValues (juce::Point<float> p, float w, float h) noexcept
{
    const float px = p.x / w, py = p.y / h;
    // The negated tests also catch NaN, which a plain "less than 0" would let through.
    const float x = ! (px >= 0.0f) ? 0.0f : juce::jmin (px, 1.0f);
    const float y = ! (py >= 0.0f) ? 1.0f : 1.0f - juce::jmin (py, 1.0f);
    return { x, y };
}

double FxFilterDispPanel::magnitudeAt (const std::array<float, 6>& c, double hz, double sampleRate) noexcept
{
    const double a0 = c[3];
    if (a0 == 0.0 || ! std::isfinite (a0))
        return 0.0;
    const double inv = 1.0 / a0;
    // z1 stands for one sample of delay at this frequency: at 11025 Hz and a rate of 44100 it is a
    // turn of -90 degrees.
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / sampleRate);
    const auto z2 = z1 * z1;
    const auto num = c[0] * inv + c[1] * inv * z1 + c[2] * inv * z2;
    const auto den = 1.0 + c[4] * inv * z1 + c[5] * inv * z2;
    const double m = std::abs (num) / std::abs (den);
    return std::isfinite (m) ? m : 0.0;
}

//==============================================================================
FxFilterDispOwner* FxFilterDispPanel::findOwner() const { return findParentComponentOfClass<FxFilterDispOwner>(); }

void FxFilterDispPanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path line;
    // The line marks 0 dB, which curveY puts at mid-height except for type 12, so that type gets
    // none.
    if (unitType != 12 && w > 0.0f && h > 0.0f)
        line.addRectangle (0.0f, h / 2.0f - 0.5f, w, 1.0f);
    zeroLine.setPath (line);
    plotArea = { 0.0f, 0.0f, w, h };
    stroke = strokeFor (h);
    handleArea = handleArea.withPosition (0.0f, 0.0f).withSize (0.12f * h, 0.12f * h);
}

bool FxFilterDispPanel::createPath()
{
    if (! (masterData.dispVals.get (keyBase + 50) > 0.0f))
        return false;
    // Cleared before the coefficients are read: if the engine publishes again during the rebuild,
    // the flag is raised anew and the next frame picks it up. Clearing it afterwards could lose
    // that update.
    masterData.dispVals.set (keyBase + 50, 0.0f);
    // With all zeros a0 is 0, so magnitudeAt returns 0 everywhere and the curve lies on its floor.
    coefficients.fill (0.0f);
    masterData.fltDispVals.read (unitId, coefficients.data(), (int) coefficients.size()); // missing: zeros

    const float W = juce::jmax ((float) getWidth() - 2.0f, 0.0f), H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    auto& p = lineScratch;
    p.clear();
    for (int i = 0; i < numPoints; ++i)
    {
        magnitudes[(size_t) i] = magnitudeAt (coefficients, frequencies[(size_t) i], evalRate);
        const float x = W * (float) i / (float) (numPoints - 1);
        const float y = curveY (magnitudes[(size_t) i], unitType, H);
        if (i == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    curveScratch.clear();
    juce::PathStrokeType (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (curveScratch, p);
    curve.swapPath (curveScratch);
    ++rebuilds;
    drawPosCircle();
    return true;
}

void FxFilterDispPanel::drawPosCircle()
{
    const float w = plotArea.getWidth(), h = plotArea.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    float u = masterData.dispVals.get (keyBase + 51), v = masterData.dispVals.get (keyBase + 52);
    u = std::isfinite (u) ? juce::jlimit (0.0f, 1.0f, u) : 0.0f;
    v = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    const auto* owner = findOwner();
    float x = owner != nullptr ? owner->firstKnobToAxis (u) : u;
    // Held to 0..1 again because an owner may override the mapping.
    x = std::isfinite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f;

    handleArea = handleRect (x, v, w, h);
    // Only the drawn disc is pushed inside the plot; handleArea keeps its true position for the
    // hit tests. On a 200 x 50 display the handle is 6 wide, and for v = 1 its area starts at y =
    // -3 while the disc is drawn at 0.
    const float s = handleArea.getWidth();
    const float cw = juce::jmin (s, w), ch = juce::jmin (s, h);
    const float cx = juce::jlimit (0.0f, juce::jmax (w - s, 0.0f), handleArea.getX());
    const float cy = juce::jlimit (0.0f, juce::jmax (h - s, 0.0f), handleArea.getY());

    juce::Path disc;
    disc.addEllipse (cx, cy, cw, ch);
    // Idle, the handle is a hollow ring; hovered or pressed, it is a filled disc.
    if (! (pressed || hover))
    {
        juce::Path ring;
        juce::PathStrokeType (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (ring, disc);
        handle.setPath (ring);
        return;
    }
    handle.setPath (disc);
}

//==============================================================================
void FxFilterDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition().toFloat();
    const bool over = p.x >= handleArea.getX() && p.y >= handleArea.getY() && p.x < handleArea.getRight() && p.y < handleArea.getBottom();
    // mouseMove arrives often, so the handle is rebuilt only when the hover state flips.
    if (over != hover)
    {
        hover = over;
        drawPosCircle();
    }
}

void FxFilterDispPanel::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    drawPosCircle();
}

void FxFilterDispPanel::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    dragPoint = e.getPosition().toFloat();
    drawPosCircle();
    triggerAsyncUpdate();
}

void FxFilterDispPanel::mouseDrag (const juce::MouseEvent& e)
{
    dragPoint = e.getPosition().toFloat();
    // Several drags before the update runs collapse into one, which uses the latest point.
    triggerAsyncUpdate();
}

void FxFilterDispPanel::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    const auto p = e.getPosition().toFloat();
    // mouseMove is not called during a drag, so hover is worked out afresh from where the button
    // was released.
    hover = p.x >= handleArea.getX() && p.y >= handleArea.getY() && p.x < handleArea.getRight() && p.y < handleArea.getBottom();
    drawPosCircle();
}

void FxFilterDispPanel::handleAsyncUpdate()
{
    const float w = plotArea.getWidth(), h = plotArea.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    auto* owner = findOwner();
    if (owner == nullptr)
        return;
    const auto values = dragToValues (dragPoint, w, h);
    auto* first = owner->filterDispFirstKnob();
    auto* second = owner->filterDispSecondKnob();
    if (first != nullptr)
    {
        // The axis position goes back through the owner's inverse mapping, so the knob gets its
        // own value and not the frequency position.
        const float v = owner->axisToFirstKnob (values.x);
        first->setValue (std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f, juce::sendNotificationAsync);
    }
    if (second != nullptr)
        second->setValue (values.y, juce::sendNotificationAsync);
}

void FxFilterDispPanel::enablementChanged()
{
    // The zero line is left out here and stays visible on a disabled display.
    const bool on = isEnabled();
    curve.setVisible (on);
    handle.setVisible (on);
}

void FxFilterDispPanel::timerCallback (int timerId)
{
    if (timerId != checkTimerId)
        return;
    // Showing and enablement are polled here, so the animator can lag a change by up to one check
    // interval.
    if (anim.ownerMayAnimate())
    {
        anim.start();
        createPath(); // the first rebuild does not wait for a frame
    }
    else
    {
        anim.stop();
    }
}
