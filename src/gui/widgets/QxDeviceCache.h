#pragma once

#include <functional>
#include <optional>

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

/** Leaves out of the clip whatever opaque components inside a layer cover (visible, opaque,
    fully alpha, not transformed: what the framework's own painting would leave out behind them),
    within the given area of the layer's space; offset is the layer's origin in the context's
    space. Returns whether anything was left out. */
bool excludeOpaqueChildren (juce::Graphics& g, const juce::Component& layer, juce::Rectangle<int> area, juce::Point<int> offset);
} // namespace qx::gfx

/** A component's picture kept at the resolution and sub-pixel position it is shown at, so that a
    repaint of an unchanged area copies pixels instead of drawing again.

    Installed with Component::setCachedComponentImage. It draws the component and its children
    into an image of device pixels, laid on the same sub-pixel grid as the window (so the copy is
    exactly what drawing in place would give), and from then on copies the dirty part. Repaints
    of the component or of its children mark their area to be drawn again; a new scale or a new
    fractional position in the window makes the picture again. Where the graphics context is not
    the software renderer it draws in place. Message thread only. */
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

    /** Called before the picture is copied to the screen, with the context's state saved: may
        leave areas out of the clip that something in front covers for sure. */
    std::function<void (juce::Graphics&)> beforeCopy;

    /** The picture as last made (tests). */
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component& owner;
    juce::Image image;
    juce::AffineTransform imageTransform; // the owner's space to the image's pixels
    juce::Point<int> imageOrigin;         // the image's top left in device pixels
    juce::RectangleList<int> invalidArea; // in the owner's space
    bool allInvalid = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QxDeviceCache)
};
