/*
 * Draws two cycles of a modulation wave as two curves that differ in phase. The flag and rebuild
 * timers turn a raised flag into a dirty mark and a repaint; paint() then reads the published
 * values, passes them through sanitised() and lets rebuildCurves() compare them with lastDrawn.
 * Each curve is sampled from a wave table, bent by shaped() and stretched to fill the box that
 * curveBox() derives from the depth. The watch timer starts and stops the faster timers as the
 * display becomes able to refresh or not.
 */
#include "TrePanWaveDispPanel.h"

#include <cmath>

#include "DistPanelKit.h"
#include "core/MasterData.h"
#include "gui/rack/FX_UnitPanelBase.h"

namespace
{
enum Offset
{
    flag = 50,
    waveKey = 51,
    offsetKey = 52,
    startKey = 53,
    shapeKey = 54,
    depthKey = 55
};

constexpr float rampShift = 0.99212599f; // 126 / 127: the ramps start one point before their jump
constexpr float maxSquareness = 0.99f, minDepth = 0.01f;

// Wraps a phase into one cycle, also for negative input: -0.25 gives 0.75.
float frac (float x) noexcept { return x - std::floor (x); }
} // namespace

TrePanWaveDispPanel::TrePanWaveDispPanel (int id, FX_UnitPanelBase& o, MasterData& md)
    : unitId (id), keyBase (id * 100), owner (o), masterData (md)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // The tables hold values from -1 to 1 with positive meaning up; shaped() flips the sign for
    // the screen. The sine starts at 0 and rises, the triangle starts at -1 and peaks at x = 0.5,
    // and both ramps start at about 1 - 2 x 0.992 = -0.984.
    tables[0].initialise ([] (float x) { return std::sin (-twoPi * (x - 0.5f)); }, 0.0f, 1.0f, (size_t) numPoints);
    tables[1].initialise ([] (float x) { return 1.0f - 4.0f * std::abs (frac (x) - 0.5f); }, 0.0f, 1.0f, (size_t) numPoints);
    tables[2].initialise ([] (float x) { return 1.0f - 2.0f * frac (x + rampShift); }, 0.0f, 1.0f, (size_t) numPoints);
    tables[3].initialise ([] (float x) { return 1.0f - 2.0f * frac (1.0f - x + rampShift); }, 0.0f, 1.0f, (size_t) numPoints);
    setInterceptsMouseClicks (false, false);
    startTimer (watchTimerId, watchMs);
}

TrePanWaveDispPanel::~TrePanWaveDispPanel()
{
    // The loop needs the timer ids to be consecutive, with flagTimerId the lowest and watchTimerId
    // the highest.
    for (int id = flagTimerId; id <= watchTimerId; ++id)
        stopTimer (id);
}

//==============================================================================
TrePanWaveDispPanel::Values TrePanWaveDispPanel::sanitised (float wave, float offset, float start, float shape, float depth) noexcept
{
    // Besides giving the paths usable coordinates, this keeps the comparison with lastDrawn
    // working: a NaN never equals itself and would force a rebuild at every dirty paint.
    auto finiteOr0 = [] (float v) { return std::isfinite (v) ? v : 0.0f; };
    Values v;
    // The clamp comes before the cast, because converting a float outside the range of int is
    // undefined. 2.9 becomes 2 and 7 becomes 3.
    v.wave = std::isfinite (wave) ? (int) juce::jlimit (0.0f, 3.0f, std::trunc (wave)) : 0;
    v.offset = finiteOr0 (offset);
    v.start = finiteOr0 (start);
    v.shape = juce::jlimit (0.0f, 1.0f, finiteOr0 (shape));
    v.depth = juce::jlimit (0.0f, 1.0f, finiteOr0 (depth));
    return v;
}

float TrePanWaveDispPanel::shaped (float u, float K, float height) noexcept
{
    // K must stay below 1, since K = 1 with u = 0 would divide zero by zero. K = 0 leaves u
    // unchanged, while K = 0.99 lifts u = 0.5 to 0.995 / 1 = 0.995, nearly a square wave; u = 1
    // stays 1 for any K.
    K = juce::jlimit (0.0f, maxSquareness, std::isfinite (K) ? K : 0.0f);
    return -(u * (1.0f + K)) / (1.0f - K + 2.0f * K * std::abs (u)) * height;
}

juce::Rectangle<float> TrePanWaveDispPanel::curveBox (juce::Rectangle<float> inner, float depth) noexcept
{
    const float d = juce::jmax (std::isfinite (depth) ? depth : 0.0f, minDepth);
    // B is the margin above and below. A depth of 0.5 in an area 40 high gives B = 10 and a box 20
    // high; the smallest depth still leaves 1 % of the height.
    const float B = (1.0f - juce::jmin (d, 1.0f)) * 0.5f * inner.getHeight();
    return { inner.getX(), inner.getY() + B, inner.getWidth(), juce::jmax (inner.getHeight() - 2.0f * B, 0.0f) };
}

