/*
 * Keeps the rack's entries, the stored order text and the units' child trees in step. User changes
 * edit the entries first and write the text afterwards; a recall goes the other way and shapes the
 * entries after the text. Panels and unit ids sit in two parallel vectors, so each insertion,
 * removal and swap must touch both. After a change in the number of entries the add slots are
 * rebuilt and then the section is laid out, which has to happen before a unit can be scrolled into
 * view.
 */
#include "Mod_CenterContent.h"

#include <algorithm>
#include <bitset>

#include "ModPanelKit.h"
#include "ModPanelTable.h"
#include "Mod_MainPanel.h"
#include "core/MasterData.h"
#include "core/OrderStrings.h"
#include "gui/widgets/QxDelayedCall.h"
#include "gui/window/PluginEditor.h"
#include "gui/window/Plugin_MainPanel.h"

namespace
{
/** The ids of an order text that can name a unit, each once, in the order of first appearance
    (a token that is no number reads 0 and names nothing). */
std::vector<int> wantedIds (const juce::String& text)
{
    // A repeated id must not get a second entry, since entries are looked up by id: 10100, 11100,
    // 10100 gives 10100, 11100.
    std::vector<int> ids;
    for (int id : qx::order::parse (text, qx::order::modPrefixLength))
        if (id > 0 && std::find (ids.begin(), ids.end(), id) == ids.end())
            ids.push_back (id);
    return ids;
}

bool isRackType (int type) noexcept { return type >= qx::modpanels::firstType && type <= qx::modpanels::lastType; }
} // namespace

Mod_CenterContent::Mod_CenterContent (Mod_MainPanel& s, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : stateTree (tree), undoManager (um), orderProperty (qx::order::modOrderProperty()), section (s), masterData (md)
{
    // No parent exists yet, so this only builds the menu; parentHierarchyChanged hands it over
    // once the component is attached.
    updateAssignMenu();
    qx::delayed::call (*this, restoreDelayMs, [this] { recallModuleState (false); });
}

Mod_CenterContent::~Mod_CenterContent()
{
    // The timers stop before the entries go, so no save can run on an emptied rack and write that
    // as the order.
    stopTimer (saveTimerId);
    stopTimer (menuTimerId);
    removeAllEntries();
    addComps.clear();
}

void Mod_CenterContent::parentHierarchyChanged()
{
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->assignMenu = assignMenu;
}

void Mod_CenterContent::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped, so this makes each start fire once. Starting a pending
    // timer again restarts its delay, which merges a burst of changes into one save.
    stopTimer (timerId);
    if (timerId == saveTimerId)
        saveRackState();
    else if (timerId == menuTimerId)
        updateAssignMenu();
}

//==============================================================================
juce::ValueTree Mod_CenterContent::unitChild (int unitId) const { return stateTree.getChildWithName (unitPrefix + juce::String (unitId)); }

// nullptr means either no entry or an entry without a panel; indexOf tells the two apart.
Mod_UnitPanelBase* Mod_CenterContent::findPanel (int unitId) const
{
    const int i = indexOf (unitId);
    return i < 0 ? nullptr : modPanels[(size_t) i].get();
}

int Mod_CenterContent::indexOf (int unitId) const
{
    const auto it = std::find (entryIds.begin(), entryIds.end(), unitId);
    return it == entryIds.end() ? -1 : (int) (it - entryIds.begin());
}

int Mod_CenterContent::numUnitsWithEngine() const
{
    // Counts ids, not panels, so a unit whose entry is empty still counts towards the limit.
    return (int) std::count_if (entryIds.begin(), entryIds.end(), [] (int id) { return qx::mod::hasEngine (qx::mod::typeOf (id)); });
}

juce::String Mod_CenterContent::currentOrderText() const { return qx::order::writeMod (entryIds); }

//==============================================================================
void Mod_CenterContent::getModPtr (std::unique_ptr<Mod_UnitPanelBase>& out, int unitId, ModId type, juce::ValueTree unitTree)
{
    const auto* row = qx::modpanels::rowOf ((int) type);
    if (row == nullptr)
        return;
    const auto maker = qx::modpanels::makerOf (*row);
    if (maker == nullptr)
        return; // the type's panel is not built yet
    // Built into a local and moved to out at the end, so each early return leaves out as it was.
    auto panel = maker (*row, unitId, unitTree, undoManager, masterData);
    if (panel == nullptr)
        return;
    panel->pnlW = row->width;
    panel->presetExt = row->presetExt;
    panel->setBarColour (qx::modkit::barColourOf (colorTheme->colours[(size_t) row->themeColour]));
    if (type == qx::mod::NotePad)
    {
        panel->titleBar.srcHandle.setVisible (false);
        panel->titleBar.powerButton.setVisible (false);
    }
    out = std::move (panel);
}

