/*
 * Shows the body shape, keeps the drop mark hidden at first, and passes presses and drags to the
 * enclosing RackPanelBase in that panel's coordinates, ignoring them when there is none.
 */
#include "RackPanelBg.h"

#include "RackPanelBase.h"

RackPanelBg::RackPanelBg()
{
    dropMark.setFill (juce::Colour (dropMarkColour));
    addAndMakeVisible (bodyPath);
    addChildComponent (dropMark);
}

RackPanelBg::~RackPanelBg() = default;

void RackPanelBg::mouseDown (const juce::MouseEvent& e)
{
    if (auto* panel = findParentComponentOfClass<RackPanelBase>())
        panel->mouseDown (e.getEventRelativeTo (panel));
}

void RackPanelBg::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* panel = findParentComponentOfClass<RackPanelBase>())
        panel->mouseDrag (e.getEventRelativeTo (panel));
}
