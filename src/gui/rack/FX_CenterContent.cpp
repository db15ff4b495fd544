#include "FX_CenterContent.h"

#include <algorithm>
#include <bitset>
#include <map>

#include "FX_BandMainPanel.h"
#include "FX_MainPanel.h"
#include "FxPanelTable.h"
#include "core/MasterData.h"
#include "core/PluginProcessor.h"
#include "core/OrderStrings.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "platform/QxMousePosition.h"

namespace
{
/** Every rack alive (message thread), so that ids are allocated over the panels of all lanes. */
std::vector<FX_CenterContent*>& liveRacks()
{
    static std::vector<FX_CenterContent*> racks;
    return racks;
}

/** The ids of an order text, each once, in the order of first appearance. */
std::vector<int> uniqueIds (const std::vector<int>& ids)
{
    std::vector<int> unique;
    for (int id : ids)
        if (std::find (unique.begin(), unique.end(), id) == unique.end())
            unique.push_back (id);
    return unique;
}
} // namespace

FX_CenterContent::FX_CenterContent (int l, juce::Component& o, juce::AudioProcessorValueTreeState&, juce::ValueTree& tree,
                                    juce::UndoManager& um, MasterData& md)
    : lane (l),
      stateTree (tree),
      undoManager (&um),
      orderProperty (qx::order::laneOrderProperty (juce::jlimit (0, 2, l))),
      owner (o),
      masterData (md)
{
    liveRacks().push_back (this);
    qx::delayed::call (*this, restoreDelayMs, [this] { recallModuleState(); });
}

FX_CenterContent::~FX_CenterContent()
{
    stopTimer (saveTimerId);
    stopTimer (listsTimerId);
    removeAllPanels();
    addComps.clear();
    auto& racks = liveRacks();
    racks.erase (std::remove (racks.begin(), racks.end(), this), racks.end());
}

//==============================================================================
void FX_CenterContent::visibilityChanged()
{
    for (auto& p : unitPanels)
        p->setVisible (isVisible());
}

void FX_CenterContent::timerCallback (int timerId)
{
    stopTimer (timerId);
    if (timerId == saveTimerId)
    {
        saveRackState();
    }
    else if (timerId == listsTimerId)
    {
        if (auto* area = findParentComponentOfClass<FX_MainPanel>())
            for (auto& view : area->unFocusViews)
                view.list.updateOrderComp();
    }
}

//==============================================================================
juce::ValueTree FX_CenterContent::unitChild (int unitId) const { return stateTree.getChildWithName (unitPrefix + juce::String (unitId)); }

FX_UnitPanelBase* FX_CenterContent::findPanel (int unitId) const
{
    for (auto& p : unitPanels)
        if (p->unitId == unitId)
            return p.get();
    return nullptr;
}

bool FX_CenterContent::canBuildPanel (int type) const
{
    if (qx::fxpanels::rowOf (type) == nullptr)
        return false;
    return type != qx::fx::Scope || findParentComponentOfClass<AudioPluginAudioProcessorEditor>() != nullptr;
}

void FX_CenterContent::getFxPtr (std::unique_ptr<FX_UnitPanelBase>& out, int unitId, int type, juce::ValueTree unitTree)
{
    const auto* row = qx::fxpanels::rowOf (type);
    if (row == nullptr)
        return;
    AudioBufferQueue<float>* queue = nullptr;
    if (type == qx::fx::Scope)
    {
        // A Scope shows its engine's queue, which only an editor's processor can hand over.
        auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>();
        if (editor == nullptr)
            return;
        queue = &editor->processor.masterData.scopeQueues[(size_t) qx::fx::scopeQueueIndex (unitId)];
    }
    if (auto panel = qx::fxpanels::makerOf (*row) (*row, unitId, unitTree, *undoManager, masterData, queue))
        out = std::move (panel);
}

