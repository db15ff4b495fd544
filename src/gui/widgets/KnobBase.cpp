/*
 * Draws a rotary knob from cached geometry. A layout change or command 1000 rebuilds the paths,
 * and painting only fills them. The live offset takes a shorter route: it is turned into two
 * positions on the arc, compared with the pair shown last, and only a change strokes a new ring.
 * Both routes end in the same ring builder, which relies on the centre and radius that the rebuild
 * has stored.
 */
#include "KnobBase.h"

#include <cmath>

#include "platform/QxFonts.h"
#include "platform/QxMath.h"

namespace
{
juce::PathStrokeType arcStroke()
{
    return juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

KnobBase::KnobBase()
{
    // The drawables lie over the slider as children and would take its mouse input if they
    // accepted clicks.
    for (juce::Component* d : { (juce::Component*) &labelDrawable, (juce::Component*) &trackDrawable, (juce::Component*) &ringDrawable })
    {
        addAndMakeVisible (*d);
        d->setInterceptsMouseClicks (false, false);
    }
    labelDrawable.setFill (juce::Colours::white);
    trackDrawable.setFill (faceColour);
    ringDrawable.setFill (ringColour);
}

KnobBase::~KnobBase() = default;

// Position 0 lies at 225 degrees, 0.5 at 360 (straight up) and 1 at 495, which leaves a gap of 90
// degrees at the bottom.
float KnobBase::angleOf (float position) noexcept
{
    return arcStart + arcLength * position;
}

float KnobBase::modulatedPosition (float v, float offset, const SharedTable& table) noexcept
{
    const float curved = std::isfinite (offset) ? SharedTable::lookup (table.bipolarPow095, offset) : 0.0f;
    return juce::jlimit (0.0f, 1.0f, v + curved);
}

void KnobBase::resized()
{
    juce::Slider::resized();
    rebuild();
}

void KnobBase::handleCommandMessage (int commandId)
{
    if (commandId == 1000)
        rebuild();
}

void KnobBase::rebuild()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // At 40 x 52 the strip takes 12 and leaves 40 x 40, so the radius is 18.8; with half the
    // stroke width added the arc reaches 19.8, just inside the edge. A knob no taller than the
    // strip gets radius 0 and no arc or face.
    const float t = juce::jmin (h, labelStripHeight);
    const float a = h - t;
    centreX = w / 2.0f;
    centreY = a / 2.0f;
    radius = 0.47f * juce::jmin (w, a);

    facePath.clear();
    innerPath.clear();
    juce::Path trackOutline;
    if (radius > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, arcStart, arcStart + arcLength, true);
        arcStroke().createStrokedPath (trackOutline, arc);

        // A polygon with a vertex every 0.05 radians, from 12 o'clock clockwise.
        const float faceRadius = 0.75f * radius;
        for (int i = 0; (float) i * 0.05f < juce::MathConstants<float>::twoPi; ++i)
        {
            const float angle = (float) i * 0.05f;
            const juce::Point<float> p (centreX + faceRadius * std::sin (angle), centreY - faceRadius * std::cos (angle));
            if (i == 0)
                facePath.startNewSubPath (p);
            else
                facePath.lineTo (p);
        }
        facePath.closeSubPath();
        innerPath = facePath;
        innerPath.applyTransform (juce::AffineTransform::scale (0.9f, 0.9f, centreX, centreY));
        const auto b = innerPath.getBounds();
        innerGradient = juce::ColourGradient (innerTopColour, b.getCentreX(), b.getY(), innerBottomColour, b.getCentreX(), b.getBottom(), false);
    }
    trackDrawable.setPath (trackOutline);
    trackDrawable.setFill (trackColour);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (qx::font (qx::weightForName ("Medium"), labelPointHeight), getName(), 0.0f, a, w, t,
                          juce::Justification::centred, 1, 0.9f);
    juce::Path label;
    glyphs.createPath (label);
    labelDrawable.setPath (label);
    labelDrawable.setFill (findColour (juce::Slider::textBoxTextColourId));

    // The centre or radius may have moved: draw the ring again where it now belongs.
    buildRing (ringFrom, ringTo);
}

void KnobBase::setModVal (float offset)
{
    const float v = (float) valueToProportionOfLength (getValue());
    const float position = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    const float m = modulatedPosition (position, offset, *sharedTable);
    // Snapping a nearly equal result to the position itself lets the exact comparisons here and in
    // buildRing treat it as no ring.
    const float to = qx::approxEqual (m, position) ? position : m;
    // Both ends must match: turning the knob moves the start even while the offset stands still.
    if (to == ringTo && position == ringFrom)
        return;
    buildRing (position, to);
}

void KnobBase::buildRing (float from, float to)
{
    ringFrom = from;
    ringTo = to;
    ringScratch.clear();
    // Equal ends leave the scratch path empty, so the swap below takes the old ring away. From 0.5
    // to 0.75 the arc runs from 360 to 427.5 degrees.
    if (from != to && radius > 0.0f)
    {
        arcScratch.clear();
        arcScratch.addCentredArc (centreX, centreY, radius, radius, 0.0f, angleOf (from), angleOf (to), true);
        arcStroke().createStrokedPath (ringScratch, arcScratch);
    }
    ringDrawable.swapPath (ringScratch);
}

void KnobBase::paint (juce::Graphics& g)
{
    g.setColour (faceColour);
    g.fillPath (facePath);
    g.setGradientFill (innerGradient);
    g.fillPath (innerPath);
    juce::Slider::paint (g);
}
