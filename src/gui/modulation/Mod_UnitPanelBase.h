#pragma once

#include <functional>

#include "gui/rack/RackPanelBase.h"

class Mod_CenterContent;

/** Base of every panel of the modulation rack. On top of the frame of RackPanelBase it makes the
    panel a unit of the modulation rack: its title carries the instance number ("LFO1" for
    10100), its drag description is the unit id followed by "_panel", a panel dropped on it swaps
    places with it, "Duplicate" puts a copy right after it, "Delete" removes it from the rack (its
    child of the state tree stays), and a unit preset is the element "Preset" with the unit's
    properties under their full names.

    A restored unit (not one just added) gets the settings it lacks, without undo, at the values
    its engine has been playing before the rack binds it (fillMissingSettings), so opening the
    editor never changes the sound. Message thread only. */
class Mod_UnitPanelBase : public RackPanelBase
{
public:
    Mod_UnitPanelBase (int unitId, juce::String title, juce::ValueTree& unitTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_UnitPanelBase() override;

    /** The title with the instance number: the title followed by (id modulo 1000) - 99. */
    static juce::String titleWithInstance (const juce::String& title, int unitId);

    /** Puts a copy of the unit (its settings and children) right after it in the rack. */
    void duplicate() override;

    /** Accepts "<id>_panel" (a text) naming another unit. */
    bool canAcceptDragSrc (const SourceDetails& details) override;

    /** Swaps the dropped unit and this one in the rack and saves the order at once. */
    void unitPaelIsDropped (const SourceDetails& details) override;

    /** The unit id in decimal. */
    juce::String getDragSrcIdStr() override { return juce::String (unitId); }

    void pwrStateChanged() override {}

    /** Removes the unit from the rack; destroys this panel. */
    void deleteThisModule() override;

    /** Refreshes what is not bound directly after an undo or redo (nothing here). */
    virtual void undoRedoTrigged() {}

    /** Closes an editor window the unit owns (nothing here). */
    virtual void closeAdvPanel() {}

    /** Whether an editor window of the unit is open. */
    virtual bool isAdvPnlActive() const { return true; }

    /** Gives a restored unit's child the settings it lacks, at the values its engine plays
        without them, and "z", without undo; returns how many were added. Here: "a" on. */
    virtual int fillMissingSettings();

    void enablementChanged() override {}

    /** Stores the bar colour and gives it to the title bar and to the power, delete and fold
        buttons (on and off). */
    void setBarColour (juce::Colour colour);

    /** The rack that holds the panel, nullptr outside one. */
    Mod_CenterContent* findRack() const;

    /** A panel description's parts: whether it is one ("<id>_panel", a text), and its id. */
    static bool isPanelDescription (const juce::var& description);
    static int draggedUnitId (const juce::var& description);

    juce::Colour barColour;

private:
    void foldButtonClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_UnitPanelBase)
};