// Marks the instance numbers in use and returns the lowest free one. An id is 1000 x type +
// instance, so for type 10 with 10100 and 10102 taken the result is 101.
int Mod_CenterContent::getUnitIdx (int type) const
{
    std::bitset<lastInstance + 1> used;
    auto note = [&used, type] (int id) {
        if (qx::mod::typeOf (id) != type)
            return;
        // Stored text can hold any number; the range check keeps the index inside the bitset,
        // whose set() throws beyond its size.
        const int index = id - 1000 * type;
        if (index >= firstInstance && index <= lastInstance)
            used.set ((size_t) index);
    };
    // The text is read as well as the entries because it may name units that have no entry yet. A
    // deleted unit's number stays taken until the text is saved.
    const auto text = stateTree.getProperty (orderProperty).toString();
    if (text.isNotEmpty())
        for (int id : qx::order::parse (text, qx::order::modPrefixLength))
            note (id);
    for (int id : entryIds) // entries not yet saved (an add within the last 10 ms)
        note (id);
    for (int index = firstInstance; index <= lastInstance; ++index)
        if (! used.test ((size_t) index))
            return index;
    return -1;
}

void Mod_CenterContent::refuse (const juce::String& reason)
{
    lastRefusal = reason;
    if (auto* editor = findParentComponentOfClass<AudioPluginAudioProcessorEditor>())
        editor->showMessageWindow (reason, {}, false);
}

// Reserves nothing: the number counts as taken only once an entry or the order text holds it, so a
// second call before that returns the same one. The source limit applies only to types with an
// engine.
int Mod_CenterContent::allocateInstance (int type)
{
    if (qx::mod::hasEngine (type) && numUnitsWithEngine() >= ModSrcData::maxSources)
    {
        refuse ("The rack already holds " + juce::String (ModSrcData::maxSources) + " modulation sources.");
        return -1;
    }
    const int index = getUnitIdx (type);
    if (index < 0)
        refuse ("All " + juce::String (lastInstance - firstInstance + 1) + " units of this type are in use.");
    return index;
}

void Mod_CenterContent::addModule (ModId type, int position, bool)
{
    const int t = (int) type;
    // Checked before allocating, so a type without a panel is ignored without a message.
    if (! qx::modpanels::buildsPanel (t))
        return;
    const int index = allocateInstance (t);
    if (index < 0)
        return;
    const int unitId = t * 1000 + index;
    createModUnitPanel (unitId, juce::jlimit (0, (int) entryIds.size(), position), true, false);
    updateAddCompsSize();
    section.resized();
    // Reads the rectangles of the new layout, so it must follow section.resized().
    bringUnitIntoView (unitId);
    startTimer (saveTimerId, saveDelayMs);
    startTimer (menuTimerId, menuDelayMs);
}

void Mod_CenterContent::insertEntry (int position, int unitId, std::unique_ptr<Mod_UnitPanelBase> panel)
{
    // A position of -1 or past the end appends.
    if (position < 0 || position >= (int) entryIds.size())
    {
        entryIds.push_back (unitId);
        modPanels.push_back (std::move (panel));
    }
    else
    {
        entryIds.insert (entryIds.begin() + position, unitId);
        modPanels.insert (modPanels.begin() + position, std::move (panel));
    }
}

