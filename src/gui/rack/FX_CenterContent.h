#pragma once

#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "FX_UnitPanelBase.h"
#include "engine/FxTypes.h"
#include "gui/widgets/AddComp.h"
#include "gui/widgets/QxGuiBase.h"

class MasterData;

/** The content of one lane's rack: the lane's unit panels in rack order with an insert slot
    before each and one after the last. The rack view that holds it lays the items out.

    It keeps the lane's rack-order string ("Z_c" + lane, "FX:" and the unit ids) in step with its
    panels: it allocates unit ids (unique over all three lanes), creates a unit's child "F" + id,
    builds panels through the factory, deletes, duplicates and swaps units, and writes the
    string 10 ms after a change, in an undo step of its own. It restores its panels from the
    string 500 ms after it is built and after every undo or redo; panels that are still wanted
    stay the same objects. The lane's engine follows the string and the units' children.

    Message thread only. */
class FX_CenterContent : public QxGuiBase,
                         public juce::MultiTimer,
                         public juce::DragAndDropTarget
{
public:
    FX_CenterContent (int lane, juce::Component& owner, juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& stateTree,
                      juce::UndoManager& undoManager, MasterData& masterData);
    ~FX_CenterContent() override;

    void mouseDown (const juce::MouseEvent&) override {}

    /** Keeps wheel turns over the rack from reaching its parents. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void visibilityChanged() override;

    /** The rack view lays the content out. */
    void resized() override {}
    void timerCallback (int timerId) override;

    //==============================================================================
    /** Adds a unit of a type at an insert position (0 .. number of units): a new id, a fresh
        child, a panel set to its defaults; the order is saved 10 ms later. A type outside
        10..51, a type whose panel cannot be built here, or a type with no free id adds nothing. */
    void addModule (qx::fx::FxId type, int position, bool flag);

    /** The smallest instance index 100..399 of a type that no lane's rack-order string and no
        panel of any rack of this state uses; -1 when there is none. */
    int getUnitIdx (int type) const;

    /** Builds the panel of a unit at a position of the panel list (-1: the end). A new unit
        (initialise) gets a fresh child, with undo, and its panel's defaults; a restored one gets
        a child when it has none, and the settings it lacks, without undo. Returns the panel, or
        nullptr when the factory built none. */
    FX_UnitPanelBase* createFxUnitPanel (int unitId, int position, bool initialise);

    /** Brings the panels in line with the rack-order string, keeping the ones still wanted. */
    void recallModuleState();

    /** Writes the rack-order string, in an undo step of its own, when it changed. */
    void saveRackState();

    /** Removes a unit's panel and saves the order 10 ms later; the unit's child stays. */
    void deleteModule (int unitId, bool flag1 = false, bool flag2 = false, bool flag3 = false);

    /** A unit panel dropped on a unit (targetId) or on the rack (-1). A unit from another lane
        of the same effect area is taken over with its id and settings: its panel is rebuilt at
        the end of this lane and removed from its own, and both lanes' strings are written in
        one undo step (the lists follow 10 ms later). Then the dropped unit and the target swap
        places, and the order is saved at once. A unit that its lane does not hold, or a move
        between lanes outside an effect area, changes nothing. */
    void unitOrderChanged (int sourceLane, int unitId, int targetId);

    /** Destroys every panel and builds the lane anew from its rack-order string (every panel a
        new object, none initialised); writes nothing. */
    void rebuildAllPanels();

    /** Re-creates the insert slots, one more than there are panels. */
    void updateAddCompsSize();

    /** Accepts a unit panel from another lane while the pointer is right of the last panel. */
    bool canAcceptDragSrc (const SourceDetails& details);
    void unitPaelIsDropped (const SourceDetails& details);

    bool isInterestedInDragSource (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDropped (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    /** The factory: builds the panel of a unit of a type (10..51) into out; leaves out alone for
        another type, and for a Scope unit when the rack is not inside an editor. */
    void getFxPtr (std::unique_ptr<FX_UnitPanelBase>& out, int unitId, int type, juce::ValueTree unitTree);

    /** The panel of a unit id, nullptr when the rack shows none. */
    FX_UnitPanelBase* findPanel (int unitId) const;

    /** The order string the panels stand for now (with the ids kept for units without a panel). */
    juce::String currentOrderText() const;

    /** The unit's child of the state tree ("F" + id), invalid when missing. */
    juce::ValueTree unitChild (int unitId) const;

    /** Whether the factory can build a panel of a type here (Scope only inside an editor). */
    bool canBuildPanel (int type) const;

    /** Scrolls the lane so that a new panel is in view, with two slot widths of room on the side
        it entered from (nothing outside a lane rack view). */
    void bringUnitIntoView (int unitId);

    /** Ids of the order string kept for units that have no panel here. */
    const std::vector<int>& getKeptIds() const noexcept { return keptIds; }

    //==============================================================================
    const int lane;
    int addSlotWidth = 0;
    std::vector<std::unique_ptr<AddComp>> addComps;
    std::vector<std::unique_ptr<FX_UnitPanelBase>> unitPanels;
    juce::ValueTree stateTree;
    juce::UndoManager* undoManager;
    const juce::Identifier orderProperty;
    const juce::String unitPrefix { "F" };
    juce::Component& owner;
    MasterData& masterData;

    static constexpr int saveTimerId = 0;
    static constexpr int listsTimerId = 2;
    static constexpr int saveDelayMs = 10;
    static constexpr int foldSaveDelayMs = 50;
    static constexpr int restoreDelayMs = 500;
    static constexpr int firstInstance = 100, lastInstance = 399;

private:
    void destroyPanelAt (size_t index);

    /** Writes the rack-order string when it changed, through the undo manager; a new undo
        transaction first when asked (a move between lanes writes two strings in one). Returns
        whether it wrote. */
    bool writeOrder (bool newTransaction);

    /** Takes a unit over from another lane's rack; false when nothing moved. */
    bool takeOver (FX_CenterContent& source, int unitId);
    void removeAllPanels();

    /** Set when a restore gave a unit its missing child: the lane's engine then binds anew. */
    bool childCreated = false;

    /** Ids of the order string that no panel could be built for (a Scope outside the editor, a
        type of a later version): they keep their places when the order is saved. */
    std::vector<int> keptIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_CenterContent)
};
