#pragma once

#include "RackPanelBase.h"

/** Stand-in of the base of the effect-unit panels: an effect-unit panel of a given width that
    records what it is asked. */
class FX_UnitPanelBase : public RackPanelBase
{
public:
    FX_UnitPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_UnitPanelBase() override;

    /** Re-reads the controls from the tree after an undo or redo (recorded). */
    virtual void undoRedoTrigged();

    /** Closes an open editor window of the unit (nothing here). */
    virtual void closeAdvPanel() {}

    /** Width the stand-in takes in a rack. */
    static constexpr int standInWidth = 120;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnitPanelBase)
};
