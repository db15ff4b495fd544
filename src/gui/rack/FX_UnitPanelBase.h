#pragma once

#include <functional>

#include "RackPanelBase.h"
#include "engine/CalcUtils.h"
#include "engine/QxUnitSettings.h"

class FX_CenterContent;

/** Base of the 42 effect-unit panels. On top of the frame of RackPanelBase it makes the panel an
    effect unit in its lane's rack: its drag description names the unit and its lane, a unit
    panel dropped on it is swapped with it through the rack, "Duplicate" puts a copy of the unit
    right after it, "Delete" removes it from the rack (its child of the state tree stays), and a
    unit preset is the element "Preset" holding the unit's settings.

    It also carries the conventions every effect panel follows: the unit's settings table (the
    letters its engine decodes, with their defaults), display keys from the engine's modulation
    positions, and the filling of missing settings at the values the engine has been playing
    before a restored unit is bound. Message thread only. */
class FX_UnitPanelBase : public RackPanelBase
{
public:
    FX_UnitPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_UnitPanelBase() override;

    /** Puts a copy of the unit (its settings and children) right after it in the rack. */
    void duplicate() override;

    /** Accepts a unit panel's description, ["<id>_panel", lane], other than its own. */
    bool canAcceptDragSrc (const SourceDetails& details) override;

    /** Hands the dropped unit to the rack, which swaps the two within a lane. */
    void unitPaelIsDropped (const SourceDetails& details) override;

    /** The unit id in decimal. */
    juce::String getDragSrcIdStr() override { return juce::String (unitId); }

    void pwrStateChanged() override {}

    /** Removes the unit from its rack; destroys this panel. */
    void deleteThisModule() override;

    /** Called by the editor on every panel after an undo or redo brought the racks in line. */
    virtual void undoRedoTrigged() {}

    /** Closes an open editor window of the unit; the rack calls it before it destroys the panel. */
    virtual void closeAdvPanel() {}

    //==============================================================================
    /** The unit's type (its id / 1000). */
    int getType() const noexcept { return unitId / 1000; }

    /** The settings the unit's engine decodes: letters, kinds, defaults, modulation positions. */
    const QxUnitSettings& getUnitSettings() const noexcept { return unitSettings; }

    /** The display key of a modulatable letter: unit id x 100 + its modulation position (a
        trigger first); -1 for a letter that is not modulated. */
    int displayKey (char letter) const noexcept;

    /** The default of a letter in the unit's table (0 for a letter it lacks). */
    float tableDefault (char letter) const noexcept;

    /** Gives the unit's child every setting of its table that it lacks, at the table's default,
        and "z"; without undo. The rack calls it before it binds a restored unit. */
    int fillMissingSettings();

    /** Binds the power button to "a" (created at the table's default when missing), shown as
        the engine reads it. */
    void attachPowerButton (juce::ValueTree& tree);

    /** The rack that holds the panel, nullptr outside one. */
    FX_CenterContent* findRack() const;

    juce::SharedResourcePointer<CalcUtils> calcUtils;

    /** Put before the unit id to name the unit as a modulation target ("FX10100"). */
    juce::String unitKeyPrefix { "FX" };

    /** The description a unit panel drags, and the parts of one (nothing when it is not one). */
    static juce::var dragDescription (int unitId, int lane);
    static bool isPanelDescription (const juce::var& description);
    static int draggedUnitId (const juce::var& description);
    static int draggedLane (const juce::var& description);

private:
    void foldButtonClicked();

    const QxUnitSettings unitSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnitPanelBase)
};
