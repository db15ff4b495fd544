#include "ShapeEditPanel.h"

#include "gui/rack/StandInCalls.h"

ShapeEditPanel::ShapeEditPanel (int id, juce::ValueTree tree) : unitId (id), unitTree (std::move (tree)) {}
ShapeEditPanel::~ShapeEditPanel() = default;

void ShapeEditPanel::loadStateFromVt()
{
    qx::standin::record ("ShapeEditPanel::loadStateFromVt " + juce::String (unitId));
}