Mod_UnitPanelBase* Mod_CenterContent::createModUnitPanel (int unitId, int position, bool initialise, bool doNotCreate)
{
    const int type = qx::mod::typeOf (unitId);
    const juce::Identifier childType (unitPrefix + juce::String (unitId));
    auto child = stateTree.getChildWithName (childType);
    // An id of a type outside the rack's range gets no child and so no panel, but its entry is
    // still inserted below and its id survives the next save.
    if (! child.isValid() && isRackType (type))
    {
        child = juce::ValueTree (childType);
        if (initialise && ! doNotCreate)
        {
            stateTree.appendChild (child, &undoManager);
        }
        else
        {
            // A restored unit without its child: created without undo; the host binds its
            // source to it anew once the recall is done.
            stateTree.appendChild (child, nullptr);
            // Remembered until the end of recallModuleState, which then asks for the sources to be
            // rebuilt once for all such units.
            childCreated = true;
        }
    }

    std::unique_ptr<Mod_UnitPanelBase> panel;
    if (child.isValid())
        getModPtr (panel, unitId, (ModId) type, child);
    auto* built = panel.get();
    if (built != nullptr)
    {
        addAndMakeVisible (*built);
        if (! initialise)
            built->fillMissingSettings(); // before binding: opening the editor never changes the sound
        built->setAttaches (built->unitTree);
        // Runs for a new unit even when a deleted one left its child under the same id, so the old
        // settings do not come back.
        if (initialise)
            built->initialize();
    }
    // Inserted even when the panel is null, to keep both vectors the same length and the id in the
    // order.
    insertEntry (position, unitId, std::move (panel));
    return built;
}

//==============================================================================
void Mod_CenterContent::destroyEntryAt (size_t index)
{
    if (index >= entryIds.size())
        return;
    // Taken out of both vectors before it is closed, so lookups no longer find the unit meanwhile;
    // the panel is destroyed when this local goes out of scope.
    auto panel = std::move (modPanels[index]);
    modPanels.erase (modPanels.begin() + (std::ptrdiff_t) index);
    entryIds.erase (entryIds.begin() + (std::ptrdiff_t) index);
    if (panel != nullptr)
    {
        panel->closeAdvPanel();
        removeChildComponent (panel.get());
    }
}

void Mod_CenterContent::removeAllEntries()
{
    // From the back, so no remaining entry has to move.
    while (! entryIds.empty())
        destroyEntryAt (entryIds.size() - 1);
}

void Mod_CenterContent::deleteModule (int unitId, bool)
{
    const int i = indexOf (unitId);
    if (i >= 0)
    {
        destroyEntryAt ((size_t) i);
        updateAddCompsSize();
        section.resized();
    }
    // Started even when the unit was not found; saveRackState writes nothing if the text is
    // unchanged.
    startTimer (saveTimerId, saveDelayMs);
    startTimer (menuTimerId, menuDelayMs);
}

void Mod_CenterContent::duplicateUnit (int unitId)
{
    const int self = indexOf (unitId);
    if (self < 0)
        return;
    const int type = qx::mod::typeOf (unitId);
    if (! qx::modpanels::buildsPanel (type))
        return;
    const int index = allocateInstance (type);
    if (index < 0)
        return;
    const int newId = type * 1000 + index;

    // Filled before it joins the state tree, so listeners there meet a child that already has its
    // settings.
    juce::ValueTree copy (unitPrefix + juce::String (newId));
    QxGuiBase::syncValueTreeNotifyListeners (unitChild (unitId), copy);
    // Deleting a unit keeps its child, and its number can be given out again. The old child must
    // go first, because getChildWithName returns the first match and would find it instead of the
    // copy.
    if (auto leftOver = stateTree.getChildWithName (copy.getType()); leftOver.isValid())
        stateTree.removeChild (leftOver, &undoManager);
    stateTree.appendChild (copy, &undoManager);

    std::unique_ptr<Mod_UnitPanelBase> panel;
    getModPtr (panel, newId, (ModId) type, copy);
    if (panel != nullptr)
    {
        addAndMakeVisible (*panel);
        // No initialize() here, unlike for a new unit: it would replace the copied settings with
        // defaults.
        panel->setAttaches (panel->unitTree); // the copy keeps the source's settings
        insertEntry (self + 1, newId, std::move (panel));
        updateAddCompsSize();
        section.resized();
        bringUnitIntoView (newId);
    }
    startTimer (saveTimerId, saveDelayMs);
    startTimer (menuTimerId, menuDelayMs);
}

void Mod_CenterContent::swapUnits (int draggedId, int targetId)
{
    if (entryIds.size() >= 2)
    {
        const int a = indexOf (draggedId), b = indexOf (targetId);
        if (a >= 0 && b >= 0 && a != b)
        {
            std::swap (entryIds[(size_t) a], entryIds[(size_t) b]);
            std::swap (modPanels[(size_t) a], modPanels[(size_t) b]);
            section.resized();
        }
    }
    // Runs even if nothing was swapped, so a change still waiting for the save timer is written
    // now; the timer then finds the text unchanged.
    saveRackState();
}

