/*
 * Draws one entry of a collapsed lane list and passes hovering and presses on to that list. A drop
 * on the entry becomes a reorder request to the rack content of the entry's lane, with this
 * entry's unit as the target. Both a press and a drop can lead to the destruction of the entry
 * while its own handler is running, so the handlers copy what they need first and guard what comes
 * after.
 */
#include "FX_UnFocusComp.h"

#include "FX_MainPanel.h"
#include "FX_UnFocusBndPnl.h"
#include "FX_UnitPanelBase.h"
#include "QxCaption.h"
#include "gui/widgets/QxDelayedCall.h"

// The type is the id divided by 1000, so unit 10100 shows the name of type 10. The names member is
// declared before name and is therefore ready when name is initialised.
FX_UnFocusComp::FX_UnFocusComp (int id, FX_UnFocusBndPnl* l)
    : unitId (id), grip (id, this), name (names->nameOf (id / 1000)), list (l)
{
    const auto& c = colorTheme->colours;
    addAndMakeVisible (background);
    background.setFill (c[30]);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameOutline);
    nameOutline.setFill (c[31]);
    nameOutline.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (dragOverOutline);
    dragOverOutline.setFill (juce::Colour (0xffc0c0c0));
    dragOverOutline.setInterceptsMouseClicks (false, false);
    dragOverOutline.setVisible (false);
    addAndMakeVisible (grip);
}

FX_UnFocusComp::~FX_UnFocusComp() = default;

void FX_UnFocusComp::mouseEnter (const juce::MouseEvent& e)
{
    // Moving from the list onto an entry makes the list receive an exit, which hides its outline;
    // forwarding the enter shows it again.
    if (auto* l = findParentComponentOfClass<FX_UnFocusBndPnl>())
        l->mouseEnter (e.getEventRelativeTo (l));
}

void FX_UnFocusComp::mouseExit (const juce::MouseEvent& e)
{
    if (auto* l = findParentComponentOfClass<FX_UnFocusBndPnl>())
        l->mouseExit (e.getEventRelativeTo (l));
}

void FX_UnFocusComp::mouseDown (const juce::MouseEvent& e)
{
    // The focus change rebuilds every list, this entry included: nothing of it is touched after.
    if (auto* l = findParentComponentOfClass<FX_UnFocusBndPnl>())
        l->mouseDown (e.getEventRelativeTo (l));
}

void FX_UnFocusComp::resized()
{
    const int W = getWidth(), H = getHeight();
    // At the usual width of 64, m is 15: the grip takes 14 pixels, one stays free and the body
    // takes the remaining 49. At width 0 the clamps give a grip of width 0.
    const int m = juce::jmin (W, 15);
    grip.setBounds (0, 0, juce::jmax (m, 1) - 1, H);

    juce::Path bg;
    // Only the two right corners are rounded, as the left edge faces the grip.
    bg.addRoundedRectangle ((float) m, 0.0f, (float) (W - m), (float) H, 2.0f, 2.0f, false, true, false, true);
    background.setPath (bg);

    juce::Path outline, stroked;
    // The half-pixel inset keeps the one-pixel stroke inside the entry's bounds.
    outline.addRoundedRectangle ((float) m + 0.5f, 0.5f, (float) juce::jmax (W - m - 1, 0), (float) juce::jmax (H - 1, 0), 2.0f, 2.0f, false,
                                 true, false, true);
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, outline);
    dragOverOutline.setPath (stroked);

    qx::caption::Style style;
    style.weight = qx::FontWeight::semiBold;
    style.pointHeight = 10.0f;
    style.minHorizontalScale = 0.8f;
    qx::caption::setFitted (nameOutline, name, { (float) m, 0.0f, (float) (W - m), (float) H }, style);
}

//==============================================================================
bool FX_UnFocusComp::canAcceptDragSrc (const SourceDetails& details)
{
    // The lane plays no part here, so units of the same lane can be swapped too. A refused drag of
    // the entry's own unit is then offered to the list behind it.
    return FX_UnitPanelBase::isPanelDescription (details.description) && FX_UnitPanelBase::draggedUnitId (details.description) != unitId;
}

void FX_UnFocusComp::itemDragEnter (const SourceDetails&)
{
    dragOver = true;
    dragOverOutline.setVisible (true);
    // The lighter fill and the resting fill are both derived from barColour, so that field has to
    // keep the resting colour during a drag.
    grip.setBarFill (TitleBar2::lightenedBarColourOf (grip.barColour));
}

void FX_UnFocusComp::itemDragExit (const SourceDetails&) { endDragOver(); }

void FX_UnFocusComp::endDragOver()
{
    dragOver = false;
    dragOverOutline.setVisible (false);
    grip.setBarFill (grip.barColour);
}

void FX_UnFocusComp::unitPaelIsDropped (const SourceDetails& details)
{
    // The drag look is reset before the move, because the entry may not exist afterwards.
    endDragOver();
    const int dropped = FX_UnitPanelBase::draggedUnitId (details.description);
    const int sourceLane = FX_UnitPanelBase::draggedLane (details.description);
    auto* l = findParentComponentOfClass<FX_UnFocusBndPnl>();
    // Without an enclosing list the -1 is clamped to lane 0, which keeps the index below valid.
    const int targetLane = juce::jlimit (0, 2, l != nullptr ? l->lane : -1);
    const int target = unitId;

    // The move may lay the lists out again and so destroy this entry: keep a safe pointer and
    // touch nothing of the entry once it is gone.
    juce::Component::SafePointer<FX_UnFocusComp> self (this);
    if (auto* area = findParentComponentOfClass<FX_MainPanel>())
        area->bandMainPanels[(size_t) targetLane].content.unitOrderChanged (sourceLane, dropped, target);
    // An entry that is still alive means its list may not show the new order yet. Rebuilding at
    // once would delete this entry inside its own drop callback, so the rebuild is delayed.
    if (auto* entry = self.getComponent())
        qx::delayed::call (*entry, rebuildDelayMs, [entry] {
            if (auto* owner = entry->findParentComponentOfClass<FX_UnFocusBndPnl>())
                owner->updateOrderComp();
        });
}
