#pragma once

#include "KnobColumnPnl.h"
#include "gui/rack/FxPanelTable.h"

/** The panel of the Env Shaper (type 39, "ENV SHAPER", 89 wide): "Attack" and "Sustain" (centred,
    -100 .. +100) and "Mix" in one column. Message thread only. */
class FX_EnvShprPnl final : public KnobColumnPnl
{
public:
    FX_EnvShprPnl (int unitId, juce::String title, juce::ValueTree unitTree, juce::UndoManager& undoManager, MasterData& masterData);

    /** The factory's maker for the Env Shaper row. */
    static std::unique_ptr<FX_UnitPanelBase> make (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                   juce::UndoManager& undoManager, MasterData& masterData, AudioBufferQueue<float>*);
};
