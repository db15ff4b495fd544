#pragma once

#include "KnobColumnPnl.h"
#include "gui/rack/FxPanelTable.h"

/** The panel of the Limiter (type 40, "LIMITER", 89 wide): "Thresh" (-6 .. 0 dB), "InGain"
    (centred, -12 .. +12 dB) and "Release" in one column. Message thread only. */
class FX_LimiterPnl final : public KnobColumnPnl
{
public:
    FX_LimiterPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);

    /** The factory's maker for the Limiter row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);
};
