/*
 * Keeps the drawing of a dynamics unit in step with its engine and its controls. resized() derives
 * the rectangles that the builders read, setThreshAndRatio() shapes the transfer curve, and
 * readEngine() condenses the published history and reduction into two cached numbers that
 * redrawDotAndBar() turns into paths. Reading and drawing are separate so that a caller can skip
 * the redraw when readEngine() returns false. Subclasses supply the slope, the curve's ends and
 * the dot's place through virtual methods, and also the timer callback.
 */
#include "DynDispPanel.h"

#include <cmath>

#include "core/MasterData.h"
#include "gui/rack/RackPanelBase.h"

namespace
{
float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }
} // namespace

DynDispPanel::DynDispPanel (int id, RackPanelBase* ownerPanel, MasterData& md, const Kind& k)
    : kind (k), unitId (id), keyBase (id * 100), owner (ownerPanel), masterData (md),
      anim (*this, [this] (double) { return onFrame(); })
{
    // At least one entry, so that data() has storage to read into even when the kind asks for
    // none.
    history.resize ((size_t) juce::jmax (kind.historyCapacity, 1));

    auto setUp = [this] (auto& layer, juce::uint32 colour) {
        layer.setFill (juce::Colour (colour));
        layer.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (layer);
    };
    // The order of these calls is the stacking order: the grid lies at the back and the dot on top
    // of the curve, bar and crosshair.
    setUp (grid, gridColour);
    setUp (curve, curveColour);
    setUp (bar, barColour);
    setUp (cross, crossColour);
    setUp (dot, dotColour);
    setInterceptsMouseClicks (false, false);
}

DynDispPanel::~DynDispPanel()
{
    // Covers the ids 0 to 4, including those a subclass may have started; stopping an id that was
    // never started does nothing.
    for (int t = 0; t <= checkTimer; ++t)
        stopTimer (t);
    anim.stop();
}

//==============================================================================
DynDispPanel::Geometry DynDispPanel::geometryFor (float W, float H, float k) noexcept
{
    // Sizes that are not finite or negative count as 0, and the limits below keep the widths and
    // heights from going negative in a tiny component.
    W = juce::jmax (finiteOr (W, 0.0f), 0.0f);
    H = juce::jmax (finiteOr (H, 0.0f), 0.0f);
    Geometry g;
    g.thickness = juce::jlimit (1.0f, 4.0f, 0.015f * H);
    const float m = 0.07f * H;
    g.margin = m;
    const float plotW0 = juce::jmax (W - 2.0f * m, 0.0f), plotH = juce::jmax (H - 2.0f * m, 0.0f);
    // The bar's share is taken off the plot's right side. With W = 200, H = 100 and k = 0.1 the
    // margin is 7, the full width 186 and the bar 18.6, which leaves a plot 167.4 wide and 86
    // high.
    const float barW = juce::jmin (plotW0, k * plotW0);
    g.plot = { m, m, plotW0 - barW, plotH };
    const float o = m + plotW0 - barW;
    // The room from the plot's right edge to one pixel inside the component, right margin
    // included. In the example it starts at 174.4 and is 24.6 wide; a quarter of it, 6.15, is kept
    // free on either side, so the frame is 12.3 wide.
    const float s = juce::jmax (W - 1.0f - o, 0.0f);
    const float u = juce::jmax (0.25f * s, 2.0f);
    g.barFrame = { juce::jmin (W - 1.0f, o) + u, m, juce::jmax (s - 2.0f * u, 0.0f), plotH };
    // The bar starts 12 % below the top of its frame and ends level with the frame's bottom, so a
    // full reduction fills 88 % of the height.
    g.barArea = { g.barFrame.getX(), m + 0.12f * plotH, g.barFrame.getWidth(), 0.88f * plotH };
    const float a = juce::jmax (0.06f * plotW0, 0.0f);
    g.dot = { 0.0f, 0.0f, a, a };
    return g;
}