void TrePanWaveDispPanel::buildCurve (juce::Path& path, const Values& v, float phaseOffset, juce::Rectangle<float> inner,
                                      juce::Rectangle<float> box) const
{
    const float Hc = (float) getHeight();
    const float K = maxSquareness * v.shape;
    const auto& t = table (v.wave);
    std::array<float, numPoints> ys;
    float yMin = 0.0f, yMax = 0.0f;
    for (int i = 0; i < numPoints; ++i)
    {
        // The phase runs from 0 at the first point to 2 at the last, which makes the two cycles,
        // and is then shifted by phaseOffset.
        const float phase = 2.0f * (float) i / (float) (numPoints - 1) + phaseOffset;
        // The unchecked lookup does not test its range, so the phase has to be wrapped into the
        // table's 0..1 first.
        const float y = shaped (t.processSampleUnchecked (frac (phase)), K, Hc);
        ys[(size_t) i] = y;
        // The first point seeds both limits, so they come from the curve alone and not from the
        // initial zeros.
        yMin = i == 0 ? y : juce::jmin (yMin, y);
        yMax = i == 0 ? y : juce::jmax (yMax, y);
    }
    // The curve's own bounding box fills the curve box exactly (a flat curve sits in its middle).
    const float span = yMax - yMin;
    path.clear();
    path.preallocateSpace (3 * numPoints + 3);
    for (int i = 0; i < numPoints; ++i)
    {
        const float x = inner.getX() + (float) i / (float) (numPoints - 1) * inner.getWidth();
        // With values from -40 to 40 and a box at y = 10 that is 20 high, -40 lands on 10, 0 on 20
        // and 40 on 30. A span of zero would divide by zero, hence the middle of the box.
        const float y = span > 0.0f ? box.getY() + (ys[(size_t) i] - yMin) * box.getHeight() / span : box.getCentreY();
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

bool TrePanWaveDispPanel::rebuildCurves (const Values& v)
{
    if (v == lastDrawn)
        return false;
    const juce::Rectangle<float> inner (drawArea.getX() + 1.0f, drawArea.getY() + 1.0f, drawArea.getWidth() - 2.0f,
                                        drawArea.getHeight() - 2.0f);
    if (! (inner.getWidth() > 0.0f))
        return false;
    // Recorded only once the area is known to have width, so values that arrive earlier still
    // count as not drawn. The initial wave of -1 cannot come out of sanitised(), which makes the
    // first set of values count as new.
    lastDrawn = v;
    const auto box = curveBox (inner.withHeight (juce::jmax (inner.getHeight(), 0.0f)), v.depth);
    buildCurve (offsetCurve, v, v.start + v.offset, inner, box);
    buildCurve (baseCurve, v, v.start, inner, box);
    ++rebuilds;
    return true;
}

//==============================================================================
bool TrePanWaveDispPanel::mayRefresh() const { return qx::dist::mayShowLiveData (*this) && ! owner.isFolded(); }

void TrePanWaveDispPanel::checkTimers()
{
    if (mayRefresh())
    {
        // Timers already running are left alone, because starting one again would reset its
        // countdown.
        for (int id : { flagTimerId, rebuildTimerId })
            if (! isTimerRunning (id))
                startTimer (id, refreshMs);
    }
    else
    {
        // The pending marks are kept, so a rebuild requested before the stop is carried out after
        // the timers start again.
        for (int id : { flagTimerId, rebuildTimerId, repaintTimerId })
            stopTimer (id);
    }
}

// Reacting here saves waiting up to a second for the watch timer, which remains the way a folded
// or unfolded panel is noticed.
void TrePanWaveDispPanel::visibilityChanged() { parentHierarchyChanged(); }

void TrePanWaveDispPanel::parentHierarchyChanged()
{
    checkTimers();
    if (! isTimerRunning (watchTimerId))
        startTimer (watchTimerId, watchMs);
}

void TrePanWaveDispPanel::enablementChanged()
{
    checkTimers();
    repaint();
}

void TrePanWaveDispPanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    drawArea = { 2.0f, 0.12f * h, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 0.24f * h, 0.0f) };
    pathDirty = true;
}

void TrePanWaveDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case flagTimerId:
            if (masterData.dispVals.get (keyBase + flag) > 0.0f && mayRefresh())
            {
                // Lowered before paint() reads the values, so a block published after this point
                // raises the flag again and is not missed.
                masterData.dispVals.set (keyBase + flag, 0.0f);
                refreshPending = true;
                repaintPending = true;
                // Each raised flag restarts this countdown. The delay of 50 ms is shorter than the
                // 60 ms between flag checks; a longer one could be put off again and again by
                // steady flags.
                startTimer (repaintTimerId, repaintDelayMs);
            }
            break;
        case rebuildTimerId:
            if (refreshPending)
            {
                refreshPending = false;
                pathDirty = true;
                repaint();
            }
            break;
        case repaintTimerId:
            // The timer would repeat by itself, so it is stopped to fire once per request.
            stopTimer (repaintTimerId);
            if (repaintPending)
            {
                repaintPending = false;
                repaint();
            }
            break;
        case watchTimerId:
            checkTimers();
            break;
        default:
            break;
    }
}

void TrePanWaveDispPanel::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    // Values are read at paint time, so several flags raised between two paints cost one rebuild
    // with the newest values.
    if (pathDirty && enabled)
    {
        auto& values = masterData.dispVals;
        rebuildCurves (sanitised (values.get (keyBase + waveKey), values.get (keyBase + offsetKey), values.get (keyBase + startKey),
                                  values.get (keyBase + shapeKey), values.get (keyBase + depthKey)));
    }
    pathDirty = false;
    if (! enabled)
        return;
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (! offsetCurve.isEmpty())
    {
        g.setColour (juce::Colour (offsetColour));
        g.strokePath (offsetCurve, stroke);
    }
    if (! baseCurve.isEmpty())
    {
        g.setColour (juce::Colour (baseColour));
        g.strokePath (baseCurve, stroke);
    }
}
