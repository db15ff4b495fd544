/*
 * Provides two path components: one draws through a cache and ignores a path equal to its own, the
 * other draws directly and repaints just the area affected. In QxLivePath, shownArea records where
 * the path was last placed, so that a new path also clears the old one's pixels.
 */
#include "QxPathLayers.h"


QxStaticPath::QxStaticPath()
{
    auto* cache = new QxDeviceCache (*this);
    cache->drawInPlaceInsidePictures = true;
    // The component takes ownership of the cache.
    setCachedComponentImage (cache);
}

QxStaticPath::~QxStaticPath() = default;

void QxStaticPath::setPath (const juce::Path& p)
{
    if (p != getPath())
        juce::DrawablePath::setPath (p);
}

void QxStaticPath::setPath (juce::Path&& p)
{
    if (p != getPath())
        juce::DrawablePath::setPath (std::move (p));
}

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
    // The caller gets the former path back in p; when both are equal, p is left as it was.
    path.swapWithPath (p);
    pathReplaced();
}

void QxLivePath::swapPath (juce::Path& p, juce::Rectangle<float> changedArea)
{
    if (p == path)
        return;
    path.swapWithPath (p);
    shownArea = areaOf (path);
    // The caller's area must cover every difference between the two paths, old pixels included,
    // because nothing else is repainted.
    repaintArea (changedArea.getSmallestIntegerContainer().expanded (1));
}

void QxLivePath::repaintArea (juce::Rectangle<int> area)
{
    area = area.getIntersection (getLocalBounds());
    if (! area.isEmpty())
        repaintLive (*this, area);
}

void QxLivePath::pathReplaced()
{
    const auto before = shownArea;
    shownArea = areaOf (path);
    // Areas that do not meet are repainted separately: two 10 x 10 areas 200 pixels apart would
    // otherwise repaint the whole span between them.
    if (before.isEmpty() || shownArea.isEmpty() || ! before.intersects (shownArea))
    {
        repaintArea (before);
        repaintArea (shownArea);
    }
    else
        repaintArea (before.getUnion (shownArea));
}

void QxLivePath::setFill (const juce::FillType& newFill)
{
    if (newFill == fill)
        return;
    fill = newFill;
    repaintArea (shownArea);
}

void QxLivePath::paint (juce::Graphics& g)
{
    if (path.isEmpty() || isMakingPicture() || ! g.clipRegionIntersects (shownArea))
        return;
    ++numPaints;
    g.setFillType (fill);
    g.fillPath (path);
}

void QxLivePath::coverParent()
{
    // Filling the parent from its origin makes path coordinates equal to the parent's own.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void QxLivePath::parentSizeChanged() { coverParent(); }
void QxLivePath::parentHierarchyChanged() { coverParent(); }
