/*
 * Maps selector numbers to prebuilt shapes and draws them scaled into a target rectangle. A number
 * becomes a Choice, pathOf() finds the path for its family and index, and strokeFitted() or
 * fillFitted() draws a copy made by fitted(). The source paths are never altered.
 */
#include "QxShapeDrawing.h"

#include <cmath>

#include "QxLookHelpers.h"
#include "gui/widgets/QxGateDirData.h"
#include "gui/widgets/QxTdWaveData.h"
#include "modulation/QxStepWaveData.h"
#include "platform/QxText.h"

namespace qx::shapes
{
juce::Rectangle<float> area (float x, float y, float width, float height) noexcept
{
    return { x, y, juce::jmax (0.0f, width), juce::jmax (0.0f, height) };
}

juce::Path outlined (const juce::Path& path, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, path);
    return outline;
}

std::optional<juce::Path> fitted (const juce::Path& path, juce::Rectangle<float> target)
{
    // The finite test is needed beside isEmpty(), which does not catch a NaN size. A perfectly
    // straight horizontal or vertical line has empty bounds and so gives nothing.
    if (target.isEmpty() || ! qx::look::isFinite (target) || path.getBounds().isEmpty())
        return {};
    juce::Path copy (path);
    copy.applyTransform (copy.getTransformToScaleToFit (target, true, juce::Justification::centred));
    return copy;
}

void strokeFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target, float thickness, juce::Colour colour)
{
    if (! (thickness > 0.0f) || ! std::isfinite (thickness))
        return;
    if (auto shape = fitted (path, target))
    {
        g.setColour (colour);
        // Stroked after the fit, so the thickness is in target units and does not grow or shrink
        // with the shape.
        g.strokePath (*shape, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void fillFitted (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> target, juce::Colour colour)
{
    if (auto shape = fitted (path, target))
    {
        g.setColour (colour);
        g.fillPath (*shape);
    }
}

int textAsInt (const juce::String& text) noexcept
{
    return qx::leadingInt (text);
}

Choice choiceForItemNumber (int number) noexcept
{
    // Item 1 gives index 0, item 24 and items up to 100 give 23. Numbers below 1 are taken out
    // before the subtraction, which could overflow for the lowest int.
    if (number <= 100)
        return { Family::wave, number < 1 ? 0 : juce::jmin (number, 24) - 1, 1.5f, 0.0f };
    // 101 gives index 0, 106 gives 5, and so does 150.
    if (number <= 200)
        return { Family::curve, juce::jmin (number - 101, 5), 1.0f, 0.0f };
    // 201 gives index 0, and 210 or anything above gives 9.
    return { Family::dir, juce::jmin (number, 210) - 201, 0.4f, 0.0f };
}

std::optional<Choice> choiceForButton (int typ, int wave) noexcept
{
    wave = juce::jlimit (0, 39, wave);
    switch (typ)
    {
        case 0: return Choice { Family::wave, juce::jmin (wave, 23), 2.0f, 4.0f };
        case 1: return Choice { Family::curve, juce::jmin (wave, 5), 1.2f, 4.0f };
        case 2: return Choice { Family::dir, juce::jmin (wave, 9), 1.0f, 6.0f };
        default: break;
    }
    return {};
}

const juce::Path& pathOf (const QxStepWaveData& waves, const QxTdWaveData& curves, const QxGateDirData& dirs, Family family,
                          int index) noexcept
{
    switch (family)
    {
        case Family::curve: return curves.getPath (index);
        case Family::dir: return dirs.getPath (index);
        case Family::wave: break;
    }
    // Static because the function returns a reference, which must outlive the call.
    static const juce::Path none;
    if (waves.paths.empty())
        return none;
    // The list may be shorter than 24: with 10 paths, index 15 is held to 9. An empty list has to
    // be handled first, since its upper limit would be -1.
    return waves.paths[(size_t) juce::jlimit (0, juce::jmin (23, (int) waves.paths.size() - 1), index)];
}
} // namespace qx::shapes
