#include "QxDeviceCache.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
/** Reads the transform of the framework's software renderer, which keeps it in its protected
    state stack: a pointer to that member, formed through a derived class as the language allows,
    reaches it on any renderer object. */
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::RenderingHelpers::SoftwareRendererSavedState& stateOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto stackMember = &SoftwareRendererAccess::stack;
        return *(renderer.*stackMember);
    }

    static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        return stateOf (renderer).transform.getTransform();
    }
};

/** Pixels for one area of device pixels, presented as an image that reaches from the device's
    origin to the area's far corner, so that a renderer drawing into it works in the device's own
    coordinates: the same transform, so the same edges and the same rounding, as drawing into the
    window. Only the area has memory; what draws into it is clipped to the area (the renderer
    forms line pointers for the rest, and never follows them). */
class DeviceAreaPixels final : public juce::ImagePixelData
{
public:
    explicit DeviceAreaPixels (juce::Rectangle<int> deviceArea)
        : juce::ImagePixelData (juce::Image::ARGB, deviceArea.getRight(), deviceArea.getBottom()), area (deviceArea),
          lineStride (4 * juce::jmax (1, deviceArea.getWidth()))
    {
        pixels.allocate ((size_t) lineStride * (size_t) juce::jmax (1, area.getHeight()), true);
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        auto context = std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        context->clipToRectangle (area);
        return context;
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto* copy = new DeviceAreaPixels (area);
        std::memcpy (copy->pixels.get(), pixels.get(), (size_t) lineStride * (size_t) juce::jmax (1, area.getHeight()));
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const auto offset = (std::ptrdiff_t) (y - area.getY()) * lineStride + (std::ptrdiff_t) (x - area.getX()) * 4;
        bitmap.data = reinterpret_cast<juce::uint8*> (reinterpret_cast<std::uintptr_t> (pixels.get()) + (std::uintptr_t) offset);
        bitmap.size = (size_t) juce::jmax ((std::ptrdiff_t) 0, (std::ptrdiff_t) lineStride * area.getHeight() - offset);
        bitmap.pixelFormat = juce::Image::ARGB;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = 4;
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    const juce::Rectangle<int> area;

private:
    const int lineStride;
    juce::HeapBlock<juce::uint8> pixels;
};

/** A sub-pixel offset of less than this is the same position (the rasteriser works in 1/256). */
constexpr float samePositionTolerance = 1.0f / 1024.0f;

int makingPictureDepth = 0; // caches drawing their still pictures, nested
int liveRepaintDepth = 0;   // live layers repainting themselves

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
    // Only the part under the clip: the renderer clips an image by building a table of all the
    // lines it covers, so a large picture behind a small repaint would cost its whole height.
    blitPartAtDevicePixel (g, image, device, devicePixel, g.getClipBounds().toFloat().transformedBy (device).getSmallestIntegerContainer(),
                           opacity);
}

void blitPartAtDevicePixel (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& device, juce::Point<int> devicePixel,
                            juce::Rectangle<int> deviceArea, float opacity)
{
    // The image's pixels land on device pixels one to one: the renderer copies them when the
    // whole transform is a translation, rounded to the nearest pixel at the low quality.
    const auto part = (deviceArea - devicePixel).getIntersection (image.getBounds());
    if (part.isEmpty())
        return;
    juce::Graphics::ScopedSaveState save (g);
    g.setColour (juce::Colours::black.withAlpha (opacity));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto at = devicePixel + part.getPosition();
    g.drawImageTransformed (part == image.getBounds() ? image : image.getClippedImage (part),
                            juce::AffineTransform::translation ((float) at.x, (float) at.y).followedBy (device.inverted()));
}
bool clipRectangles (juce::Graphics& g, juce::RectangleList<int>& out)
{
    out.clear();
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    if (renderer == nullptr)
        return false;
    const auto& state = SoftwareRendererAccess::stateOf (*renderer);
    if (state.clip == nullptr)
        return true;
    using Regions = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>;
    if (auto* list = dynamic_cast<const Regions::RectangleListRegion*> (state.clip.get()))
        for (const auto& r : list->clip)
            out.addWithoutMerging (r);
    else
        out.addWithoutMerging (state.clip->getClipBounds());
    return true;
}

