/*
 * Draws a published response curve and a position circle over a grid, and turns mouse positions
 * into knob values. Data comes in through refreshCurve(), which the animator calls: it copies the
 * curve into values, rebuilds the paths and lowers the flag. Mouse input goes the other way: the
 * handlers store lastMouse, and an asynchronous update converts it and sets the owner's knobs. The
 * mouse never moves the circle directly; its place comes from the values published under keys 51
 * and 52.
 */
#include "TiltEqDispPanel.h"

#include <cmath>

#include "DistPanelKit.h"
#include "EqDispPanel.h"
#include "core/MasterData.h"

TiltEqDispPanel::TiltEqDispPanel (int id, MasterData& md)
    : unitId (id), keyBase (id * 100), masterData (md), anim (*this, [this] (double) {
          refreshCurve();
          return true;
      })
{
    background.setFill (juce::Colour (backColour));
    minorGrid.setFill (juce::Colour (minorColour));
    majorGrid.setFill (juce::Colour (majorColour));
    outline.setFill (juce::Colour (outlineColour));
    curve.setFill (juce::Colour (curveColour));
    circle.setFill (juce::Colour (circleColour));
    // The order of this list is the stacking order, with the circle on top. The layers let clicks
    // through so that the mouse handlers of this panel receive them.
    for (juce::Component* d : std::initializer_list<juce::Component*> { &background, &minorGrid, &majorGrid, &outline, &curve, &circle })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    startTimer (checkIntervalMs);
}

TiltEqDispPanel::~TiltEqDispPanel()
{
    stopTimer();
    // A drag may have left an update waiting; it is dropped before the members it would use go
    // away.
    cancelPendingUpdate();
}

float TiltEqDispPanel::levelY (double m, float H) noexcept
{
    // Zero, negative and non-finite magnitudes keep this floor, which avoids the logarithm of
    // zero. It maps to about 3.99 H, far below the plot but still a finite coordinate that a path
    // can hold.
    double L = -100.0;
    if (std::isfinite (m) && m > 0.0)
        L = juce::jmax (20.0 * std::log10 (m), -100.0);
    return (float) (H * (1.0 - ((L + 12.9) * 0.9 / 25.8 + 0.05)));
}

std::optional<juce::Point<float>> TiltEqDispPanel::pointToValues (juce::Point<float> p, float w, float h) noexcept
{
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (! (w > 0.0f && h > 0.0f) || ! std::isfinite (p.x) || ! std::isfinite (p.y))
        return std::nullopt;
    // Screen y grows downwards, so it is inverted: the point (50, 25) on a 200 x 100 display gives
    // 0.25 and 0.75. Drags that leave the display are held at its edges.
    return juce::Point<float> (juce::jlimit (0.0f, 1.0f, p.x / w), juce::jlimit (0.0f, 1.0f, 1.0f - p.y / h));
}

void TiltEqDispPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Both sizes follow the height: at 100 the circle is 15 wide and the stroke 4 is held to 2,
    // while at 30 they are 4.5 and 1.2. They are set before the curve and circle are rebuilt
    // below, which use them.
    circleSize = 0.15f * H;
    thickness = juce::jlimit (1.0f, 2.0f, 0.04f * H);
    const float e = juce::jmax (W - 2.0f, 0.0f), d = juce::jmax (H - 2.0f, 0.0f);

    juce::Path back;
    back.addRoundedRectangle (1.0f, 1.0f, e, d, 4.0f);
    background.setPath (back);
    juce::Path frame;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (frame, back);
    outline.setPath (frame);

    juce::Path minor, major;
    for (int k : { 1, 2, 3, 5, 6, 7 })
    {
        const float y = (float) k * d / 8.0f;
        minor.addLineSegment ({ 1.0f, y, e + 1.0f, y }, 0.4f);
    }
    minor.addLineSegment ({ 0.00010662890417734161f * e, 1.0f, 0.00010662890417734161f * e, d + 1.0f }, 0.3f);
    for (size_t i = 0; i < EqDispPanel::gridFractions.size(); ++i)
    {
        const float x = EqDispPanel::gridFractions[i] * e;
        if (EqDispPanel::isMajorColumn (i))
            major.addLineSegment ({ x, 1.0f, x, d + 1.0f }, 0.6f);
        else
            minor.addLineSegment ({ x, 1.0f, x, d + 1.0f }, 0.3f);
    }
    const float c = 0.5f * d + 1.0f;
    major.addLineSegment ({ 1.0f, c, e + 1.0f, c }, 0.65f);
    minorGrid.setPath (minor);
    majorGrid.setPath (major);

    // The new size needs the curve and the circle again.
    rebuildCurve();
    drawPosCircle();
}

juce::Path TiltEqDispPanel::curvePath (const double* v, int n, float W, float H)
{
    juce::Path p;
    if (n <= 0 || v == nullptr)
    {
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.1f * W, 0.0f);
        return p;
    }
    float x = 0.0f, y = levelY (v[0], H);
    p.startNewSubPath (x, y);
    // The assignments inside the call keep the last x and y for the tail below. With 80 points the
    // last x is 0.013 x 79 = 1.027 W, so the curve already reaches past the right edge.
    for (int i = 1; i < n; ++i)
        p.lineTo (x = 0.013f * (float) i * W, y = levelY (v[i], H));
    p.lineTo (x + 0.1f * W, y);
    return p;
}

