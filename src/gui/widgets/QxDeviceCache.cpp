#include "QxDeviceCache.h"

#include <cmath>

namespace
{
/** Reads the transform of the framework's software renderer, which keeps it in its protected
    state stack: a pointer to that member, formed through a derived class as the language allows,
    reaches it on any renderer object. */
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto stackMember = &SoftwareRendererAccess::stack;
        return (renderer.*stackMember)->transform.getTransform();
    }
};

/** A sub-pixel offset of less than this is the same position (the rasteriser works in 1/256). */
constexpr float samePositionTolerance = 1.0f / 1024.0f;

bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b) noexcept
{
    return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat10 == b.mat10 && a.mat11 == b.mat11
           && std::abs (a.mat02 - b.mat02) < samePositionTolerance && std::abs (a.mat12 - b.mat12) < samePositionTolerance;
}
} // namespace

namespace qx::gfx
{
std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g)
{
    if (auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()))
        return SoftwareRendererAccess::transformOf (*renderer);
    return std::nullopt;
}

std::optional<juce::AffineTransform> pixelAlignedTransform (const juce::AffineTransform& device, juce::Rectangle<float> area,
                                                             juce::Point<int>& origin)
{
    if (device.mat01 != 0.0f || device.mat10 != 0.0f || ! (device.mat00 > 0.0f) || ! (device.mat11 > 0.0f)
        || ! std::isfinite (device.mat00) || ! std::isfinite (device.mat11) || ! std::isfinite (device.mat02)
        || ! std::isfinite (device.mat12))
        return std::nullopt;
    const auto onDevice = area.transformedBy (device);
    origin = { (int) std::floor (onDevice.getX()), (int) std::floor (onDevice.getY()) };
    return device.translated ((float) -origin.x, (float) -origin.y);
}

void blitAtDevicePixel (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& device, juce::Point<int> devicePixel,
                        float opacity)
{
    // The image's pixels land on device pixels one to one: the renderer copies them when the
    // whole transform is a translation, rounded to the nearest pixel at the low quality.
    // Only the part under the clip: the renderer clips an image by building a table of all the
    // lines it covers, so a large picture behind a small repaint would cost its whole height.
    const auto clip = g.getClipBounds().toFloat().transformedBy (device).getSmallestIntegerContainer();
    const auto part = (clip - devicePixel).getIntersection (image.getBounds());
    if (part.isEmpty())
        return;
    juce::Graphics::ScopedSaveState save (g);
    g.setColour (juce::Colours::black.withAlpha (opacity));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto at = devicePixel + part.getPosition();
    g.drawImageTransformed (part == image.getBounds() ? image : image.getClippedImage (part),
                            juce::AffineTransform::translation ((float) at.x, (float) at.y).followedBy (device.inverted()));
}
bool excludeOpaqueChildren (juce::Graphics& g, const juce::Component& layer, juce::Rectangle<int> area, juce::Point<int> offset)
{
    bool excluded = false;
    for (int i = layer.getNumChildComponents(); --i >= 0;)
    {
        const auto& child = *layer.getChildComponent (i);
        if (! child.isVisible() || child.isTransformed())
            continue;
        const auto covered = area.getIntersection (child.getBounds());
        if (covered.isEmpty())
            continue;
        if (child.isOpaque() && child.getAlpha() >= 1.0f)
        {
            g.excludeClipRegion (covered + offset);
            excluded = true;
        }
        else if (excludeOpaqueChildren (g, child, covered - child.getPosition(), offset + child.getPosition()))
            excluded = true;
    }
    return excluded;
}
} // namespace qx::gfx

QxDeviceCache::QxDeviceCache (juce::Component& c) : owner (c) {}

QxDeviceCache::~QxDeviceCache() = default;

void QxDeviceCache::paint (juce::Graphics& g)
{
    const auto bounds = owner.getLocalBounds();
    const auto device = qx::gfx::deviceTransform (g);
    juce::Point<int> origin;
    const auto aligned = device.has_value() ? qx::gfx::pixelAlignedTransform (*device, bounds.toFloat(), origin) : std::nullopt;
    if (! aligned.has_value() || bounds.isEmpty())
    {
        owner.paintEntireComponent (g, false);
        return;
    }

    const auto pixels = bounds.toFloat().transformedBy (*aligned).getSmallestIntegerContainer();
    const int w = juce::jmax (1, pixels.getRight()), h = juce::jmax (1, pixels.getBottom());
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || ! sameTransform (*aligned, imageTransform))
    {
        image = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        imageTransform = *aligned;
        allInvalid = true;
    }
    imageOrigin = origin;

    if (allInvalid || ! invalidArea.isEmpty())
    {
        juce::RectangleList<int> dirty;
        if (allInvalid)
            dirty.add (image.getBounds());
        else
            for (const auto& r : invalidArea)
                dirty.add (r.toFloat().transformedBy (imageTransform).getSmallestIntegerContainer().getIntersection (image.getBounds()));
        if (! dirty.isEmpty())
        {
            // Whole device pixels are drawn again, so each comes out as drawing in place gives it.
            for (const auto& r : dirty)
                image.clear (r);
            juce::Graphics ig (image);
            ig.reduceClipRegion (dirty);
            ig.addTransform (imageTransform);
            owner.paintEntireComponent (ig, true);
            ++(allInvalid ? numFullRenders : numPartialRenders);
        }
        allInvalid = false;
        invalidArea.clear();
    }

    juce::Graphics::ScopedSaveState save (g);
    if (beforeCopy)
        beforeCopy (g);
    if (! g.isClipEmpty())
        qx::gfx::blitAtDevicePixel (g, image, *device, imageOrigin, owner.getAlpha());
}

bool QxDeviceCache::invalidateAll()
{
    allInvalid = true;
    invalidArea.clear();
    return true;
}

bool QxDeviceCache::invalidate (const juce::Rectangle<int>& area)
{
    if (! allInvalid)
        invalidArea.add (area.getIntersection (owner.getLocalBounds()));
    return true;
}

void QxDeviceCache::releaseResources()
{
    image = {};
    invalidateAll();
}