//==============================================================================
int FX_CenterContent::getUnitIdx (int type) const
{
    std::bitset<lastInstance + 1> used;
    auto note = [&used, type] (int id) {
        if (qx::fx::typeOf (id) != type)
            return;
        const int index = id - 1000 * type;
        if (index >= firstInstance && index <= lastInstance)
            used.set ((size_t) index);
    };
    for (int l = 0; l < 3; ++l)
    {
        const auto text = stateTree.getProperty (qx::order::laneOrderProperty (l)).toString();
        if (text.isNotEmpty())
            for (int id : qx::order::parse (text, qx::order::fxPrefixLength))
                note (id);
    }
    // Panels not yet in a saved string (an add within the last 10 ms) and ids kept for units
    // without a panel count as used too, in every rack of this state.
    for (const auto* rack : liveRacks())
    {
        if (rack->stateTree != stateTree)
            continue;
        for (const auto& p : rack->unitPanels)
            note (p->unitId);
        for (int id : rack->keptIds)
            note (id);
    }
    for (int index = firstInstance; index <= lastInstance; ++index)
        if (! used.test ((size_t) index))
            return index;
    return -1;
}

void FX_CenterContent::addModule (qx::fx::FxId type, int position, bool)
{
    const int t = (int) type;
    if (! canBuildPanel (t))
        return;
    const int index = getUnitIdx (t);
    if (index < 0)
        return; // all 300 ids of the type are in use
    const int unitId = t * 1000 + index;
    createFxUnitPanel (unitId, juce::jlimit (0, (int) unitPanels.size(), position), true);
    updateAddCompsSize();
    owner.resized();
    bringUnitIntoView (unitId);
    startTimer (saveTimerId, saveDelayMs);
}

FX_UnitPanelBase* FX_CenterContent::createFxUnitPanel (int unitId, int position, bool initialise)
{
    const int type = qx::fx::typeOf (unitId);
    if (! canBuildPanel (type))
        return nullptr;

    const juce::Identifier childType (unitPrefix + juce::String (unitId));
    auto child = stateTree.getChildWithName (childType);
    if (initialise)
    {
        // A new unit starts from a fresh child, even where a deleted unit left one behind.
        if (child.isValid())
            stateTree.removeChild (child, undoManager);
        child = juce::ValueTree (childType);
        stateTree.appendChild (child, undoManager);
    }
    else if (! child.isValid())
    {
        child = juce::ValueTree (childType);
        stateTree.appendChild (child, nullptr);
        childCreated = true;
    }

    std::unique_ptr<FX_UnitPanelBase> panel;
    getFxPtr (panel, unitId, type, child);
    if (panel == nullptr)
        return nullptr;

    auto* built = panel.get();
    addAndMakeVisible (*built);
    if (! initialise)
        built->fillMissingSettings(); // before binding: opening the editor never changes the sound
    built->setAttaches (built->unitTree);
    if (initialise)
        built->initialize();

    if (position < 0 || position >= (int) unitPanels.size())
        unitPanels.push_back (std::move (panel));
    else
        unitPanels.insert (unitPanels.begin() + position, std::move (panel));
    return built;
}

//==============================================================================
void FX_CenterContent::destroyPanelAt (size_t index)
{
    if (index >= unitPanels.size())
        return;
    auto panel = std::move (unitPanels[index]);
    unitPanels.erase (unitPanels.begin() + (std::ptrdiff_t) index);
    panel->closeAdvPanel();
    removeChildComponent (panel.get());
}

void FX_CenterContent::removeAllPanels()
{
    while (! unitPanels.empty())
        destroyPanelAt (0);
}

void FX_CenterContent::deleteModule (int unitId, bool, bool, bool)
{
    for (size_t i = 0; i < unitPanels.size(); ++i)
    {
        if (unitPanels[i]->unitId != unitId)
            continue;
        destroyPanelAt (i);
        updateAddCompsSize();
        owner.resized();
        break;
    }
    startTimer (saveTimerId, saveDelayMs);
}

void FX_CenterContent::updateAddCompsSize()
{
    addComps.clear();
    for (int i = 0; i <= (int) unitPanels.size(); ++i)
    {
        addComps.push_back (std::make_unique<AddComp> (i));
        addAndMakeVisible (*addComps.back());
    }
}

