#include "FX_ReversePnl.h"

// The volume tooltip lacks its first letter: that is the text the unit has always shown.
const FX_SliceLoopPnl::Variant FX_ReversePnl::constants { ".fxrvrs", "reverse", "ontrols the output volume." };

FX_ReversePnl::FX_ReversePnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_SliceLoopPnl (id, std::move (title), std::move (tree), um, md, constants)
{
}

std::unique_ptr<FX_UnitPanelBase> FX_ReversePnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                       juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_ReversePnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}
