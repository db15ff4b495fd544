/*
 * Supplies the Repeat unit's constants and its factory maker; controls, bindings and layout come
 * from FX_SliceLoopPnl.
 */
#include "FX_RepeatPnl.h"

// In order: the preset extension, the icon name for the trigger button and the tooltip of the
// volume knob.
const FX_SliceLoopPnl::Variant FX_RepeatPnl::constants { ".fxrpt", "repeat", "Controls the output volume." };

FX_RepeatPnl::FX_RepeatPnl (int id, juce::String title, juce::ValueTree tree, juce::UndoManager& um, MasterData& md)
    : FX_SliceLoopPnl (id, std::move (title), std::move (tree), um, md, constants)
{
}

std::unique_ptr<FX_UnitPanelBase> FX_RepeatPnl::make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                      juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*)
{
    return std::make_unique<FX_RepeatPnl> (unitId, row.title, std::move (unitTree), undoManager, masterData);
}
