#pragma once

#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** Stand-in of the base of every unit panel: it keeps the unit id, the effect-unit flag, the
    panel width and the unit's tree, draws nothing and writes nothing. */
class RackPanelBase : public QxGuiBase
{
public:
    RackPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~RackPanelBase() override;

    /** Re-reads the panel after a state load (recorded). */
    virtual void presetChanged();

    /** The panel's width in the rack. */
    virtual int getPnlW() const { return pnlW; }

    /** Binds the panel's controls to its tree (nothing here). */
    virtual void setAttaches (juce::ValueTree&) {}

    const int unitId;
    bool isFxUnit = false;
    int pnlW = 0;
    const juce::String title;
    juce::ValueTree unitTree;
    juce::UndoManager& undoManager;
    MasterData& masterData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackPanelBase)
};