//==============================================================================
void FX_CenterContent::recallModuleState()
{
    // A missing string reads as an empty rack; opening the editor writes nothing for it.
    const auto text = stateTree.hasProperty (orderProperty) ? stateTree.getProperty (orderProperty).toString() : juce::String ("FX:");
    const auto wanted = uniqueIds (qx::order::parse (text, qx::order::fxPrefixLength));

    childCreated = false;
    keptIds.clear();
    for (int id : wanted)
        if (findPanel (id) == nullptr && createFxUnitPanel (id, -1, false) == nullptr && id > 0)
            keptIds.push_back (id);

    // Panels no longer wanted go; the order is not saved for it (it stands as it is).
    for (size_t i = unitPanels.size(); i-- > 0;)
        if (std::find (wanted.begin(), wanted.end(), unitPanels[i]->unitId) == wanted.end())
            destroyPanelAt (i);

    // The panels follow the order of the string, also when it holds junk or repeats.
    std::vector<std::unique_ptr<FX_UnitPanelBase>> ordered;
    for (int id : wanted)
        for (auto& p : unitPanels)
            if (p != nullptr && p->unitId == id)
                ordered.push_back (std::move (p));
    unitPanels = std::move (ordered);

    updateAddCompsSize();
    owner.resized();

    // An engine built before its unit had a child listens to no tree: bind the lane anew.
    if (childCreated)
        masterData.fxData[(size_t) juce::jlimit (0, 2, lane)].requestRebuild (true);
    childCreated = false;
}

