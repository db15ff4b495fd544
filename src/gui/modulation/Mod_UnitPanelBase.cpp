#include "Mod_UnitPanelBase.h"

#include "gui/rack/StandInCalls.h"

Mod_UnitPanelBase::Mod_UnitPanelBase (int id, juce::String t, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : RackPanelBase (id, std::move (t), tree, um, md)
{
    pnlW = standInWidth;
}

Mod_UnitPanelBase::~Mod_UnitPanelBase() = default;

void Mod_UnitPanelBase::undoRedoTrigged()
{
    qx::standin::record ("Mod_UnitPanelBase::undoRedoTrigged " + juce::String (unitId));
}

void Mod_UnitPanelBase::presetChanged()
{
    qx::standin::record ("Mod_UnitPanelBase::presetChanged " + juce::String (unitId));
}

void Mod_UnitPanelBase::handleCommandMessage (int commandId)
{
    qx::standin::record ("Mod_UnitPanelBase::command " + juce::String (commandId) + " " + juce::String (unitId));
}
