/*
 * Turns stored curve points into a stroked outline inside a frame. loadStateFromTree fills
 * dispPoints with normalised points, and updateShapePath scales them to the drawing area, samples
 * each bent segment through segmentHeight and closes the cycle at the right edge. resized sets the
 * area, stroke thickness and sampling density that both path builders use, so it has to run before
 * a load can show anything.
 */
#include "ShapeDispPanel.h"

#include <cmath>

#include "ModPanelKit.h"
#include "dsp/QxShaperCurve.h"

ShapeDispPanel::ShapeDispPanel (int id, juce::ValueTree tree, MasterData& md, juce::UndoManager& um, juce::Colour colour)
    : unitId (id), unitTree (std::move (tree)), masterData (md), undoManager (um)
{
    framePath.setFill (juce::Colour (0xff505050));
    curvePath.setFill (qx::modkit::brighten (colour, 0.2f));
    for (auto* d : { &framePath, &curvePath })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    setInterceptsMouseClicks (false, false);
}

ShapeDispPanel::~ShapeDispPanel() = default;

void ShapeDispPanel::loadStateFromTree()
{
    auto points = ModShaperHandler::readPoints (unitTree.getChildWithName (editorTreeName));
    if (points.size() < 2)
        points = ModShaperHandler::defaultPoints();
    dispPoints.clear();
    // Stored y grows upwards but screen y grows downwards: a stored 0.75 becomes 0.25 of the
    // height from the top.
    for (const auto& [x, y, c] : points)
        dispPoints.emplace_back (x, 1.0f - y, c);
    updateShapePath();
}

void ShapeDispPanel::initEditorVt()
{
    if (! unitTree.isValid())
        return;
    // The child has to exist before it is looked up and written. dispPoints is not touched here,
    // so the new curve shows after the next loadStateFromTree.
    handler.checkEditorTree (editorTreeName.toString(), unitTree);
    auto curveTree = unitTree.getChildWithName (editorTreeName);
    handler.initEditorVt (curveTree, undoManager);
}

// Runs an exponential scaled to meet both ends: at xa the exponent is 0 and the result ya, at xb
// the fraction is 1 and the result yb. The width is held to at least 1 px, which prevents a
// division by zero but means a narrower segment does not reach yb.
float ShapeDispPanel::segmentHeight (float x, float xa, float ya, float xb, float yb, float curve) noexcept
{
    const float f = QxShaperCurve::curveFactor (juce::jlimit (-1.0f, 1.0f, curve));
    const float width = juce::jmax (xb - xa, 1.0f);
    const float rise = yb - ya;
    // An almost flat bend is drawn as a straight line, which keeps the exponential's denominator
    // out of play near zero bend.
    if (std::abs (f) < 0.001f)
        return ya + (x - xa) / width * rise;
    const float k = QxShaperCurve::steepnessOf (f);
    const float denominator = std::exp (k) - 1.0f;
    if (f > 0.0f)
        return ya + rise * (std::exp (k * (x - xa) / width) - 1.0f) / denominator;
    // For a negative factor the same exponential is measured back from the right end, so the curve
    // bends the other way and still meets both points.
    return yb - rise * (std::exp (k * (xb - x) / width) - 1.0f) / denominator;
}

