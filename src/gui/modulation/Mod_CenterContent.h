#pragma once

#include <memory>
#include <vector>

#include "Mod_UnitPanelBase.h"
#include "gui/widgets/AddComp.h"
#include "modulation/ModSourceFactory.h"

class Mod_MainPanel;

/** The types the modulation rack's add slots offer and its panels are built for. */
using ModId = qx::mod::SourceType;

/** The content of the modulation rack: one entry per unit id of the order string "Z_b" ("MOD:"
    and the ids), each holding the unit's panel, or nothing for a type without a panel (the
    entry keeps its id, takes a folded panel's width and is saved in its place), with an add
    slot before the first entry, between every two and after the last. The section lays the
    items out (Mod_MainPanel::resized).

    It keeps "Z_b" in step with its entries: it allocates unit ids (never one it holds already),
    creates a unit's child "M" + id, builds panels through the factory, deletes, duplicates and
    swaps units, and writes the string 10 ms after a change (at once after a swap), in an undo
    step of its own. It builds its entries from the string 500 ms after it is built and brings
    them in line after every undo or redo, keeping the panels still wanted as the same objects;
    the editor's command 1000 rebuilds them all. The modulation host follows the string and the
    units' children. It also keeps the assign menu that the assign knobs show ("Clear", id 1)
    and hands a copy to the editor's main panel.

    Message thread only. */
class Mod_CenterContent : public QxGuiBase,
                          public juce::MultiTimer
{
public:
    Mod_CenterContent (Mod_MainPanel& section, juce::ValueTree& stateTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_CenterContent() override;

    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void parentHierarchyChanged() override;

    /** Timer 0 saves the order, timer 1 rebuilds the assign menu (each once). */
    void timerCallback (int timerId) override;

    //==============================================================================
    /** Adds a new unit of a type at a rack position (0 .. number of entries): a new id, its child
        (a fresh one where a deleted unit left one behind is reset by the panel), a panel set to
        its defaults; the order is saved 10 ms later. A type the factory builds no panel for adds
        nothing; a type with all 300 ids in use, or a rack at the host's limit of running
        sources, adds nothing and says so in the editor's message window. */
    void addModule (ModId type, int position, bool flag = false);

    /** The lowest free instance number 100..399 of a type: not in "Z_b", not held by an entry;
        -1 when all are taken. */
    int getUnitIdx (int type) const;

    /** Builds the entry of a unit at a position (-1: the end). A new unit (initialise) gets a
        child through the undo manager when it has none, and its panel's defaults; a restored one
        (doNotCreate or not) gets a missing child without undo, and only for a type 10..25, and
        its missing settings before it is bound. Returns the panel, nullptr for an empty entry. */
    Mod_UnitPanelBase* createModUnitPanel (int unitId, int position, bool initialise, bool doNotCreate);

    /** Removes a unit's entry (its child stays) and saves the order 10 ms later. */
    void deleteModule (int unitId, bool flag = false);

    /** Copies a unit into a new one of its type right after it (refused as addModule is). */
    void duplicateUnit (int unitId);

    /** Swaps two entries (by unit id) and saves the order at once. */
    void swapUnits (int draggedId, int targetId);

    /** The factory: builds the panel of a unit of a type with its row's title, width, preset
        extension and bar colour into out; leaves out alone for a type without a panel. */
    void getModPtr (std::unique_ptr<Mod_UnitPanelBase>& out, int unitId, ModId type, juce::ValueTree unitTree);

    /** Re-creates the add slots, one more than there are entries. */
    void updateAddCompsSize();

    /** Writes "Z_b" from the entries, in an undo step of its own, when it changed. */
    void saveRackState();

    /** Rebuilds the assign menu and copies it to the editor's main panel. */
    void updateAssignMenu();

    /** Brings the entries in line with "Z_b" (a missing one reads as an empty rack and is not
        written); the full rebuild destroys every entry first. Writes nothing but the children of
        restored units that lack one, and adds no undo step. */
    void recallModuleState (bool fullRebuild);

    /** Scrolls the section so that an entry is in view, with two slot widths of room. */
    void bringUnitIntoView (int unitId);

    //==============================================================================
    /** The order text the entries stand for now. */
    juce::String currentOrderText() const;

    /** The panel of a unit id, nullptr when none. */
    Mod_UnitPanelBase* findPanel (int unitId) const;

    /** Index of the entry of a unit id, -1 when none. */
    int indexOf (int unitId) const;

    /** Number of entries with a source engine (the host runs at most ModSrcData::maxSources). */
    int numUnitsWithEngine() const;

    /** The unit's child of the state tree ("M" + id), invalid when missing. */
    juce::ValueTree unitChild (int unitId) const;

    /** Whether a new unit of a type may be added now (see addModule); a refusal is told in the
        editor's message window. Returns the instance number, or -1. */
    int allocateInstance (int type);

    //==============================================================================
    /** The entries: panels (nullptr for an empty entry) and their unit ids, in rack order. */
    std::vector<std::unique_ptr<Mod_UnitPanelBase>> modPanels;
    std::vector<int> entryIds;

    std::vector<std::unique_ptr<AddComp>> addComps;

    /** The section's layout: slot and entry rectangles alternating, and the slot width. */
    std::vector<juce::Rectangle<int>> layoutRects;
    int addSlotWidth = 0;

    juce::PopupMenu assignMenu;
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;
    const juce::Identifier orderProperty;
    const juce::String unitPrefix { "M" };
    Mod_MainPanel& section;
    MasterData& masterData;

    /** The last refusal told to the user (tests). */
    juce::String lastRefusal;

    static constexpr int saveTimerId = 0, menuTimerId = 1;
    static constexpr int saveDelayMs = 10, foldSaveDelayMs = 50, menuDelayMs = 100, restoreDelayMs = 500;
    static constexpr int firstInstance = 100, lastInstance = 399;

    /** The gap between the rack's items at the editor's base size. */
    static constexpr int unitGap = 5;

private:
    void destroyEntryAt (size_t index);
    void removeAllEntries();
    void insertEntry (int position, int unitId, std::unique_ptr<Mod_UnitPanelBase> panel);
    void refuse (const juce::String& reason);

    /** Set when a recall gave a unit its missing child. */
    bool childCreated = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_CenterContent)
};
