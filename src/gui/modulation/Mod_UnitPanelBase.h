#pragma once

#include "gui/rack/RackPanelBase.h"

/** Stand-in of the base of the modulation-rack unit panels: a panel of a given width that
    records what it is asked (state loads, undo and redo, command 1000). */
class Mod_UnitPanelBase : public RackPanelBase
{
public:
    Mod_UnitPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_UnitPanelBase() override;

    /** Re-reads the panel from the tree after an undo or redo (recorded). */
    virtual void undoRedoTrigged();

    /** Closes an open editor window of the unit (nothing here). */
    virtual void closeAdvPanel() {}

    /** Whether an editor window of the unit is open (never here). */
    virtual bool isAdvPnlActive() const { return false; }

    /** Command 1000: refresh from the tree (recorded). */
    void handleCommandMessage (int commandId) override;

    void presetChanged() override;

    /** Width the stand-in takes in the rack. */
    static constexpr int standInWidth = 148;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_UnitPanelBase)
};
