/*
 * Implements the grip of a compact lane entry: hover colours, the unit drag and the dotted bar. A
 * drag looks up the enclosing FX_UnFocusComp for the unit id and picture, and the list around it
 * for the lane. Double-clicks go to owner instead, if there is one. The shapes are rebuilt in
 * resized().
 */
#include "TitleBar2.h"

#include "FX_UnFocusBndPnl.h"
#include "FX_UnFocusComp.h"
#include "gui/lookandfeel/QxIcons.h"

juce::Colour TitleBar2::barColourOf (juce::Colour c) noexcept
{
    // Truncates, so 200 becomes 181 (from 181.8); alpha is kept.
    auto scale = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.9090909f); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

juce::Colour TitleBar2::lightenedBarColourOf (juce::Colour c) noexcept
{
    // Shrinks the distance to white by a third: 100 becomes 151 (from 151.67), and 255 stays 255.
    auto lift = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * 0.6666667f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

juce::var TitleBar2::dragDescription (int id, int lane) { return juce::Array<juce::var> { juce::String (id) + "_panel", lane }; }

TitleBar2::TitleBar2 (int id, juce::Component* o) : unitId (id), barColour (barColourOf (colorTheme->colours[6])), owner (o)
{
    addAndMakeVisible (bar);
    bar.setFill (barColour);
    // Neither shape takes the mouse, so hovering and dragging reach the grip itself.
    bar.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon);
    icon.setFill (juce::Colour (0xff000000));
    icon.setInterceptsMouseClicks (false, false);
}

TitleBar2::~TitleBar2() = default;

void TitleBar2::setBarFill (juce::Colour colour) { bar.setFill (colour); }

void TitleBar2::mouseEnter (const juce::MouseEvent&) { setBarFill (juce::Colour (0xffc0c0c0)); }
void TitleBar2::mouseExit (const juce::MouseEvent&) { setBarFill (barColour); }

void TitleBar2::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (owner != nullptr)
        owner->mouseDoubleClick (e.getEventRelativeTo (owner));
}

void TitleBar2::mouseDrag (const juce::MouseEvent& e)
{
    auto* entry = findParentComponentOfClass<FX_UnFocusComp>();
    if (entry == nullptr || e.getLengthOfMousePress() <= minPressMsBeforeDrag)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (entry);
    // Drag events repeat while the button is held; this keeps a running drag from being started
    // again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto image = entry->getWidth() > 0 && entry->getHeight() > 0 ? entry->createComponentSnapshot (entry->getLocalBounds(), true, 1.0f)
                                                                 : juce::Image();
    if (! image.isValid())
        return;
    // The fade needs an alpha channel, hence the conversion first.
    image = image.convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.6f);

    auto* list = entry->findParentComponentOfClass<FX_UnFocusBndPnl>();
    const auto description = dragDescription (entry->unitId, list != nullptr ? list->lane : -1);
    // The image is full size here, so the pointer sits a fifth in from its left and halfway down.
    const juce::Point<int> offset (-(int) ((float) entry->getWidth() * 0.2f), -(int) ((float) entry->getHeight() * 0.5f));
    container->startDragging (description, entry, juce::ScaledImage (image, 1.0), true, &offset);
    beginDragAutoRepeat (2);
}

void TitleBar2::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, W, H, 2.0f, 2.0f, true, false, true, false);
    bar.setPath (shape);

    auto dots = qx::icons::loadIcon (qx::icons::svgDrgDot);
    // A 12 x 60 grip leaves 8 x 36 for the dots. With no room, or an empty icon, the fit is
    // skipped, as there is no size to scale to or from.
    const juce::Rectangle<float> area (2.0f, 12.0f, juce::jmax (W - 4.0f, 0.0f), juce::jmax (H - 24.0f, 0.0f));
    if (! area.isEmpty() && ! dots.getBounds().isEmpty())
        dots.applyTransform (qx::icons::fitTransform (dots, area));
    icon.setPath (dots);
}
