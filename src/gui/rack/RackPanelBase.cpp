#include "RackPanelBase.h"

#include "StandInCalls.h"

RackPanelBase::RackPanelBase (int id, juce::String t, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : unitId (id), title (std::move (t)), unitTree (tree), undoManager (um), masterData (md)
{
    setComponentID (juce::String (unitId));
}

RackPanelBase::~RackPanelBase() = default;

void RackPanelBase::presetChanged()
{
    qx::standin::record ("RackPanelBase::presetChanged " + juce::String (unitId));
}
