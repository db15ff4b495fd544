/*
 * Makes a rack panel act as one unit of the modulation rack. The constructor wires the power,
 * remove and fold buttons, while swapping, duplicating and deleting are handed to the
 * Mod_CenterContent found among the panel's parents; without such a parent those requests do
 * nothing. A drag carries the unit id as text: canAcceptDragSrc tests it, and unitPaelIsDropped
 * reads the id from the same text for the swap.
 */
#include "Mod_UnitPanelBase.h"

#include <algorithm>

#include "ModPanelKit.h"
#include "Mod_CenterContent.h"
#include "Mod_MainPanel.h"
#include "platform/QxText.h"

Mod_UnitPanelBase::Mod_UnitPanelBase (int id, juce::String t, juce::ValueTree& tree, juce::UndoManager& um, MasterData& md)
    : RackPanelBase (id, titleWithInstance (t, id), tree, um, md)
{
    const auto& c = colorTheme->colours;
    initPowerButton ("Power", c[9], c[10], c[11], c[12]);
    // The call is virtual and resolved at the click, so a derived panel's own pwrStateChanged
    // runs.
    titleBar.powerButton.onClick = [this] { pwrStateChanged(); };
    initDelButton ("Remove", c[9], c[10], c[11], c[12]);
    initShowHideButton (foldButton, "Minimize", c[9], c[10], c[11], c[12]);
    foldButton.onClick = [this] { foldButtonClicked(); };

    for (const char* name : { "a0", "b0", "z0", "z1" })
        presetProtectedNames.push_back (name);
}

Mod_UnitPanelBase::~Mod_UnitPanelBase() = default;

juce::String Mod_UnitPanelBase::titleWithInstance (const juce::String& title, int id)
{
    // Id 10103 gives 103 - 99 = 4, so the instances of a kind count from 100 in the last three
    // digits.
    return title + juce::String (id % 1000 - 99);
}

void Mod_UnitPanelBase::setBarColour (juce::Colour colour)
{
    barColour = colour;
    titleBar.setBarColor (colour);
    for (auto* b : { &titleBar.powerButton, &titleBar.delButton, &foldButton })
    {
        b->setColour (juce::TextButton::buttonColourId, colour);
        b->setColour (juce::TextButton::buttonOnColourId, colour);
    }
}

int Mod_UnitPanelBase::fillMissingSettings() { return qx::modkit::fillMissing (unitTree, { { "a", 1 } }); }

// Searched anew at each call, so the result is nullptr until the panel sits inside a rack; callers
// must test it.
Mod_CenterContent* Mod_UnitPanelBase::findRack() const { return findParentComponentOfClass<Mod_CenterContent>(); }

void Mod_UnitPanelBase::foldButtonClicked()
{
    if (auto* section = findParentComponentOfClass<Mod_MainPanel>())
        section->resized();
    // Starting a running timer begins its wait again, so several quick folds lead to one callback
    // after the last.
    if (auto* rack = findRack())
        rack->startTimer (Mod_CenterContent::saveTimerId, Mod_CenterContent::foldSaveDelayMs);
}

//==============================================================================
bool Mod_UnitPanelBase::isPanelDescription (const juce::var& description)
{
    return description.isString() && description.toString().endsWith ("_panel");
}

int Mod_UnitPanelBase::draggedUnitId (const juce::var& description)
{
    return isPanelDescription (description) ? qx::leadingInt (description.toString()) : 0;
}

bool Mod_UnitPanelBase::canAcceptDragSrc (const SourceDetails& details)
{
    // The panel's own id is refused, so a unit is not swapped with itself.
    return isPanelDescription (details.description) && draggedUnitId (details.description) != unitId;
}

void Mod_UnitPanelBase::unitPaelIsDropped (const SourceDetails& details)
{
    if (auto* rack = findRack())
        rack->swapUnits (draggedUnitId (details.description), unitId);
}

//==============================================================================
void Mod_UnitPanelBase::duplicate()
{
    if (auto* rack = findRack())
        rack->duplicateUnit (unitId);
}

void Mod_UnitPanelBase::deleteThisModule()
{
    if (auto* rack = findRack())
        rack->deleteModule (unitId); // destroys this panel
}

//==============================================================================
