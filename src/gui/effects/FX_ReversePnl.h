#pragma once

#include "FX_SliceLoopPnl.h"

/** The panel of the Reverse unit: loops the recorded slice backwards. */
class FX_ReversePnl final : public FX_SliceLoopPnl
{
public:
    FX_ReversePnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);

    /** The factory's maker for the Reverse row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    static const Variant constants;
};
