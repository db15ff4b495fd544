#include "DdItem.h"

#include "QxMouseHelpers.h"
#include "core/PluginProcessor.h"
#include "gui/lookandfeel/QxIcons.h"
#include "gui/window/PluginEditor.h"

namespace
{
constexpr int dragStateDelayMs = 10;
}

DdItem::DdItem (juce::String desc, juce::Colour colour, juce::Colour second, bool f)
    : description (std::move (desc)), iconColour (colour), secondColour (second), flag (f)
{
    iconPath = qx::icons::loadIcon (qx::icons::ddSvg);
    addAndMakeVisible (iconDrawable);
    iconDrawable.setInterceptsMouseClicks (false, false);
    setTooltip (tooltipText);
}

DdItem::~DdItem()
{
    if (auto* editor = flagOwner.getComponent())
        setSourceDragFlag (*editor, false);
}

AudioPluginAudioProcessorEditor* DdItem::findEditor() const
{
    return findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
}

void DdItem::setSourceDragFlag (AudioPluginAudioProcessorEditor& editor, bool dragging)
{
    editor.masterData.isDragging = dragging;
    editor.processor.startTimer (AudioPluginAudioProcessor::dragStateTimerId, dragStateDelayMs);
    flagOwner = dragging ? &editor : nullptr;
}

juce::Colour DdItem::hoverColourFor (juce::Colour c) noexcept
{
    auto half = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * 0.5f); };
    return juce::Colour (half (c.getRed()), half (c.getGreen()), half (c.getBlue()), c.getAlpha());
}

void DdItem::resized()
{
    iconPath = qx::icons::loadIcon (qx::icons::ddSvg);
    // fitInto leaves the path as it is when the area or the path has no extent.
    qx::icons::fitInto (iconPath, getLocalBounds().toFloat().reduced (2.0f));
    updateDrawable();
}

void DdItem::updateDrawable()
{
    if (! isEnabled()) // false as well inside a disabled panel
    {
        iconDrawable.setPath (juce::Path());
        return;
    }
    iconDrawable.setFill (hovered ? hoverColourFor (iconColour) : iconColour);
    iconDrawable.setPath (iconPath);
}

void DdItem::enablementChanged()
{
    updateDrawable();
}

void DdItem::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    if (auto* editor = findEditor())
        editor->handleModAssignIndicator (description, true);
    updateDrawable();
}

void DdItem::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    auto* editor = findEditor();
    if (editor != nullptr)
        editor->handleModAssignIndicator (description, false);
    updateDrawable();
    if (editor != nullptr)
        setSourceDragFlag (*editor, false);
}

void DdItem::mouseDown (const juce::MouseEvent&)
{
    // The drag image takes the pointer's place.
    setMouseCursor (juce::MouseCursor::NoCursor);
}

void DdItem::mouseDrag (const juce::MouseEvent& e)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;
    // One drag per press, and none from a popup click (checked on every movement: ctrl may be
    // pressed after the button).
    if (qx::mouse::isPopupClick (e.mods) || qx::mouse::isPopupClick (juce::ModifierKeys::currentModifiers)
        || container->isDragAndDropActive())
        return;

    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (dragImageAlpha);
    container->startDragging (description, this, juce::ScaledImage (image, (double) dragImageScale), true);

    // The framework refuses a drag that no mouse source is really making: then nothing is marked.
    if (container->isDragAndDropActive())
        if (auto* editor = findEditor())
            setSourceDragFlag (*editor, true);
}

void DdItem::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (auto* editor = findEditor())
        setSourceDragFlag (*editor, false);
}