juce::Rectangle<int> opaqueCoverAt (const juce::Component& layer, juce::Point<float> point)
{
    for (int i = layer.getNumChildComponents(); --i >= 0;)
    {
        const auto& child = *layer.getChildComponent (i);
        if (! child.isVisible() || child.isTransformed() || ! child.getBounds().toFloat().contains (point))
            continue;
        if (child.isOpaque() && child.getAlpha() >= 1.0f)
            return child.getBounds();
        const auto inner = opaqueCoverAt (child, point - child.getPosition().toFloat());
        if (! inner.isEmpty())
            return (inner + child.getPosition()).getIntersection (child.getBounds());
    }
    return {};
}
} // namespace qx::gfx

bool QxLive::isMakingPicture() noexcept { return makingPictureDepth > 0; }

void QxLive::repaintLive (juce::Component& c, juce::Rectangle<int> area)
{
    ++liveRepaintDepth;
    c.repaint (area);
    --liveRepaintDepth;
}

namespace
{
/** Stands in for a component made live: nothing while a cache makes its picture, else the
    component as the framework paints it. */
struct LiveStand : juce::CachedComponentImage
{
    explicit LiveStand (juce::Component& c) : owner (c) {}
    void paint (juce::Graphics& g) override
    {
        if (! QxLive::isMakingPicture())
            owner.paintEntireComponent (g, false);
    }
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}
    juce::Component& owner;
};
} // namespace

void QxLive::makeLive (juce::Component& c) { c.setCachedComponentImage (new LiveStand (c)); }

bool QxLive::isLive (const juce::Component& c)
{
    return dynamic_cast<const QxLive*> (&c) != nullptr || dynamic_cast<const LiveStand*> (c.getCachedComponentImage()) != nullptr;
}

QxDeviceCache::QxDeviceCache (juce::Component& c) : owner (c) {}

QxDeviceCache::~QxDeviceCache() = default;

void QxDeviceCache::paint (juce::Graphics& g)
{
    if (drawInPlaceInsidePictures && (makingPictureDepth > 0 || hasPictureAbove()))
    {
        if (image.isValid())
            releaseResources();
        owner.paintEntireComponent (g, false);
        return;
    }

    const auto bounds = owner.getLocalBounds();
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    const auto device = qx::gfx::deviceTransform (g);
    juce::Point<int> origin;
    const auto aligned = device.has_value() ? qx::gfx::pixelAlignedTransform (*device, bounds.toFloat(), origin) : std::nullopt;
    if (renderer == nullptr || ! aligned.has_value() || bounds.isEmpty())
    {
        owner.paintEntireComponent (g, false);
        return;
    }

    // The picture's pixels are addressed as the device pixels under the owner were when it was
    // made, and drawn in those coordinates (where they are not negative: a part past the top or
    // left edge shifts the addresses by whole pixels). A move by whole pixels moves the copy only;
    // what is drawn again later is drawn at the addresses the picture was made at.
    const auto pixels = bounds.toFloat().transformedBy (*aligned).getSmallestIntegerContainer();
    const int w = juce::jmax (1, pixels.getRight()), h = juce::jmax (1, pixels.getBottom());
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || ! sameTransform (*aligned, imageTransform))
    {
        const juce::Rectangle<int> area (juce::jmax (0, origin.x), juce::jmax (0, origin.y), w, h);
        whole = juce::Image (new DeviceAreaPixels (area));
        image = whole.getClippedImage (area);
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
            const auto wholeArea = dynamic_cast<DeviceAreaPixels&> (*whole.getPixelData()).area;
            const auto toWhole = wholeArea.getPosition() - origin;
            dirty.offsetAll (wholeArea.getPosition());
            juce::LowLevelGraphicsSoftwareRenderer pictureRenderer (whole);
            pictureRenderer.clipToRectangleList (dirty);
            // The same transform as the window's, in the same form (a plain offset or a full
            // transform), moved to the picture's addresses, so that every edge falls where it
            // falls there.
            SoftwareRendererAccess::stateOf (pictureRenderer).transform = SoftwareRendererAccess::stateOf (*renderer).transform;
            SoftwareRendererAccess::stateOf (pictureRenderer).transform.moveOriginInDeviceSpace (toWhole);
            juce::Graphics ig (pictureRenderer);
            ++makingPictureDepth;
            owner.paintEntireComponent (ig, true);
            --makingPictureDepth;
            ++(allInvalid ? numFullRenders : numPartialRenders);
        }
        allInvalid = false;
        invalidArea.clear();
        liveLayers.clear();
        for (auto* child : owner.getChildren())
            collectLiveLayers (*child);
    }

    copyPicture (g, *device);
    // Inside another cache's picture the live layers stay out; that cache paints them.
    if (makingPictureDepth == 0)
        paintLiveLayers (g);
}

