/*
 * Lists the units of one lane as compact entries and handles presses, hovering and drops on that
 * list. Entries are thrown away and rebuilt from the order string in the state tree, so the string
 * is the only source of what is shown. A press or a drop goes up to the enclosing FX_MainPanel,
 * which changes the focus or the rack. The drop highlight belongs to the enclosing view and is
 * switched from here.
 */
#include "FX_UnFocusBndPnl.h"

#include "FX_MainPanel.h"
#include "FX_UnFocusBndPnlView.h"
#include "FX_UnitPanelBase.h"
#include "PanelCallLog.h"
#include "core/OrderStrings.h"
#include "platform/QxMousePosition.h"

// The lane is clamped to 0..2 for the choice of the property only; the lane member keeps the
// number as passed. The stateTree member refers to the same shared data as the argument, so later
// reads see the current order.
FX_UnFocusBndPnl::FX_UnFocusBndPnl (int l, juce::ValueTree& tree)
    : lane (l), stateTree (tree), orderProperty (qx::order::laneOrderProperty (juce::jlimit (0, 2, l)))
{
    addAndMakeVisible (hoverOutline);
    hoverOutline.setFill (juce::Colour (0xffd1de4c));
    // The outline covers the whole list, so it has to let presses and hovering through.
    hoverOutline.setInterceptsMouseClicks (false, false);
    hoverOutline.setVisible (false);
}

FX_UnFocusBndPnl::~FX_UnFocusBndPnl() { entries.clear (true); }

void FX_UnFocusBndPnl::mouseEnter (const juce::MouseEvent&) { hoverOutline.setVisible (true); }
void FX_UnFocusBndPnl::mouseExit (const juce::MouseEvent&) { hoverOutline.setVisible (false); }

void FX_UnFocusBndPnl::mouseDown (const juce::MouseEvent&)
{
    hoverOutline.setVisible (false); // the lane expands: no stale hover when it collapses again
    if (auto* area = findParentComponentOfClass<FX_MainPanel>())
        area->setCurFocusedBandIdx (lane);
}

void FX_UnFocusBndPnl::visibilityChanged()
{
    if (isVisible())
        updateOrderComp();
}

void FX_UnFocusBndPnl::resized() { updateOrderComp(); }

//==============================================================================
void FX_UnFocusBndPnl::getFxList (std::vector<int>& ids) const
{
    // A lane without the property reads as the bare prefix, that is, as a list without units.
    const auto text = stateTree.hasProperty (orderProperty) ? stateTree.getProperty (orderProperty).toString() : juce::String ("FX:");
    for (int id : qx::order::parse (text, qx::order::fxPrefixLength))
        ids.push_back (id);
}

void FX_UnFocusBndPnl::updateOrderComp()
{
    qx::calllog::record ("FX_UnFocusBndPnl::updateOrderComp " + juce::String (lane));
    for (int i = entries.size(); --i >= 0;)
        entries.remove (i, true);
    entries.clear (true);

    const int W = getWidth(), H = getHeight();
    juce::Path outline;
    // The outline is inset by one pixel per side, and the clamps keep a list narrower than two
    // pixels from giving a negative size.
    outline.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0), 1.0f);
    juce::Path stroked;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, outline);
    hoverOutline.setPath (stroked);

    std::vector<int> ids;
    getFxList (ids);
    entries.ensureStorageAllocated ((int) ids.size());
    const int h = juce::jmax (H - 9, 0);
    for (size_t j = 0; j < ids.size(); ++j)
    {
        auto* entry = entries.add (new FX_UnFocusComp (ids[j], this));
        // With a pitch of 68 and a width of 64, entry 0 spans x 8 to 72 and entry 1 spans 76 to
        // 140, a gap of 4.
        entry->setBounds (8 + entryPitch * (int) j, 5, entryWidth, h);
        addAndMakeVisible (entry);
    }
}

//==============================================================================
void FX_UnFocusBndPnl::showDropHighlight (bool shown)
{
    if (auto* view = findParentComponentOfClass<FX_UnFocusBndPnlView>())
        view->dropHighlight.setVisible (shown);
}

bool FX_UnFocusBndPnl::canAcceptDragSrc (const SourceDetails& details)
{
    if (! FX_UnitPanelBase::isPanelDescription (details.description))
        return false;
    // Within its own lane a unit can only be dropped on an entry, not on the free end.
    if (FX_UnitPanelBase::draggedLane (details.description) == lane)
        return false;
    if (entries.isEmpty())
        return true;
    // Both sides of the comparison are screen positions, so scrolling of the list needs no
    // correction.
    const auto last = entries.getLast()->getScreenBounds();
    return qx::mouse::screenPosition().x >= (float) last.getRight();
}

bool FX_UnFocusBndPnl::isInterestedInDragSource (const SourceDetails& details)
{
    // The query also sets the highlight, so a refusal clears one left by an earlier position of
    // the pointer.
    const bool accepted = canAcceptDragSrc (details);
    showDropHighlight (accepted);
    return accepted;
}

void FX_UnFocusBndPnl::itemDragEnter (const SourceDetails&) { showDropHighlight (true); }
void FX_UnFocusBndPnl::itemDragExit (const SourceDetails&) { showDropHighlight (false); }
void FX_UnFocusBndPnl::itemDropped (const SourceDetails& details) { unitPaelIsDropped (details); }

void FX_UnFocusBndPnl::unitPaelIsDropped (const SourceDetails& details)
{
    const bool valid = FX_UnitPanelBase::isPanelDescription (details.description);
    const int unitId = valid ? FX_UnitPanelBase::draggedUnitId (details.description) : 0;
    const int sourceLane = valid ? FX_UnitPanelBase::draggedLane (details.description) : -1;
    // The -1 stands in place of a target unit and asks for the end of the lane. The clamp keeps
    // the array index in 0..2.
    if (auto* area = findParentComponentOfClass<FX_MainPanel>())
        area->bandMainPanels[(size_t) juce::jlimit (0, 2, lane)].content.unitOrderChanged (sourceLane, unitId, -1);
    // Rebuilding has to follow the move, since it reads the order string again.
    updateOrderComp();
    showDropHighlight (false);
}