void Mod_CenterContent::updateAddCompsSize()
{
    // Slots are numbered by the position they stand at, 0 to the number of entries: three entries
    // give slots 0 to 3. New slots have no bounds until the section is laid out, so callers do
    // that next.
    addComps.clear();
    for (int i = 0; i <= (int) entryIds.size(); ++i)
    {
        addComps.push_back (std::make_unique<AddComp> (i));
        addAndMakeVisible (*addComps.back());
    }
}

//==============================================================================
void Mod_CenterContent::saveRackState()
{
    const auto text = currentOrderText();
    // A missing property compares as an empty rack, so an empty rack does not create it.
    const auto stored = stateTree.hasProperty (orderProperty) ? stateTree.getProperty (orderProperty).toString() : juce::String ("MOD:");
    // Leaving before beginNewTransaction keeps an unchanged order from splitting the undo history.
    if (text == stored)
        return;
    undoManager.beginNewTransaction();
    stateTree.setProperty (orderProperty, text, &undoManager);
}

void Mod_CenterContent::updateAssignMenu()
{
    assignMenu = juce::PopupMenu();
    assignMenu.addItem (1, "Clear", true, false);
    // The main panel holds its own copy, so it has to be handed over again after each rebuild.
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->assignMenu = assignMenu;
}

void Mod_CenterContent::recallModuleState (bool fullRebuild)
{
    // A missing string reads as an empty rack; opening the editor writes nothing for it (the
    // editor's command 1000 writes "MOD:" after a load).
    const auto wanted = wantedIds (stateTree.getProperty (orderProperty).toString());

    if (fullRebuild)
    {
        removeAllEntries();
        addComps.clear();
    }

    // Missing units are appended at the end for now; the loop below puts them in place.
    for (int id : wanted)
        if (indexOf (id) < 0)
            createModUnitPanel (id, -1, false, true);

    // Entries no longer wanted go; the order stands as it is, so nothing is saved for it.
    for (size_t i = entryIds.size(); i-- > 0;)
        if (std::find (wanted.begin(), wanted.end(), entryIds[i]) == wanted.end())
            destroyEntryAt (i);

    // The entries follow the order of the string; panels that stay are the same objects.
    for (size_t i = 0; i < wanted.size() && i < entryIds.size(); ++i)
    {
        // Entries and wanted ids are the same set by now, and positions before i are final, so the
        // unit is at i or later. With 10102, 10100, 10101 stored as 10100, 10101, 10102, the first
        // swap gives 10100, 10102, 10101 and the second the wanted order.
        const int j = indexOf (wanted[i]);
        if (j > (int) i)
        {
            std::swap (entryIds[i], entryIds[(size_t) j]);
            std::swap (modPanels[i], modPanels[(size_t) j]);
        }
    }

    updateAddCompsSize();
    section.resized();
    if (! fullRebuild)
        startTimer (menuTimerId, menuDelayMs);

    // A source built before its unit had a child listens to no tree: bind the sources anew.
    if (childCreated)
        masterData.modSrcData.requestRebuild (true);
    // Cleared so that the next recall does not rebuild the sources without need.
    childCreated = false;
}

//==============================================================================
void Mod_CenterContent::bringUnitIntoView (int unitId)
{
    const int i = indexOf (unitId);
    if (i < 0 || (size_t) (2 * i + 1) >= layoutRects.size())
        return;
    // Slots and entries alternate, starting with a slot, so entry i is at 2i + 1: entry 2 is
    // rectangle 5.
    const auto r = layoutRects[(size_t) (2 * i + 1)];
    const int x = r.getX(), w = r.getWidth();
    // A slot precedes the first entry, so a laid-out entry starts right of 0; anything else has no
    // usable position yet.
    if (x <= 0 || x + w <= 0)
        return;
    auto& viewport = section.viewport;
    const int g = 2 * addSlotWidth, v = viewport.getViewPositionX(), V = viewport.getWidth();
    int target = 0;
    // Left of the view, the entry's left edge is shown with the margin g before it. Otherwise its
    // right edge is: with slots 20 wide and a view of 400 at 0, an entry at 500 of width 148 gives
    // 500 + 148 + 40 - 400 = 288.
    if (x < v)
        target = x - g;
    else if (v + V >= x + w || getWidth() == 0)
        return;
    else
        target = x + w + g - (int) viewport.getHorizontalScrollBar().getCurrentRangeSize();
    // Near the left end x - g can be negative, so the target is held to 0.
    viewport.setViewPosition (juce::jmax (target, 0), 0);
}
