#pragma once

#include "FX_SliceLoopPnl.h"

/** The panel of the Repeat unit: loops the recorded slice forwards. */
class FX_RepeatPnl final : public FX_SliceLoopPnl
{
public:
    FX_RepeatPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);

    /** The factory's maker for the Repeat row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);

    static const Variant constants;
};
