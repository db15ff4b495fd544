/*
 * Turns a press into a call to the selector's openGrid, looking up selector and editor among its
 * parents at each press instead of keeping pointers to them.
 */
#include "ShapeSelCompOverlay.h"

#include "ShapeSelComp.h"
#include "gui/window/PluginEditor.h"

ShapeSelCompOverlay::ShapeSelCompOverlay() = default;

ShapeSelCompOverlay::~ShapeSelCompOverlay() = default;

void ShapeSelCompOverlay::mouseDown (const juce::MouseEvent&)
{
    auto* selector = findParentComponentOfClass<ShapeSelComp>();
    auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
    if (selector == nullptr || editor == nullptr)
        return;
    selector->openGrid (*editor);
}
