#include "FX_UnitPanelBase.h"

#include "StandInCalls.h"

FX_UnitPanelBase::FX_UnitPanelBase (int id, juce::String t, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : RackPanelBase (id, std::move (t), tree, um, md)
{
    isFxUnit = true;
    pnlW = standInWidth;
}

FX_UnitPanelBase::~FX_UnitPanelBase() = default;

void FX_UnitPanelBase::undoRedoTrigged()
{
    qx::standin::record ("FX_UnitPanelBase::undoRedoTrigged " + juce::String (unitId));
}
