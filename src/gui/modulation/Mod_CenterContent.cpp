#include "Mod_CenterContent.h"

#include <algorithm>

#include "Mod_MainPanel.h"
#include "core/OrderStrings.h"
#include "gui/rack/StandInCalls.h"
#include "gui/window/Plugin_MainPanel.h"

Mod_CenterContent::Mod_CenterContent (Mod_MainPanel& s, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : section (s), stateTree (tree), undoManager (um), masterData (md)
{
    for (int id : idsInOrder())
        createModUnitPanel (id, -1, false, true);
    layoutUnits();
}

Mod_CenterContent::~Mod_CenterContent() = default;

std::vector<int> Mod_CenterContent::idsInOrder() const
{
    return qx::order::parse (stateTree.getProperty (qx::order::modOrderProperty()).toString(), qx::order::modPrefixLength);
}

void Mod_CenterContent::addModule (ModId type, int position, bool flag)
{
    qx::standin::record ("Mod_CenterContent::addModule " + juce::String ((int) type) + " " + juce::String (position) + " "
                         + juce::String ((int) flag));
}

void Mod_CenterContent::createModUnitPanel (int unitId, int position, bool initialise, bool doNotCreate)
{
    qx::standin::record ("Mod_CenterContent::createModUnitPanel " + juce::String (unitId) + " " + juce::String (position) + " "
                         + juce::String ((int) initialise) + " " + juce::String ((int) doNotCreate));
    const int type = qx::mod::typeOf (unitId);
    if (type < qx::mod::Lfo || type > qx::mod::NotePad)
        return;
    if (std::any_of (modPanels.begin(), modPanels.end(), [unitId] (auto& p) { return p->unitId == unitId; }))
        return;

    auto unitTree = stateTree.getChildWithName ("M" + juce::String (unitId));
    auto panel = std::make_unique<Mod_UnitPanelBase> (unitId, "MOD " + juce::String (unitId), unitTree, undoManager, masterData);
    addAndMakeVisible (*panel);
    const auto at = position < 0 || position > (int) modPanels.size() ? modPanels.end() : modPanels.begin() + position;
    modPanels.insert (at, std::move (panel));
}

void Mod_CenterContent::deleteModule (int unitId, bool flag)
{
    qx::standin::record ("Mod_CenterContent::deleteModule " + juce::String (unitId) + " " + juce::String ((int) flag));
    modPanels.erase (std::remove_if (modPanels.begin(), modPanels.end(), [unitId] (auto& p) { return p->unitId == unitId; }),
                     modPanels.end());
}

void Mod_CenterContent::recallModuleState (bool fullRebuild)
{
    qx::standin::record ("Mod_CenterContent::recallModuleState " + juce::String ((int) fullRebuild));
    if (fullRebuild)
        modPanels.clear();

    const auto ids = idsInOrder();
    for (int id : ids)
        createModUnitPanel (id, -1, false, true);

    std::vector<int> gone;
    for (auto& p : modPanels)
        if (std::find (ids.begin(), ids.end(), p->unitId) == ids.end())
            gone.push_back (p->unitId);
    for (int id : gone)
        deleteModule (id, false);

    std::stable_sort (modPanels.begin(), modPanels.end(), [&ids] (auto& a, auto& b) {
        return std::find (ids.begin(), ids.end(), a->unitId) < std::find (ids.begin(), ids.end(), b->unitId);
    });

    updateAddCompsSize();
    layoutUnits();
}

void Mod_CenterContent::updateAddCompsSize()
{
    qx::standin::record ("Mod_CenterContent::updateAddCompsSize");
}

void Mod_CenterContent::updateAssignMenu()
{
    assignMenu = juce::PopupMenu();
    assignMenu.addItem (1, "Clear", true, false);
    if (auto* main = findParentComponentOfClass<Plugin_MainPanel>())
        main->assignMenu = assignMenu;
}

void Mod_CenterContent::layoutUnits()
{
    int x = unitGap;
    for (auto& p : modPanels)
    {
        x += slotWidth + unitGap;
        p->setBounds (x, 5, p->getPnlW(), 180);
        x += p->getPnlW() + unitGap;
    }
    setSize (x + slotWidth + unitGap, getHeight());
}
