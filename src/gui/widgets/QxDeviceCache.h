#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace qx::gfx
{
/** The transform from a graphics context's user space to its device pixels, when the context is
    the framework's software renderer (windows and images on every desktop this runs on); none
    for any other context. */
std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g);

/** The transform of a picture made for a device transform: the same scale, with the translation
    cut to its fraction below a whole pixel, so that what is drawn through it lands on the same
    sub-pixel positions as through the device transform. Writes the whole pixels cut off to
    origin. None when the transform rotates, shears or mirrors. */
std::optional<juce::AffineTransform> pixelAlignedTransform (const juce::AffineTransform& device, juce::Rectangle<float> area,
                                                             juce::Point<int>& origin);

/** Draws an image whose pixels are device pixels with its top left at a device pixel, as a plain
    copy (no resampling), whatever the context's transform, at the given opacity. */
void blitAtDevicePixel (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& device, juce::Point<int> devicePixel,
                        float opacity = 1.0f);

/** The same for the part of the image under an area of device pixels. */
void blitPartAtDevicePixel (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& device, juce::Point<int> devicePixel,
                            juce::Rectangle<int> deviceArea, float opacity = 1.0f);

/** The clip of a software-renderer context as rectangles of device pixels (where the clip is a
    shape, its bounds), into out (cleared first; its storage kept). False, and out empty, for any
    other context. */
bool clipRectangles (juce::Graphics& g, juce::RectangleList<int>& out);

/** The part of a layer's space that some component inside it paints opaquely at a point: the
    first visible, opaque, fully alpha, untransformed component there (the framework's own
    painting leaves out what such a component covers), as far as its parents up to the layer show
    it. Empty when there is none. */
juce::Rectangle<int> opaqueCoverAt (const juce::Component& layer, juce::Point<float> point);
} // namespace qx::gfx

/** A component whose picture changes from frame to frame (a moving marker, a trace, a meter's
    bar): the live layer of a display. A picture cache above it (QxDeviceCache) keeps it out of
    the still picture and paints it afresh over the copy, and its repaints leave that picture
    alone. It must therefore paint nothing while a cache makes its picture (isMakingPicture), and
    repaint itself through repaintLive. Within the cache's component, nothing that is not live may
    lie over it. */
class QxLive
{
public:
    virtual ~QxLive() = default;

    /** True while a cache draws its still picture: a live layer paints nothing then. */
    static bool isMakingPicture() noexcept;

    /** Repaints an area of a live component (its own coordinates) without spoiling the still
        pictures of the caches above it. */
    static void repaintLive (juce::Component& c, juce::Rectangle<int> area);

    /** Makes a component that is not a QxLive a live layer with its children (a handle that
        sits on a live curve, for instance): a cache above keeps it out of its picture and paints
        it over the copy. Its own repaints still renew the picture under it. */
    static void makeLive (juce::Component& c);

    /** Whether c is a live layer (a QxLive, or made live). */
    static bool isLive (const juce::Component& c);
};

/** A component's picture kept at the resolution and sub-pixel position it is shown at, so that a
    repaint of an unchanged area copies pixels instead of drawing again.

    Installed with Component::setCachedComponentImage. It draws the component and its children
    into an image of the device pixels under it, through the window's own transform (so every
    edge is rasterised as drawing in place rasterises it), and from then on copies the dirty part.
    Repaints of the component or of its children mark their area to be drawn again; a new scale
    or a new fractional position in the window makes the picture again. Live layers inside (QxLive) stay
    out of the picture: each paint copies the picture and then paints them over it, so a frame of
    a live display costs the copy of its area and its own drawing, and the framework does not
    walk the component's children. Where the graphics context is not the software renderer it
    draws in place. Message thread only. */
class QxDeviceCache : public juce::CachedComponentImage
{
public:
    explicit QxDeviceCache (juce::Component& owner);
    ~QxDeviceCache() override;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** How often the picture was made from scratch (a new size, scale or position) and how often
        a part of it was drawn again, so far. */
    int numFullRenders = 0;
    int numPartialRenders = 0;

    /** The area around a point of the owner (its own coordinates) that opaque painting in front
        of it covers for sure (empty for none); what a repaint needs of the picture there is not
        copied. None: every part is copied. */
    std::function<juce::Rectangle<int> (juce::Point<float> point)> coverAt;

    /** Set: inside a component that keeps a picture of its own (a QxDeviceCache above), or
        while another cache makes its picture, this one draws in place and keeps no picture, so
        that a part of a cached panel is not kept twice and paints as drawing in place gives it. */
    bool drawInPlaceInsidePictures = false;

    /** The picture as last made (tests). */
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component& owner;
    juce::Image whole;                    // device pixels up to the picture's far corner, as when it was made (memory for the picture only)
    juce::Image image;                    // the picture: the part of whole under the owner
    juce::AffineTransform imageTransform; // the owner's space to the image's pixels
    juce::Point<int> imageOrigin;         // the image's top left in device pixels
    juce::RectangleList<int> invalidArea; // in the owner's space
    juce::RectangleList<int> clipParts, uncovered; // reused for each copy
    std::vector<juce::Component::SafePointer<juce::Component>> liveLayers; // in painting order

    bool hasPictureAbove() const;
    void collectLiveLayers (juce::Component& c);
    void copyPicture (juce::Graphics& g, const juce::AffineTransform& device);
    void paintLiveLayers (juce::Graphics& g);
    bool allInvalid = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxDeviceCache)
};