float DynDispPanel::levelPosition (float level, float dbSpan) noexcept
{
    if (! (level > 0.0f)) // negative, zero or NaN
        level = 0.0f;
    // The floor of 0.001 is -60 dB, so silence lands on position 0, which redrawDotAndBar() takes
    // as no dot. With a span of 60 dB, a level of 0.1 is -20 dB and sits at 40 / 60 = 0.67.
    const float db = juce::jmax (20.0f * std::log10 (juce::jmax (juce::jmin (level, 1.0e6f), 0.001f)), -100.0f);
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / dbSpan);
}

// From a cached level of 1 with silence picked, successive calls give 0.9, 0.81 and 0.729.
float DynDispPanel::fall (float picked, float cached) noexcept { return picked < cached ? 0.1f * picked + 0.9f * cached : picked; }

float DynDispPanel::nextReduction (float published, float cached) noexcept
{
    // Halving the distance on each call smooths both directions: a published 1 after a cached 0
    // gives 0.5, then 0.75.
    const float p = std::isfinite (published) ? juce::jlimit (0.0f, 1.0f, published) : 0.0f;
    return (p + cached) * 0.5f;
}

std::optional<float> DynDispPanel::pickLevel (const double* values, int n, bool largest) noexcept
{
    std::optional<double> best;
    for (int i = 0; i < n; ++i)
    {
        double v = values[i];
        // NaN has to go before the comparison: as the first entry it would become the best value,
        // and no later entry could compare above or below it.
        if (std::isnan (v))
            continue;
        v = juce::jlimit (0.0, 1000.0, v); // an infinite level reads as the largest there is
        if (! best || (largest ? v > *best : v < *best))
            best = v;
    }
    if (! best)
        return std::nullopt;
    return (float) *best;
}

//==============================================================================
bool DynDispPanel::mayRun() const { return anim.ownerMayAnimate() && ! (owner != nullptr && owner->isFolded()); }

juce::Point<float> DynDispPanel::kneePoint() const noexcept
{
    // y grows downwards, so threshold 0 lies at the bottom left of the plot and threshold 1 at the
    // top right.
    const auto& p = geo.plot;
    return { p.getX() + threshold * p.getWidth() - 0.5f * geo.thickness, p.getY() + (1.0f - threshold) * p.getHeight() };
}

void DynDispPanel::setThreshAndRatio (float thr, float ratio)
{
    // Threshold and slope are stored before buildCurve() runs because curveEnds() works from both.
    // hasCurve then lets later layouts rebuild the curve by themselves.
    threshold = std::isfinite (thr) ? juce::jlimit (0.0f, 1.0f, thr) : 0.0f;
    slope = slopeFor (std::isfinite (ratio) ? juce::jlimit (0.0f, 1.0f, ratio) : 0.0f);
    hasCurve = true;
    buildCurve();
    redrawDotAndBar(); // the dot rides on the new curve
}

