#include "QxPathLayers.h"

#include "QxDeviceCache.h"

QxStaticPath::QxStaticPath()
{
    setCachedComponentImage (new QxDeviceCache (*this));
}

QxStaticPath::~QxStaticPath() = default;

//==============================================================================
QxLivePath::QxLivePath()
{
    setInterceptsMouseClicks (false, false);
}

QxLivePath::~QxLivePath() = default;

juce::Rectangle<int> QxLivePath::areaOf (const juce::Path& p) const
{
    if (p.isEmpty())
        return {};
    // One more pixel round the bounds for the edges' anti-aliasing.
    return p.getBounds().getSmallestIntegerContainer().expanded (1);
}

void QxLivePath::setPath (const juce::Path& p)
{
    if (p == path)
        return;
    path = p;
    pathReplaced();
}

void QxLivePath::swapPath (juce::Path& p)
{
    if (p == path)
        return;
    path.swapWithPath (p);
    pathReplaced();
}

void QxLivePath::pathReplaced()
{
    const auto before = shownArea;
    shownArea = areaOf (path);
    if (before.isEmpty() || shownArea.isEmpty() || ! before.intersects (shownArea))
    {
        if (! before.isEmpty())
            repaint (before);
        if (! shownArea.isEmpty())
            repaint (shownArea);
    }
    else
        repaint (before.getUnion (shownArea));
}

void QxLivePath::setFill (const juce::FillType& newFill)
{
    if (newFill == fill)
        return;
    fill = newFill;
    if (! shownArea.isEmpty())
        repaint (shownArea);
}

void QxLivePath::paint (juce::Graphics& g)
{
    if (path.isEmpty() || ! g.clipRegionIntersects (shownArea))
        return;
    ++numPaints;
    g.setFillType (fill);
    g.fillPath (path);
}

void QxLivePath::coverParent()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void QxLivePath::parentSizeChanged() { coverParent(); }
void QxLivePath::parentHierarchyChanged() { coverParent(); }
