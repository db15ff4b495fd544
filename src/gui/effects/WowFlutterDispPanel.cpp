/*
 * Draws one period of a slow sine across the panel, its phase bent by a faster sine, and a dot
 * that follows it at the phase read from MasterData. resized() sets the geometry, then
 * updatePath() fills the height table along with the outline. placeDot() reads both, so the dot
 * rides on the heights of the last curve built. One timer repeatedly starts or stops the frame
 * animator, whose callback polls the phase; the other retries a curve that could not be drawn.
 */
#include "WowFlutterDispPanel.h"

#include <cmath>

#include "core/MasterData.h"
#include "gui/widgets/QxDelayedCall.h"
#include "platform/QxMath.h"

WowFlutterDispPanel::WowFlutterDispPanel (MasterData& md, int id, juce::Colour)
    : unitId (id), phaseKey (id * 100 + 50), masterData (md), anim (*this, [this] (double) {
          updatePosPath();
          return true;
      })
{
    curve.setFill (juce::Colour (displayColour));
    dot.setFill (juce::Colour (dotColour));
    for (juce::Component* d : { (juce::Component*) &curve, (juce::Component*) &dot })
    {
        addAndMakeVisible (*d);
        d->setInterceptsMouseClicks (false, false);
    }
    setInterceptsMouseClicks (false, false);
    qx::delayed::call (*this, startDelayMs, [this] { startTimer (checkTimerId, checkIntervalMs); });
}

WowFlutterDispPanel::~WowFlutterDispPanel()
{
    for (int id = 0; id <= retryTimerId; ++id)
        stopTimer (id);
    anim.stop();
}

//==============================================================================
WowFlutterDispPanel::Geometry WowFlutterDispPanel::geometryFor (float w, float h) noexcept
{
    w = std::isfinite (w) ? juce::jmax (0.0f, w) : 0.0f;
    h = std::isfinite (h) ? juce::jmax (0.0f, h) : 0.0f;
    const float W = w - juce::jmin (w, 2.0f), H = h;
    // At 200 x 50 the usable width is 198, the margins are 3.96 and 6, the area is 190.08 x 38 and
    // the dot radius 3.8.
    const float mx = juce::jmax (0.02f * W, 1.0f), my = juce::jmax (0.12f * H, 1.0f);
    Geometry g;
    g.area = { mx, my, juce::jmax (W - 2.0f * mx, 0.0f), juce::jmax (H - 2.0f * my, 0.0f) };
    g.dotRadius = juce::jlimit (1.0f, 20.0f, 0.1f * g.area.getHeight());
    return g;
}

float WowFlutterDispPanel::padeExp (float x) noexcept
{
    const float x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
    return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4) / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
}

float WowFlutterDispPanel::flutterCycles (float s) noexcept
{
    s = std::isfinite (s) ? juce::jlimit (0.0f, 1.0f, s) : 0.0f;
    // 2.9957323 is ln 20, so the exponential runs from 1 to 20 and the fraction from 0 to 1. The
    // growth is uneven: a speed of 0.5 gives about 11.3 cycles, not the midpoint of 19.8.
    return (padeExp (2.9957323f * s) - 1.0f) / 19.0f * 27.000002f + 6.3333f;
}

void WowFlutterDispPanel::buildCurve (float a, float s, float d, Table& out, juce::Rectangle<float> area, juce::Path* line)
{
    auto finite = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };
    a = finite (a);
    d = finite (d);
    constexpr float step = 0.007874f, twoPi = juce::MathConstants<float>::twoPi;
    // The offset keeps the wave centred: a depth of 0.5 spans 0.25 to 0.75, and a depth of 0 gives
    // a flat line at 0.5. Flutter shifts the slow phase by at most 0.8 radians.
    const float offset = (1.0f - a) * 0.5f, m = 0.8f * d;
    const float J = flutterCycles (s) * step;
    auto frac = [] (float x) { return x - std::floor (x); };
    auto point = [&] (float x, float v) { return juce::Point<float> (area.getX() + area.getWidth() * x, area.getY() + (1.0f - v) * area.getHeight()); };

    float f = (std::sin (0.0f) * 0.5f + 0.5f) * a + offset;
    out[0] = f;
    if (line != nullptr)
        line->startNewSubPath (point (0.0f, f));
    float phi = frac (J), t = step;
    for (int i = 0; i < tableSize - 1; ++i)
    {
        const float tc = juce::jmin (t, 1.0f);
        const float v = (std::sin (std::sin (twoPi * phi) * m + twoPi * tc) * 0.5f + 0.5f) * a + offset;
        out[(size_t) i + 1] = v;
        if (line != nullptr)
            line->lineTo (point (tc, v));
        phi = frac (phi + J);
        t = frac (t + step);
    }
}

