/*
 * Turns a framed panel into an effect unit that can be dragged, swapped, duplicated, folded and
 * deleted in its rack. The panel looks its rack up through its parents at each use, so outside a
 * rack these actions do little or nothing. Drag descriptions are built and taken apart here, and
 * the collapsed lists use the same helpers. Settings are filled in first and bound second, and
 * structural changes restart the rack's save timer or are handed to the rack.
 */
#include "FX_UnitPanelBase.h"

#include <algorithm>

#include "FX_CenterContent.h"
#include "FX_MainPanel.h"
#include "FxPanelKit.h"
#include "engine/FxUnitFactory.h"
#include "gui/widgets/QxParamAttacher2.h"
#include "platform/QxText.h"

FX_UnitPanelBase::FX_UnitPanelBase (int id, juce::String t, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : RackPanelBase (id, std::move (t), tree, um, md),
      unitSettings (fxSettingsTable (id / 1000))
{
    isFxUnit = true;
    const auto& c = colorTheme->colours;
    initPowerButton ("Power", c[9], c[10], c[11], c[12]);
    titleBar.powerButton.onClick = [this] { pwrStateChanged(); };
    initDelButton ("Remove", c[9], c[10], c[11], c[12]);
    initShowHideButton (foldButton, "Minimize", c[9], c[10], c[11], c[12]);
    foldButton.onClick = [this] { foldButtonClicked(); };

    for (const char* name : { "a0", "b0", "z0", "z1" })
        presetProtectedNames.push_back (name);
    titleBar.srcHandle.setVisible (false);
}

FX_UnitPanelBase::~FX_UnitPanelBase() = default;

void FX_UnitPanelBase::foldButtonClicked()
{
    // Folding changes the space the panel needs, so the whole effect area is laid out again where
    // there is one.
    if (auto* area = findParentComponentOfClass<FX_MainPanel>())
        area->resized();
    else if (auto* rack = findRack())
        rack->owner.resized(); // a rack outside the effect area still lays the panel out again
    // Starting a running timer restarts it, so several quick folds lead to one timeout after the
    // last.
    if (auto* rack = findRack())
        rack->startTimer (FX_CenterContent::saveTimerId, FX_CenterContent::foldSaveDelayMs);
}

FX_CenterContent* FX_UnitPanelBase::findRack() const { return findParentComponentOfClass<FX_CenterContent>(); }

//==============================================================================
juce::var FX_UnitPanelBase::dragDescription (int id, int lane)
{
    // Unit 10100 in lane 1 gives the pair "10100_panel" and 1.
    return juce::Array<juce::var> { juce::String (id) + "_panel", lane };
}

bool FX_UnitPanelBase::isPanelDescription (const juce::var& description)
{
    const auto* entries = description.getArray();
    // Other drag sources may carry a plain string or a shorter array; both are refused here before
    // an element is read.
    return entries != nullptr && entries->size() >= 2 && entries->getReference (0).toString().endsWith ("_panel");
}

int FX_UnitPanelBase::draggedUnitId (const juce::var& description)
{
    const auto* entries = description.getArray();
    // The number in front of the suffix is the id, so "10100_panel" gives 10100. The suffix is not
    // checked here, so callers test isPanelDescription first where the source is unknown.
    return entries != nullptr && ! entries->isEmpty() ? qx::leadingInt (entries->getReference (0).toString()) : 0;
}

int FX_UnitPanelBase::draggedLane (const juce::var& description)
{
    const auto* entries = description.getArray();
    // The lane is -1 when the description has no second element, which no real lane uses.
    return entries != nullptr && entries->size() >= 2 ? qx::leadingInt (entries->getReference (1).toString()) : -1;
}

bool FX_UnitPanelBase::canAcceptDragSrc (const SourceDetails& details)
{
    return isPanelDescription (details.description) && draggedUnitId (details.description) != unitId;
}

void FX_UnitPanelBase::unitPaelIsDropped (const SourceDetails& details)
{
    const int dropped = draggedUnitId (details.description);
    const int sourceLane = draggedLane (details.description);
    // The third argument is this panel's unit, the one to trade places with; the collapsed list
    // passes -1 there to append instead.
    if (auto* rack = findRack())
        rack->unitOrderChanged (sourceLane, dropped, unitId);
}

//==============================================================================
void FX_UnitPanelBase::duplicate()
{
    auto* rack = findRack();
    if (rack == nullptr)
        return;
    auto source = rack->unitChild (unitId);
    const int type = unitId / 1000;
    const int index = rack->getUnitIdx (type);
    if (index < 0)
        return; // every id of the type is in use
    // For type 10 and a free index of 101 the new id is 10101, so dividing by 1000 still gives the
    // type.
    const int newId = type * 1000 + index;

    juce::ValueTree copy (rack->unitPrefix + juce::String (newId));
    QxGuiBase::syncValueTreeNotifyListeners (source, copy);

    auto& state = rack->stateTree;
    // Deleting a unit leaves its child in the state tree, so a child with the new name may still
    // exist. It is removed first, or lookups by name could find the old settings instead of the
    // copy.
    if (auto leftOver = state.getChildWithName (copy.getType()); leftOver.isValid())
        state.removeChild (leftOver, rack->undoManager);
    state.appendChild (copy, rack->undoManager);

    std::unique_ptr<FX_UnitPanelBase> panel;
    rack->getFxPtr (panel, newId, type, copy);
    if (panel != nullptr)
    {
        // The plain pointer stays usable after the list has taken ownership of the panel.
        auto* built = panel.get();
        rack->addAndMakeVisible (*built);
        // Missing settings are written before binding, so that the controls attach to values that
        // exist.
        built->fillMissingSettings();
        built->setAttaches (built->unitTree);
        auto& list = rack->unitPanels;
        // The copy goes right behind this panel, or to the end if this panel is not in the list.
        auto self = std::find_if (list.begin(), list.end(), [this] (const auto& p) { return p->unitId == unitId; });
        list.insert (self == list.end() ? list.end() : self + 1, std::move (panel));
        rack->updateAddCompsSize();
        // The layout has to come before the scrolling, which needs the final position of the new
        // panel.
        rack->owner.resized();
        rack->bringUnitIntoView (newId);
    }
    rack->startTimer (FX_CenterContent::saveTimerId, FX_CenterContent::saveDelayMs);
}

void FX_UnitPanelBase::deleteThisModule()
{
    if (auto* rack = findRack())
        rack->deleteModule (unitId); // destroys this panel
}

//==============================================================================

//==============================================================================
int FX_UnitPanelBase::displayKey (char letter) const noexcept
{
    const int position = unitSettings.modulationIndex (letter);
    // Position 2 of unit 10100 gives key 1010002. A missing position is caught first, since adding
    // -1 would give 1010000 - 1, a number in the range of the unit before.
    return position < 0 ? -1 : unitId * 100 + position;
}

float FX_UnitPanelBase::tableDefault (char letter) const noexcept
{
    const auto* row = unitSettings.row (letter);
    return row != nullptr ? row->defaultValue : 0.0f;
}

int FX_UnitPanelBase::fillMissingSettings() { return qx::fxkit::fillMissing (unitTree, unitSettings.table()); }

void FX_UnitPanelBase::attachPowerButton (juce::ValueTree& tree)
{
    juce::Identifier power ("a");
    // The table's default counts as on only above 0.5, the same threshold the decoder applies to
    // stored values.
    QxParamAttacher2::attachToButton (tree, undoManager, power, tableDefault ('a') > 0.5f, titleBar.powerButton,
                                      qx::fxkit::toggleAsDecoded());
}
