#pragma once

#include <memory>
#include <vector>

#include "Mod_UnitPanelBase.h"
#include "modulation/ModSourceFactory.h"

class Mod_MainPanel;

/** The types the modulation rack's add slots offer and its panels are built for. */
using ModId = qx::mod::SourceType;

/** Stand-in of the modulation rack's content: one stand-in unit panel per unit id of "Z_b", side
    by side with a gap and a slot between them, and the assign menu ("Clear", id 1) that it keeps
    in the main panel. It records the operations it is asked for and writes nothing: adding a
    unit is only recorded. */
class Mod_CenterContent : public QxGuiBase
{
public:
    Mod_CenterContent (Mod_MainPanel& section, juce::ValueTree& stateTree, juce::UndoManager& undoManager, MasterData& masterData);
    ~Mod_CenterContent() override;

    /** Called by an add slot with the chosen type and the slot's position (recorded only). */
    void addModule (ModId type, int position, bool flag);

    /** Builds the stand-in panel of a unit id (types 10 to 25; other ids build nothing) at a rack
        position (-1: the end), unless the rack holds it already (recorded). */
    void createModUnitPanel (int unitId, int position, bool initialise, bool doNotCreate);

    /** Removes a unit's panel (recorded). */
    void deleteModule (int unitId, bool flag);

    /** Brings the panels in line with "Z_b"; a full rebuild destroys them all first (recorded). */
    void recallModuleState (bool fullRebuild);

    /** Re-creates the add slots (recorded; the stand-in has none). */
    void updateAddCompsSize();

    /** Rebuilds the assign menu and stores it in the main panel among the ancestors. */
    void updateAssignMenu();

    /** Places the panels and sizes the content to hold them. */
    void layoutUnits();

    /** The ids "Z_b" lists, in order. */
    std::vector<int> idsInOrder() const;

    std::vector<std::unique_ptr<Mod_UnitPanelBase>> modPanels;
    juce::PopupMenu assignMenu;

    /** Gap between a slot and a panel, and the width of the slot between two panels. */
    static constexpr int unitGap = 5;
    static constexpr int slotWidth = 10;

private:
    Mod_MainPanel& section;
    juce::ValueTree stateTree;
    juce::UndoManager& undoManager;
    MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mod_CenterContent)
};