void ShapeDispPanel::updateShapePath()
{
    const float W = area.getWidth(), H = area.getHeight();
    const size_t n = dispPoints.size();
    if (! (W > 10.0f) || n < 2)
        return;

    auto X = [&] (size_t i) { return std::get<0> (dispPoints[i]) * W; };
    auto Y = [&] (size_t i) { return std::get<1> (dispPoints[i]) * H; };
    auto bend = [&] (size_t i) { return std::get<2> (dispPoints[i]); };
    // Keeps samples inside the drawing area; a height that is not finite goes to the top edge
    // instead of spoiling the path.
    auto held = [H] (float y) { return std::isfinite (y) ? juce::jlimit (0.0f, H, y) : 0.0f; };

    juce::Path line;
    line.startNewSubPath (X (0), Y (0));
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const float xa = X (i), ya = Y (i), xb = X (i + 1), yb = Y (i + 1), c = bend (i);
        const float f = QxShaperCurve::curveFactor (juce::jlimit (-1.0f, 1.0f, c));
        const float ws = i == 0 ? xb : xb - xa; // the first point counts as lying at x 0
        if (f == 0.0f || ws < 0.5f)
        {
            line.lineTo (xb, yb);
            continue;
        }
        // The density gives about 256 samples over the full width at any size: at W = 512 it is
        // 0.5, so a 256 px segment gets 128 samples. Short segments get 4.
        int samples = juce::jmin (512, (int) (ws * samplesPerWidth));
        if (samples < 5)
            samples = 4;
        // Points that do not advance in x get no samples, just the straight line below.
        if (xb > xa)
            for (int j = 0; j < samples; ++j)
            {
                const float x = xa + (float) j * ws / (float) samples;
                const float xc = juce::jmin (x, xb);
                line.lineTo (x < xa ? xa : xc, held (segmentHeight (xc, xa, ya, xb, yb, c)));
            }
        // The last sample lies one step before the end, so the end point is added explicitly.
        line.lineTo (xb, yb);
    }

    // The closing segment runs to the right edge at the first point's level.
    const size_t e = n - 1;
    // The last point's own bend shapes this segment, and ending at y0 lets the cycle join its
    // start without a jump.
    const float xe = X (e), ye = Y (e), y0 = Y (0), ce = bend (e);
    if (QxShaperCurve::curveFactor (juce::jlimit (-1.0f, 1.0f, ce)) != 0.0f)
    {
        int samples = juce::jmin (1024, (int) ((W - xe) * samplesPerWidth));
        if (samples < 5)
            samples = 4;
        for (int j = 0; j < samples; ++j)
        {
            const float x = xe + (float) j * (W - xe) / (float) samples;
            const float xc = juce::jmin (x, W);
            line.lineTo (xc, held (segmentHeight (xc, xe, ye, W, y0, ce)));
        }
    }
    line.lineTo (W, y0);
    // The line is built from 0,0 so that the limits 0..W and 0..H apply directly; only then is it
    // moved into the area.
    line.applyTransform (juce::AffineTransform::translation (area.getX(), area.getY()));

    juce::Path outline;
    juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, line, {}, 1.0f);
    curvePath.setPath (outline.createPathWithRoundedCorners (2.0f));
}

void ShapeDispPanel::updateBgPath()
{
    const float W = area.getWidth(), H = area.getHeight();
    juce::Path frame;
    // Calling an empty std::function throws, so it is tested first.
    if (isBipolar && isBipolar())
    {
        const float y = 4.0f + H * 0.5f - 0.25f;
        frame.addLineSegment ({ 4.0f, y, 4.0f + W, y }, 0.5f);
    }
    frame.addRectangle (4.0f, 4.0f, W, H);
    juce::Path outline;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, frame);
    framePath.setPath (outline);
}

void ShapeDispPanel::resized()
{
    area = { 4.0f, 4.0f, (float) juce::jmax (getWidth() - 8, 0), (float) juce::jmax (getHeight() - 8, 0) };
    // The stroke is 2 % of the height: 200 px gives 4 px, and anything from 500 px on stays at 10.
    strokeThickness = juce::jlimit (1.0f, 10.0f, 0.02f * area.getHeight());
    samplesPerWidth = area.getWidth() / 256.0f > 0.00001f ? 256.0f / area.getWidth() : 100000.0f;
    updateBgPath();
    updateShapePath();
}

// The frame stays visible while the panel is disabled.
void ShapeDispPanel::enablementChanged() { curvePath.setVisible (isEnabled()); }
