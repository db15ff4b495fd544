/*
 * Draws a curve point or curve handle in a resting and a hovered look, and passes its mouse events
 * on to the canvas that owns it. A press first registers this component with the canvas, and the
 * drag and release that follow are handled there. Deleting a point also runs through the canvas
 * and destroys the object whose handler is still on the stack, so such a handler must return
 * straight after the call.
 */
#include "ShaperPathPoint.h"

#include "ShapeEditPanel.h"
#include "gui/modulation/ModPanelKit.h"
#include "gui/widgets/QxMouseHelpers.h"

ShaperPathPoint::ShaperPathPoint (ShapeEditPanel& o, int i, juce::Point<float> p, bool handle, float c)
    : pos (p), curveValue (c), index (i), isHandle (handle), owner (o)
{
    // Only point 0 is locked in x; handle 0 shares its index but is left free of this lock.
    constrainer.xLock = (i == 0 && ! handle);
    constrainer.isHandle = handle;
    fillColour = handle ? colorTheme->colours[24] : juce::Colour (0xffc0c0c0);
    edgeColour = colorTheme->colours[7];
    if (handle)
        icon = upDownIcon();
}

ShaperPathPoint::~ShaperPathPoint() = default;

juce::Path ShaperPathPoint::upDownIcon()
{
    juce::Path p;
    p.setUsingNonZeroWinding (true);
    p.startNewSubPath (12.0f, 5.83f);
    p.lineTo (15.17f, 9.0f);
    p.lineTo (16.58f, 7.59f);
    p.lineTo (12.0f, 3.0f);
    p.lineTo (7.41f, 7.59f);
    p.lineTo (8.83f, 9.0f);
    p.closeSubPath();
    p.startNewSubPath (12.0f, 18.17f);
    p.lineTo (8.83f, 15.0f);
    p.lineTo (7.42f, 16.41f);
    p.lineTo (12.0f, 21.0f);
    p.lineTo (16.59f, 16.41f);
    p.lineTo (15.17f, 15.0f);
    p.closeSubPath();
    return p;
}

bool ShaperPathPoint::isHovered() const { return isMouseOverOrDragging(); }

void ShaperPathPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void ShaperPathPoint::mouseExit (const juce::MouseEvent&)
{
    // During a drag the component still counts as hovered, so its look has not changed and needs
    // no repaint.
    if (! isMouseOverOrDragging())
        repaint();
}

void ShaperPathPoint::mouseDown (const juce::MouseEvent& e)
{
    if (qx::mouse::isPopupClick (juce::ModifierKeys::getCurrentModifiersRealtime()) || qx::mouse::isPopupClick (e))
    {
        if (! isHandle && owner.getAddDelMode() == 1)
            owner.deleteCtrlPoint (index); // deletes this component: nothing of it is touched afterwards
        return;
    }
    // Limits and dragged component are set before the canvas sees the press, so that its own
    // handler can rely on both.
    owner.updatePointDispLimit (index, isHandle);
    owner.setDraggedComponent (this);
    owner.mouseDown (e.getEventRelativeTo (&owner));
}

// Unlike the press and the release, the drag is passed on in this component's coordinates; the
// canvas has to convert it where it needs its own.
void ShaperPathPoint::mouseDrag (const juce::MouseEvent& e) { owner.mouseDrag (e); }

void ShaperPathPoint::mouseUp (const juce::MouseEvent& e) { owner.mouseUp (e.getEventRelativeTo (&owner)); }

void ShaperPathPoint::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isHandle && owner.getAddDelMode() == 0)
        owner.deleteCtrlPoint (index); // deletes this component: nothing of it is touched afterwards
}

void ShaperPathPoint::resized()
{
    // The 1 px margin leaves room for the outer half of the outline, which is stroked centred on
    // the ellipse's edge.
    inner = { 1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0) };
}

void ShaperPathPoint::paint (juce::Graphics& g)
{
    const auto r = inner;
    const bool hovered = isHovered();
    auto ring = [&] {
        const auto c = qx::modkit::brighten (fillColour, 0.7f).withAlpha ((juce::uint8) 0xcc);
        g.setColour (c);
        g.drawEllipse (r, juce::jmax (0.1f * r.getWidth(), 1.0f));
    };

    if (! isHandle)
    {
        if (! hovered)
        {
            g.setColour (fillColour);
            g.fillEllipse (r);
            g.setColour (edgeColour);
            g.drawEllipse (r, 1.0f);
            return;
        }
        g.setColour (fillColour);
        // A quarter of the width goes on each side, so an 8 px circle shrinks to a 4 px core
        // inside the ring.
        g.fillEllipse (r.reduced (0.25f * r.getWidth()));
        ring();
        return;
    }

    if (! hovered)
    {
        // A resting handle keeps 60 % of its box, 6 px of 10, which makes it smaller than a
        // resting point of the same size.
        const auto e = r.reduced (0.2f * r.getHeight());
        g.setColour (fillColour);
        g.fillEllipse (e);
        g.setColour (edgeColour);
        g.drawEllipse (e, 1.0f);
        return;
    }
    auto target = r.reduced (0.05f * r.getHeight());
    if (! target.isEmpty())
    {
        g.setColour (fillColour);
        g.fillPath (icon, icon.getTransformToScaleToFit (target, true));
    }
    ring();
}

void ShaperPathPoint::setSnapRectList (juce::RectangleList<int> columns, juce::RectangleList<int> rows)
{
    constrainer.columnCells = std::move (columns);
    constrainer.rowCells = std::move (rows);
}
