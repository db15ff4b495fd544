/*
 * Draws two things over one plot area: a curve made from the owner's controls and a dot made from
 * the values the engine publishes. updatePath samples waveValue at numPoints places and hands the
 * stroked result to wavePath, while the animator calls refreshMarker, which builds a circle and
 * swaps it into markerPath. Both map through plotArea, so resized sets that before it rebuilds the
 * wave. Component callbacks and the watchdog all lead to applyVisibility, the one place that
 * starts the animator.
 */
#include "LfoWaveDispPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "Mod_LfoPanel.h"
#include "core/MasterData.h"
#include "platform/QxMath.h"

LfoWaveDispPanel::LfoWaveDispPanel (Mod_LfoPanel& o, MasterData& md, int id, juce::Colour c)
    : colour (c), unitId (id), keyBase (id * 100), animator (*this, [this] (double) {
          refreshMarker();
          return true;
      }),
      owner (o), masterData (md)
{
    for (juce::Component* p : { (juce::Component*) &wavePath, (juce::Component*) &markerPath })
    {
        addAndMakeVisible (*p);
        p->setInterceptsMouseClicks (false, false);
    }
    wavePath.setFill (qx::modkit::brighten (colour, 0.1f));
    markerPath.setFill (juce::Colour (0xffffffff));
    setInterceptsMouseClicks (false, false);
    startTimer (watchdogTimerId, watchdogSlowMs);
}

LfoWaveDispPanel::~LfoWaveDispPanel()
{
    stopTimer (watchdogTimerId);
    // The animator's callback uses this object, so it is stopped before the members are destroyed.
    animator.stop();
}

//==============================================================================
void LfoWaveDispPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // At 202 x 50 the usable width is 200, the margins are 4 and 6, the plot is 192 x 38 and the
    // marker radius 3.8. The lower limits keep a tiny display from giving negative sizes.
    const float w = W - juce::jmin (W, 2.0f);
    const float mx = juce::jmax (0.02f * w, 1.0f), my = juce::jmax (0.12f * H, 1.0f);
    plotArea = { mx, my, juce::jmax (w - 2.0f * mx, 0.0f), juce::jmax (H - 2.0f * my, 0.0f) };
    markerRadius = juce::jlimit (1.0f, 20.0f, 0.1f * plotArea.getHeight());
    updatePath();
}

float LfoWaveDispPanel::waveValue (const WaveTables& tables, int wave1, int wave2, float m, float p1, float p2, float level, bool bipolar,
                                   float t) noexcept
{
    // Wraps phase plus time into one cycle: a phase of 0.75 at t = 0.5 reads the table at 0.25.
    auto frac = [] (float x) { return x - std::floor (x); };
    const float w1 = tables.shape (wave1).processSample (frac (p1 + t));
    const float w2 = tables.shape (wave2).processSample (frac (p2 + t));
    // Bipolar shrinks the wave around 0.5, unipolar towards 0. At level 0.5 a bipolar wave spans
    // 0.25 to 0.75 and a unipolar one 0 to 0.5.
    const float offset = bipolar ? (1.0f - level) * 0.5f : 0.0f;
    return juce::jlimit (0.0f, 1.0f, (w1 * (1.0f - m) + w2 * m) * level + offset);
}

void LfoWaveDispPanel::updatePath()
{
    juce::Path outline;
    // When this fails, the empty outline is still handed over below, which clears the previous
    // wave.
    if (plotArea.getWidth() > 0.0f && isEnabled())
    {
        // A value that is not finite falls back to a neutral setting: no morph, no phase offset,
        // full level.
        auto finite01 = [] (double v, float fallback) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, (float) v) : fallback; };
        const int w1 = qx::modkit::waveToPlay (owner.unitTree["d"]);
        const int w2 = qx::modkit::waveToPlay (owner.unitTree["e"]);
        const float m = finite01 (owner.morphKnob.knob.getValue(), 0.0f);
        const float p1 = finite01 (owner.ph1.getValue(), 0.0f), p2 = finite01 (owner.ph2.getValue(), 0.0f);
        const float level = finite01 (owner.levelKnob.knob.getValue(), 1.0f);
        const bool bipolar = owner.biBtn.getToggleState();

        juce::Path line;
        for (int k = 0; k < numPoints; ++k)
        {
            // The last point, k = 127, falls at 0.999998, so the curve spans the whole plot; the
            // limit keeps t within the cycle.
            const float t = juce::jmin (1.0f, (float) k * pointStep);
            const float v = waveValue (*waveTables, w1, w2, m, p1, p2, level, bipolar, t);
            const juce::Point<float> p (plotArea.getX() + t * plotArea.getWidth(), plotArea.getY() + (1.0f - v) * plotArea.getHeight());
            if (k == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        // The path child is given a fill, so the line is first turned into the outline of a 1.5
        // wide stroke.
        juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
    }
    wavePath.setPath (outline);
    wavePath.setFill (qx::modkit::brighten (colour, 0.1f));
}

//==============================================================================
void LfoWaveDispPanel::refreshMarker()
{
    const float p = masterData.srcDispVals.get (keyBase + 50); // reading never adds a key
    const float y = masterData.srcDispVals.get (keyBase + 51);
    // The tolerance applies to finite phases only. A NaN never equals itself, so it passes this
    // test on every frame and gives an empty marker.
    const bool same = (std::isfinite (p) && std::isfinite (lastPhase)) ? qx::approxEqual (p, lastPhase) : p == lastPhase;
    if (same)
        return;
    lastPhase = p;

    auto& marker = markerScratch;
    marker.clear();
    // A negative phase leaves the path empty, and swapping that in removes the dot.
    if (std::isfinite (p) && p >= 0.0f)
    {
        const float yy = std::isfinite (y) ? juce::jlimit (0.0f, 1.0f, y) : 0.0f;
        const float cx = plotArea.getX() + juce::jmin (p, 1.0f) * plotArea.getWidth();
        const float cy = plotArea.getY() + (1.0f - yy) * plotArea.getHeight();
        const float twoPi = juce::MathConstants<float>::twoPi;
        // Starts at the top and runs clockwise in 126 points, the last at 6.25 radians; closing
        // the path bridges the rest of the turn. Only the first pass has a equal to exactly 0.
        for (float a = 0.0f; a < twoPi; a += 0.05f)
        {
            const juce::Point<float> q (cx + markerRadius * std::sin (a), cy - markerRadius * std::cos (a));
            if (a == 0.0f)
                marker.startNewSubPath (q);
            else
                marker.lineTo (q);
        }
        marker.closeSubPath();
    }
    markerPath.swapPath (marker);
}

void LfoWaveDispPanel::applyVisibility()
{
    const bool visible = qx::modkit::isShowingAndEnabled (*this);
    markerPath.setVisible (visible);
    if (visible && ! animator.isRunning())
        animator.start();
    else if (! visible && animator.isRunning())
        animator.stop();
}

void LfoWaveDispPanel::visibilityChanged() { applyVisibility(); }
void LfoWaveDispPanel::parentHierarchyChanged() { applyVisibility(); }

void LfoWaveDispPanel::enablementChanged()
{
    // Restarting the same timer id replaces its interval, so the animator and marker follow within
    // about 50 ms, while the wave is shown or hidden at once.
    startTimer (watchdogTimerId, watchdogFastMs);
    wavePath.setVisible (isEnabled());
}

void LfoWaveDispPanel::timerCallback (int timerId)
{
    if (timerId == watchdogTimerId)
        applyVisibility();
}