juce::String FX_CenterContent::currentOrderText() const
{
    std::vector<int> ids;
    if (keptIds.empty())
    {
        for (auto& p : unitPanels)
            ids.push_back (p->unitId);
        return qx::order::writeFx (ids);
    }

    // A kept id stays after the panel that precedes it in the stored string (or first).
    const auto stored = qx::order::parse (stateTree.getProperty (orderProperty).toString(), qx::order::fxPrefixLength);
    std::map<int, std::vector<int>> after; // anchor panel id (0: the start) -> kept ids
    for (size_t i = 0; i < stored.size(); ++i)
    {
        if (std::find (keptIds.begin(), keptIds.end(), stored[i]) == keptIds.end())
            continue;
        int anchor = 0;
        for (size_t j = i; j-- > 0 && anchor == 0;)
            if (findPanel (stored[j]) != nullptr)
                anchor = stored[j];
        auto& list = after[anchor];
        if (std::find (list.begin(), list.end(), stored[i]) == list.end())
            list.push_back (stored[i]);
    }
    auto appendKept = [&] (int anchor) {
        if (auto it = after.find (anchor); it != after.end())
            for (int id : it->second)
                if (std::find (ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back (id);
    };
    appendKept (0);
    for (auto& p : unitPanels)
    {
        ids.push_back (p->unitId);
        appendKept (p->unitId);
    }
    return qx::order::writeFx (ids);
}

bool FX_CenterContent::writeOrder (bool newTransaction)
{
    const auto text = currentOrderText();
    const auto stored = stateTree.hasProperty (orderProperty) ? stateTree.getProperty (orderProperty).toString() : juce::String ("FX:");
    if (text == stored)
        return false;
    if (newTransaction)
        undoManager->beginNewTransaction();
    stateTree.setProperty (orderProperty, text, undoManager);
    return true;
}

void FX_CenterContent::saveRackState() { writeOrder (true); }

void FX_CenterContent::rebuildAllPanels()
{
    removeAllPanels();
    addComps.clear();
    recallModuleState();
}

//==============================================================================
bool FX_CenterContent::takeOver (FX_CenterContent& source, int unitId)
{
    // Only a unit its lane really shows moves: a stale or foreign description changes nothing.
    if (&source == this || source.findPanel (unitId) == nullptr)
        return false;

    // A state that names the unit in both lanes already shows it here: the move then only
    // takes it out of the other lane.
    if (findPanel (unitId) == nullptr)
    {
        if (createFxUnitPanel (unitId, -1, false) == nullptr)
            return false;
        updateAddCompsSize();
    }

    for (size_t i = 0; i < source.unitPanels.size(); ++i)
    {
        if (source.unitPanels[i]->unitId != unitId)
            continue;
        source.destroyPanelAt (i);
        source.updateAddCompsSize();
        source.owner.resized();
        break;
    }

    // Both strings change in one undo step, the lane the unit leaves first, so that the id is
    // never in two lanes at once and one undo restores both.
    undoManager->beginNewTransaction();
    source.writeOrder (false);
    return true;
}

void FX_CenterContent::unitOrderChanged (int sourceLane, int unitId, int targetId)
{
    auto* area = findParentComponentOfClass<FX_MainPanel>();
    bool moved = false;
    if (sourceLane != lane)
    {
        // Another lane's unit: only the effect area holds both lanes.
        if (area == nullptr || sourceLane < 0 || sourceLane > 2)
            return;
        auto& source = area->bandMainPanels[(size_t) sourceLane].content;
        moved = takeOver (source, unitId);
        if (! moved)
            return;
        startTimer (listsTimerId, saveDelayMs);
    }

    if (targetId >= 0)
    {
        auto a = std::find_if (unitPanels.begin(), unitPanels.end(), [unitId] (auto& p) { return p->unitId == unitId; });
        auto b = std::find_if (unitPanels.begin(), unitPanels.end(), [targetId] (auto& p) { return p->unitId == targetId; });
        if (a != unitPanels.end() && b != unitPanels.end())
            std::iter_swap (a, b);
    }
    writeOrder (! moved);
    owner.resized(); // also while the lane is collapsed, so that its panels sit in the new order
    if (area != nullptr)
        area->resized();
}

//==============================================================================
bool FX_CenterContent::canAcceptDragSrc (const SourceDetails& details)
{
    if (! FX_UnitPanelBase::isPanelDescription (details.description))
        return false;
    if (FX_UnitPanelBase::draggedLane (details.description) == lane)
        return false;
    if (unitPanels.empty())
        return true;
    return (float) unitPanels.back()->getScreenBounds().getRight() <= qx::mouse::screenPosition().x;
}

bool FX_CenterContent::isInterestedInDragSource (const SourceDetails& details)
{
    const bool accepted = canAcceptDragSrc (details);
    if (auto* view = findParentComponentOfClass<FX_BandMainPanel>())
        view->dropHighlight.setVisible (accepted);
    return accepted;
}

void FX_CenterContent::itemDragEnter (const SourceDetails&)
{
    if (auto* view = findParentComponentOfClass<FX_BandMainPanel>())
        view->dropHighlight.setVisible (true);
}

void FX_CenterContent::itemDragExit (const SourceDetails&)
{
    if (auto* view = findParentComponentOfClass<FX_BandMainPanel>())
        view->dropHighlight.setVisible (false);
}

void FX_CenterContent::itemDropped (const SourceDetails& details) { unitPaelIsDropped (details); }

void FX_CenterContent::unitPaelIsDropped (const SourceDetails& details)
{
    const int unitId = FX_UnitPanelBase::draggedUnitId (details.description);
    const int sourceLane = FX_UnitPanelBase::draggedLane (details.description);
    if (auto* view = findParentComponentOfClass<FX_BandMainPanel>())
        view->dropHighlight.setVisible (false);
    unitOrderChanged (sourceLane, unitId, -1);
}

//==============================================================================
void FX_CenterContent::bringUnitIntoView (int unitId)
{
    auto* view = findParentComponentOfClass<FX_BandMainPanel>();
    auto* panel = findPanel (unitId);
    if (view == nullptr || panel == nullptr)
        return;
    const int x = panel->getX(), w = panel->getWidth();
    if (x <= 0 || x + w <= 0)
        return;
    auto& viewport = view->viewport;
    const int s = addSlotWidth, vx = viewport.getViewPositionX(), vw = viewport.getWidth();
    const int r = (int) viewport.getHorizontalScrollBar().getCurrentRangeSize();
    int target = 0;
    if (x < vx)
        target = x - 2 * s;
    else if (x + w > vx + vw && getWidth() > 0)
        target = x + w + 2 * s - r;
    else
        return;
    viewport.setViewPosition (juce::jmax (target, 0), 0);
}
