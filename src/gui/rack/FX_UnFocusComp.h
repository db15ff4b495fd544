#pragma once

#include "FxNameData.h"
#include "TitleBar2.h"
#include "gui/widgets/QxGuiBase.h"
#include "gui/widgets/QxPathLayers.h"

class FX_UnFocusBndPnl;

/** One compact entry of a collapsed lane list: a grip at its left edge and the display name of
    the unit's type. Hovering and clicking it act as on the list (a click focuses the lane). A unit
    panel dropped on it joins the entry's lane if it came from another lane, and the two units
    swap places; the list follows 100 ms later. Entries live only until their list's next
    rebuild. Message thread only. */
class FX_UnFocusComp : public QxGuiBase,
                       public juce::DragAndDropTarget
{
public:
    FX_UnFocusComp (int unitId, FX_UnFocusBndPnl* list);
    ~FX_UnFocusComp() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** Hands the press on to the list as its last action: the focus change it makes destroys
        this entry. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override { return canAcceptDragSrc (details); }
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDropped (const SourceDetails& details) override { unitPaelIsDropped (details); }
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    /** A unit panel's description naming another unit (from any lane). */
    bool canAcceptDragSrc (const SourceDetails& details);

    /** Moves the dropped unit into this lane if needed and swaps it with this entry's unit. */
    void unitPaelIsDropped (const SourceDetails& details);

    juce::SharedResourcePointer<FxNameData> names;
    bool dragOver = false;
    const int unitId;
    QxStaticPath background;
    QxStaticPath dragOverOutline;
    QxStaticPath nameOutline;
    TitleBar2 grip;
    const juce::String name;
    FX_UnFocusBndPnl* list;

    /** Delay after a drop before the list is rebuilt (never during the entry's own drop). */
    static constexpr int rebuildDelayMs = 100;

private:
    void endDragOver();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FX_UnFocusComp)
};
