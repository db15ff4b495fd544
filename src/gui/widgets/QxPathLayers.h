#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "QxDeviceCache.h"

/** A filled path that stays put: the framework's drawable path, its picture kept at the window's
    resolution (QxDeviceCache), so that a repaint of a live display beside or beneath it copies
    pixels instead of filling the outline again. For letterings, scales, frames and other shapes
    that change only when the layout or a setting does. Message thread only. */
class QxStaticPath : public juce::DrawablePath
{
public:
    QxStaticPath();
    ~QxStaticPath() override;

    /** As the drawable's own, except that a path equal to the one shown changes and repaints
        nothing (the drawable's own repaints its whole area whatever the path). */
    void setPath (const juce::Path& p);
    void setPath (juce::Path&& p);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxStaticPath)
};

/** A filled path that moves: a marker, a trace, a ring. It covers its parent (the path is in the
    parent's coordinates, as a drawable path's is) and never moves or resizes itself, so a new path
    costs no layout and no question to the window system; a path equal to the one shown repaints
    nothing, and a new one repaints only the areas the old and the new path cover. swapPath hands
    the new path over without copying, for a display that builds one per frame. A live layer
    (QxLive): a picture cache above paints it over its copy. Reacts to no mouse. Message thread
    only. */
class QxLivePath : public juce::Component,
                   public QxLive
{
public:
    QxLivePath();
    ~QxLivePath() override;

    /** Shows a copy of p (nothing happens when it equals the path shown). */
    void setPath (const juce::Path& p);

    /** Shows p and leaves the path shown before in p, so that a caller building a path per
        frame reuses the storage (nothing happens when they are equal). */
    void swapPath (juce::Path& p);

    /** As swapPath, for a caller that knows that the two paths differ only inside changedArea
        (in the parent's coordinates): only that area is repainted. */
    void swapPath (juce::Path& p, juce::Rectangle<float> changedArea);

    const juce::Path& getPath() const noexcept { return path; }

    /** The fill (black at first); a new one repaints the path's area. */
    void setFill (const juce::FillType& newFill);
    const juce::FillType& getFill() const noexcept { return fill; }

    /** The path's bounds, in the parent's coordinates. */
    juce::Rectangle<float> getDrawableBounds() const { return path.getBounds(); }

    /** Paints so far (tests). */
    int numPaints = 0;

    void paint (juce::Graphics& g) override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;

private:
    void coverParent();
    void pathReplaced();
    void repaintArea (juce::Rectangle<int> area);
    juce::Rectangle<int> areaOf (const juce::Path& p) const;

    juce::Path path;
    juce::FillType fill { juce::Colours::black };
    juce::Rectangle<int> shownArea; // what the path shown covers, in whole pixels of this component

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxLivePath)
};