void TiltEqDispPanel::rebuildCurve()
{
    const float e = juce::jmax ((float) getWidth() - 2.0f, 0.0f), d = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    // The stroke is built in the scratch path and then swapped in, so the two paths trade their
    // storage instead of copying it.
    curveScratch.clear();
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (curveScratch, curvePath (values.data(), numValues, e, d));
    curve.swapPath (curveScratch);
}

bool TiltEqDispPanel::refreshCurve()
{
    const int flag = keyBase + 50;
    // While live data may not be shown, the flag stays raised, so the curve is still picked up
    // once the display may show it.
    if (! (masterData.dispVals.get (flag) > 0.0f) || ! qx::dist::mayShowLiveData (*this))
        return false;
    std::array<double, MasterData::maxCurveLength> buffer;
    const int n = masterData.dispCurves.read (unitId, buffer.data(), (int) buffer.size());
    // The read buffer can hold a longer curve than values can, so the count is clamped before the
    // copy: 200 becomes 80, and a negative count becomes 0, which curvePath() draws as its short
    // segment.
    numValues = juce::jlimit (0, maxPoints, n); // the unit publishes its 80 points first
    std::copy (buffer.begin(), buffer.begin() + numValues, values.begin());

    rebuildCurve();
    drawPosCircle();
    masterData.dispVals.set (flag, 0.0f);
    ++rebuilds;
    return true;
}

void TiltEqDispPanel::drawPosCircle()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    if (W <= 0.0f || H <= 0.0f)
        return;
    auto read = [this] (int k) {
        const float v = masterData.dispVals.get (keyBase + k);
        return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    };
    const float a = read (51), b = read (52), s = circleSize;
    circleCorner = { a * W - s / 2.0f, (1.0f - b) * H - s / 2.0f };
    // The circle is centred on the point and then pushed back inside the display. At a = 1 on a
    // 200 x 100 display with a size of 15, the corner 192.5 is drawn at 185.
    const juce::Rectangle<float> r (juce::jlimit (0.0f, juce::jmax (W - s, 0.0f), circleCorner.x),
                                    juce::jlimit (0.0f, juce::jmax (H - s, 0.0f), circleCorner.y), juce::jmin (W, s), juce::jmin (H, s));
    auto& ellipse = ellipseScratch;
    ellipse.clear();
    ellipse.addEllipse (r);
    // The layer fills its path, so a ring needs the stroked outline of the ellipse, while the disc
    // is the ellipse itself.
    if (! pressed && ! hover)
    {
        circleScratch.clear();
        juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (circleScratch, ellipse);
        circle.swapPath (circleScratch);
    }
    else
    {
        circle.swapPath (ellipse);
    }
}

void TiltEqDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto m = e.getPosition().toFloat();
    const bool now = circleCorner.x <= m.x && m.x < circleCorner.x + circleSize && circleCorner.y <= m.y && m.y < circleCorner.y + circleSize;
    // The circle is rebuilt only when the pointer enters or leaves its square, not on every move.
    if (now != hover)
    {
        hover = now;
        drawPosCircle();
    }
}

void TiltEqDispPanel::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    drawPosCircle();
}

void TiltEqDispPanel::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    // The owner hears of the gesture before the first value is set, so the whole drag can fall
    // into one undo step.
    if (auto* owner = findParentComponentOfClass<TiltEqDispOwner>())
        owner->tiltDispGestureStarted();
    mouseDrag (e);
}

void TiltEqDispPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Only the newest position is kept. Several drag events that arrive before the update runs
    // lead to one pair of knob changes.
    lastMouse = e.getPosition().toFloat();
    triggerAsyncUpdate();
}

void TiltEqDispPanel::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    drawPosCircle();
}

void TiltEqDispPanel::enablementChanged()
{
    // A disabled display keeps its background, grid and outline but hides the parts that show unit
    // data.
    const bool on = isEnabled();
    curve.setVisible (on);
    circle.setVisible (on);
}

void TiltEqDispPanel::handleAsyncUpdate()
{
    const auto v = pointToValues (lastMouse, (float) getWidth(), (float) getHeight());
    auto* owner = findParentComponentOfClass<TiltEqDispOwner>();
    if (! v || owner == nullptr)
        return;
    if (auto* c = owner->tiltDispCentreKnob())
        c->setValue (v->x, juce::sendNotificationSync);
    if (auto* t = owner->tiltDispTiltKnob())
        t->setValue (v->y, juce::sendNotificationSync);
}

void TiltEqDispPanel::timerCallback()
{
    // This check runs every 800 ms, so the animator can run on for a while after the display is
    // hidden; refreshCurve() makes the same test itself for that gap.
    if (qx::dist::mayShowLiveData (*this))
        anim.start();
    else
        anim.stop();
}