bool QxDeviceCache::hasPictureAbove() const
{
    for (auto* p = owner.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (dynamic_cast<const QxDeviceCache*> (p->getCachedComponentImage()) != nullptr)
            return true;
    return false;
}

void QxDeviceCache::collectLiveLayers (juce::Component& c)
{
    if (QxLive::isLive (c))
    {
        liveLayers.emplace_back (&c); // painted with its children
        return;
    }
    for (auto* child : c.getChildren())
        collectLiveLayers (*child);
}

void QxDeviceCache::paintLiveLayers (juce::Graphics& g)
{
    for (const auto& layer : liveLayers)
    {
        auto* c = layer.getComponent();
        if (c == nullptr)
            continue;
        // Where the framework would paint it: at its place in the owner, clipped by each parent.
        auto area = c->getBounds();
        auto origin = c->getPosition();
        bool shown = c->isVisible() && ! c->isTransformed();
        for (auto* p = c->getParentComponent(); shown && p != &owner; p = p->getParentComponent())
        {
            if (p == nullptr || ! p->isVisible() || p->isTransformed())
                shown = false;
            else
            {
                area = area.getIntersection (p->getLocalBounds()) + p->getPosition();
                origin += p->getPosition();
            }
        }
        area = area.getIntersection (owner.getLocalBounds());
        if (! shown || area.isEmpty() || ! g.clipRegionIntersects (area))
            continue; // outside what is repainted: not even a saved state for it
        juce::Graphics::ScopedSaveState save (g);
        if (g.reduceClipRegion (area))
        {
            g.setOrigin (origin);
            c->paintEntireComponent (g, false);
        }
    }
}

void QxDeviceCache::copyPicture (juce::Graphics& g, const juce::AffineTransform& device)
{
    // Part by part of the area to repaint: a copy clipped to a whole scattered repaint would cost
    // the height of all of it, and parts that opaque painting in front covers are left out.
    if (! qx::gfx::clipRectangles (g, clipParts) || (clipParts.getNumRectangles() <= 1 && ! coverAt))
    {
        qx::gfx::blitAtDevicePixel (g, image, device, imageOrigin, owner.getAlpha());
        return;
    }
    const auto toOwner = device.inverted();
    for (const auto& part : clipParts)
    {
        uncovered.clear();
        uncovered.add (part);
        if (coverAt)
        {
            const auto cover = coverAt (part.toFloat().getCentre().transformedBy (toOwner));
            if (! cover.isEmpty())
            {
                // The device pixels the cover paints whole.
                const auto d = cover.toFloat().transformedBy (device);
                const int x1 = (int) std::ceil (d.getX()), y1 = (int) std::ceil (d.getY());
                const int x2 = (int) std::floor (d.getRight()), y2 = (int) std::floor (d.getBottom());
                if (x2 > x1 && y2 > y1)
                    uncovered.subtract (juce::Rectangle<int> (x1, y1, x2 - x1, y2 - y1));
            }
        }
        for (const auto& r : uncovered)
            qx::gfx::blitPartAtDevicePixel (g, image, device, imageOrigin, r, owner.getAlpha());
    }
}

bool QxDeviceCache::invalidateAll()
{
    if (liveRepaintDepth > 0)
        return true;
    allInvalid = true;
    invalidArea.clear();
    return true;
}

bool QxDeviceCache::invalidate (const juce::Rectangle<int>& area)
{
    if (liveRepaintDepth > 0)
        return true; // a live layer: painted over the picture, not part of it
    if (! allInvalid)
        invalidArea.add (area.getIntersection (owner.getLocalBounds()));
    return true;
}

void QxDeviceCache::releaseResources()
{
    image = {};
    whole = {};
    invalidateAll();
}
