/*
 * Turns catalogued icon bytes into paths and places them on screen. A name is resolved by
 * findIcon, the bytes are parsed by loadIcon, fitInto scales and centres the path, and drawIcon
 * runs these steps and fills the result. The turning helpers take a path by value and return the
 * changed copy, and are meant to run before fitting, which recentres what they move.
 */
#include "QxIcons.h"

#include <cmath>
#include <cstring>

namespace qx::icons
{
namespace
{
bool isUsableTarget (juce::Rectangle<float> r) noexcept
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth())
           && std::isfinite (r.getHeight()) && r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}
} // namespace

const IconEntry* findIcon (juce::StringRef name) noexcept
{
    if (name.isEmpty())
        return nullptr;
    // A linear scan, where the first matching name wins.
    for (const auto& entry : catalogueEntries)
        if (std::strcmp (entry.name, name.text.getAddress()) == 0)
            return &entry;
    return nullptr;
}

juce::Path loadIcon (const unsigned char* data, std::size_t size)
{
    juce::Path path;
    if (data != nullptr && size > 0)
        path.loadPathFromData (data, size);
    return path;
}

juce::Path loadIcon (juce::StringRef name)
{
    const auto* entry = findIcon (name);
    return entry != nullptr ? loadIcon (entry->data, entry->size) : juce::Path();
}

juce::AffineTransform fitTransform (const juce::Path& path, juce::Rectangle<float> target) noexcept
{
    if (! isUsableTarget (target))
        return {};
    // The framework's rule: identity for an empty box, else scale by the smaller ratio and centre.
    return path.getTransformToScaleToFit (target, true, juce::Justification::centred);
}

void fitInto (juce::Path& path, juce::Rectangle<float> target, float scaleAboutCentre)
{
    path.applyTransform (fitTransform (path, target));
    // The target is tested again because fitTransform answers an unusable one with the identity,
    // and its centre might not be finite. A scale that is not finite is ignored, leaving the plain
    // fit.
    if (scaleAboutCentre != 1.0f && std::isfinite (scaleAboutCentre) && isUsableTarget (target))
        path.applyTransform (juce::AffineTransform::scale (scaleAboutCentre, scaleAboutCentre, target.getCentreX(),
                                                           target.getCentreY()));
}

juce::Path quarterTurned (juce::Path path)
{
    // The arguments are the matrix rows, so x' = -y and y' = x: the point (3, 2) goes to (-2, 3).
    path.applyTransform (juce::AffineTransform (0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    return path;
}

juce::Path mirroredAfterQuarterTurn (juce::Path turned)
{
    const auto box = turned.getBounds();
    // The shift is the box's width, not a reflection about its centre. A box from -20 to 0 lands
    // on 20 to 40, so the path moves as well as flips.
    turned.applyTransform (juce::AffineTransform (-1.0f, 0.0f, box.getRight() - box.getX(), 0.0f, 1.0f, 0.0f));
    return turned;
}

juce::Path eighthTurned (juce::Path path)
{
    // This is both the sine and the cosine of 45 degrees, so the turn keeps lengths unchanged.
    constexpr float c = 0.70710677f;
    path.applyTransform (juce::AffineTransform (c, -c, 0.0f, c, c, 0.0f));
    return path;
}

void drawIcon (juce::Graphics& g, const unsigned char* data, std::size_t size, juce::Rectangle<float> target,
               juce::Colour colour, float scaleAboutCentre)
{
    // fitInto would leave the path in its design units for an unusable target, and the fill would
    // then draw it unfitted, so such calls end here.
    if (data == nullptr || size == 0 || ! isUsableTarget (target) || ! std::isfinite (scaleAboutCentre))
        return;
    auto path = loadIcon (data, size);
    fitInto (path, target, scaleAboutCentre);
    g.setColour (colour);
    g.fillPath (path);
}

void drawIcon (juce::Graphics& g, juce::StringRef name, juce::Rectangle<float> target, juce::Colour colour,
               float scaleAboutCentre)
{
    if (const auto* entry = findIcon (name))
        drawIcon (g, entry->data, entry->size, target, colour, scaleAboutCentre);
}
} // namespace qx::icons