int WowFlutterDispPanel::tableIndex (float p) noexcept
{
    if (! std::isfinite (p))
        return 0;
    // The inner limit comes before the multiplication and the cast, so a huge phase cannot
    // overflow the int. A phase of 0.5 gives 64; 1.0 gives 128, held to 127.
    return (int) juce::jlimit (0.0f, (float) (tableSize - 1), std::trunc (juce::jlimit (-1.0f, 1000.0f, p) * (float) tableSize));
}

juce::Path WowFlutterDispPanel::dotPath (float cx, float cy, float r)
{
    juce::Path p;
    dotPath (cx, cy, r, p);
    return p;
}

void WowFlutterDispPanel::dotPath (float cx, float cy, float r, juce::Path& p)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    p.clear();
    p.startNewSubPath (cx, cy - r);
    for (float theta = 0.05f; theta < twoPi; theta += 0.05f)
        p.lineTo (cx + r * std::sin (theta), cy - r * std::cos (theta));
    p.lineTo (cx + r * std::sin (twoPi), cy - r * std::cos (twoPi));
    p.closeSubPath();
}

//==============================================================================
WowFlutterDispOwner* WowFlutterDispPanel::findOwner() const { return findParentComponentOfClass<WowFlutterDispOwner>(); }

void WowFlutterDispPanel::resized()
{
    geometry = geometryFor ((float) getWidth(), (float) getHeight());
    updatePath();
}

bool WowFlutterDispPanel::updatePath()
{
    const auto fill = juce::Colour (displayColour).brighter (0.1f);
    if (! (geometry.area.getWidth() > 0.0f) || ! isEnabled())
    {
        // While the panel is disabled or has no width, each retry ends here and arms the next one.
        // The table keeps its former heights.
        curve.setPath (juce::Path());
        curve.setFill (fill);
        startTimer (retryTimerId, retryDelayMs);
        return false;
    }
    WowFlutterDispOwner::Shape shape;
    if (const auto* owner = findOwner())
        shape = owner->wowFlutterShape();

    juce::Path line;
    buildCurve (shape.wowDepth, shape.flutterSpeed, shape.flutterDepth, table, geometry.area, &line);
    juce::Path outline;
    // The stroke becomes an outline that can be filled. JUCE rounds a corner no further than the
    // middle of its segments, so the large radius smooths the whole polyline.
    juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, line.createPathWithRoundedCorners (cornerRadius));
    curve.setPath (outline);
    curve.setFill (fill);
    ++curveBuilds;
    if (! dot.getPath().isEmpty())
        placeDot (lastPhase); // onto the new curve, also while the engine stands still
    return true;
}

bool WowFlutterDispPanel::updatePosPath()
{
    float p = masterData.dispVals.get (phaseKey); // a missing key reads 0
    // A NaN kept in lastPhase would differ even from itself and force a rebuild on each frame; -1
    // does not.
    if (! std::isfinite (p))
        p = -1.0f; // nothing to show
    // lastPhase starts at 0, so no dot appears until the phase first leaves 0.
    if (qx::approxEqual (p, lastPhase))
        return false;
    lastPhase = p;
    ++dotBuilds;
    placeDot (p);
    return true;
}

void WowFlutterDispPanel::placeDot (float p)
{
    if (! (p >= 0.0f))
    {
        dot.setPath (juce::Path());
        return;
    }
    const float y = table[(size_t) tableIndex (p)];
    const auto& a = geometry.area;
    // x follows the exact phase, while the height comes from one of 128 steps; a phase above 1
    // stays at the right edge.
    const float cx = a.getX() + juce::jmin (p, 1.0f) * a.getWidth(), cy = a.getY() + (1.0f - y) * a.getHeight();
    dotPath (cx, cy, geometry.dotRadius, dotScratch);
    dot.swapPath (dotScratch);
}

//==============================================================================
void WowFlutterDispPanel::checkAnimation()
{
    if (anim.ownerMayAnimate())
        anim.start();
    else
        anim.stop();
}

void WowFlutterDispPanel::timerCallback (int timerId)
{
    if (timerId == checkTimerId)
    {
        checkAnimation();
    }
    else if (timerId == retryTimerId)
    {
        stopTimer (retryTimerId);
        updatePath();
    }
}

void WowFlutterDispPanel::enablementChanged()
{
    const bool on = isEnabled() && isVisible();
    curve.setVisible (on);
    dot.setVisible (on);
    // The layers are hidden or shown at once, but the animator is only checked 500 ms later.
    qx::delayed::call (*this, checkIntervalMs, [this] { checkAnimation(); });
}

void WowFlutterDispPanel::visibilityChanged() { checkAnimation(); }

void WowFlutterDispPanel::parentHierarchyChanged() { checkAnimation(); }