void DynDispPanel::buildCurve()
{
    const auto& p = geo.plot;
    const auto knee = kneePoint();

    // The crosshair through the knee, built here: two dashed lines.
    {
        // At least one pixel, so that the dash length stays positive when the plot has no height.
        const float d = juce::jmax (0.05f * p.getHeight(), 1.0f);
        const float dashes[] = { d, d };
        juce::PathStrokeType stroke (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        juce::Path vertical, horizontal, dashedV, dashedH;
        vertical.startNewSubPath (knee.x, p.getY());
        vertical.lineTo (knee.x, p.getBottom());
        horizontal.startNewSubPath (p.getX(), knee.y);
        horizontal.lineTo (p.getRight(), knee.y);
        // createDashedStroke() returns the outline of the dashes, so the result can be filled like
        // the other layers.
        stroke.createDashedStroke (dashedV, vertical, dashes, 2);
        stroke.createDashedStroke (dashedH, horizontal, dashes, 2);
        dashedV.addPath (dashedH);
        cross.setPath (dashedV);
    }

    // The subclass decides where the segments begin and end; both meet at the knee, which is the
    // point the crosshair passes through.
    const auto [start, end] = curveEnds (knee);
    juce::Path path;
    path.addLineSegment ({ start, knee }, geo.thickness);
    path.addLineSegment ({ knee, end }, geo.thickness);
    curve.setPath (path);
    ++numCurveBuilds;
}

void DynDispPanel::buildGrid()
{
    const auto& p = geo.plot;
    const float px = p.getX(), py = p.getY(), pw = p.getWidth(), ph = p.getHeight();
    const float dx = pw / 8.0f, dy = ph / 8.0f;
    juce::Path g;
    // Seven inner lines each way divide the plot into eight columns and eight rows; the border
    // follows as four thin rectangles.
    for (int i = 1; i <= 7; ++i)
    {
        g.addLineSegment ({ px + (float) i * dx, py, px + (float) i * dx, py + ph }, 0.5f);
        g.addLineSegment ({ px, py + (float) i * dy, px + pw, py + (float) i * dy }, 0.5f);
    }
    g.addRectangle (px, py, pw, 0.5f);
    g.addRectangle (px, py + ph, pw, 0.5f);
    g.addRectangle (px, py, 0.5f, ph);
    g.addRectangle (px + pw, py, 0.5f, ph);

    juce::Path frame, frameOutline;
    frame.addRectangle (geo.barFrame);
    // The frame is stroked into an outline first, since adding the rectangle itself to a filled
    // path would paint its whole area.
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (frameOutline, frame);
    g.addPath (frameOutline);
    grid.setPath (g);
}

void DynDispPanel::resized()
{
    // Must come first, as the grid, curve, dot and bar are all placed from geo. The curve waits
    // until a threshold and ratio have arrived.
    geo = geometryFor ((float) getWidth(), (float) getHeight(), kind.barFactor);
    buildGrid();
    if (hasCurve)
        buildCurve();
    redrawDotAndBar();
    // Starting a running timer begins its interval again, so a quick series of resizes leads to
    // one callback 100 ms after the last.
    startTimer (layoutTimer, 100);
}

//==============================================================================
bool DynDispPanel::readEngine()
{
    ++numReads;
    historyLength = masterData.dispCurves.read (unitId, history.data(), (int) history.size());

    // A history without a usable entry leaves the level where it was, while the reduction below is
    // still updated.
    float level = cachedLevel;
    if (const auto picked = pickLevel (history.data(), historyLength, kind.takeLargest))
    {
        level = kind.takeLargest ? fall (*picked, cachedLevel) : *picked;
        // Ends the gradual fall at exactly 0. Falling by a tenth per read from 1, the level gets
        // there after about 94 reads, and the comparison below can then find it unchanged.
        if (level < 0.00005f)
            level = 0.0f;
    }
    const float reduction = nextReduction (masterData.dispVals.get (keyBase + 50), cachedReduction);
    if (level == cachedLevel && reduction == cachedReduction)
        return false;
    cachedLevel = level;
    cachedReduction = reduction;
    return true;
}

void DynDispPanel::redrawDotAndBar()
{
    ++numRedraws;
    const float x0 = levelPosition (cachedLevel, kind.dbSpan);
    dotScratch.clear();
    // At position 0 the path stays empty, which takes the dot off the display.
    if (x0 > 0.0f)
    {
        const auto c = dotCentre (x0);
        const float a = geo.dot.getWidth();
        dotScratch.addEllipse (c.x - 0.5f * a, c.y - 0.5f * a, a, a);
    }
    dot.swapPath (dotScratch);

    barScratch.clear();
    if (cachedReduction > 0.00001f)
    {
        const auto& r = geo.barArea;
        // The bar grows downwards from a fixed top edge: a reduction of 0.5 in an area 80 high
        // gives a bar 40 high.
        barScratch.addRectangle (r.getX(), r.getY(), r.getWidth(), juce::jmax (cachedReduction * r.getHeight(), 0.0f));
    }
    bar.swapPath (barScratch);
}

void DynDispPanel::clearLevel()
{
    // Both values are zeroed before the redraw, which then finds nothing to draw and leaves two
    // empty paths.
    cachedLevel = 0.0f;
    cachedReduction = 0.0f;
    redrawDotAndBar();
}
