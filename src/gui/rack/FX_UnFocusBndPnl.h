#pragma once

#include <vector>

#include "FX_UnFocusComp.h"
#include "FxNameData.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

/** The collapsed list of one lane: one compact entry per unit, in rack order, rebuilt from the
    lane's rack-order string whenever it is asked to. A click (anywhere but on a grip) focuses the
    lane; a unit from another lane dropped right of the last entry moves to the end of this lane.
    Every change goes through the rack content of the target lane. Message thread only. */
class FX_UnFocusBndPnl : public QxGuiBase,
                         public juce::DragAndDropTarget
{
public:
    FX_UnFocusBndPnl (int lane, juce::ValueTree& stateTree);
    ~FX_UnFocusBndPnl() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Focuses the lane. An entry hands its own press on here as its last action, since the
        focus change rebuilds every list and so destroys that entry. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void visibilityChanged() override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDropped (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    /** Destroys every entry and builds one per unit id of the lane's string. */
    void updateOrderComp();

    /** Appends the lane's unit ids, in rack order, to ids (which it does not clear). */
    void getFxList (std::vector<int>& ids) const;

    /** A unit panel from another lane, with the pointer at or right of the last entry. */
    bool canAcceptDragSrc (const SourceDetails& details);

    /** Moves the dropped unit to the end of this lane. */
    void unitPaelIsDropped (const SourceDetails& details);

    int getNumEntries() const noexcept { return entries.size(); }
    FX_UnFocusComp* getEntry (int index) const noexcept { return entries[index]; }

    juce::SharedResourcePointer<FxNameData> names;
    const int lane;
    QxStaticPath hoverOutline;

    /** Horizontal distance between two entries, and an entry's width. */
    static constexpr int entryPitch = 68;
    static constexpr int entryWidth = 64;

private:
    void showDropHighlight (bool shown);

    juce::OwnedArray<FX_UnFocusComp> entries;
    juce::ValueTree stateTree;
    const juce::Identifier orderProperty;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnFocusBndPnl)
};
