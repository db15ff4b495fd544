#pragma once

#include <array>
#include <memory>

#include <juce_data_structures/juce_data_structures.h>

class Mod_UnitPanelBase;
class MasterData;

/** One row of the modulation-panel factory's table: what the panel of one source type is
    called, titled, saved as, how wide it is, which theme colour its title bar is made from, and
    how it is built. A type without a panel has no title; a type whose panel class is not built
    yet has a title but no maker, and builds nothing. */
struct ModPanelRow
{
    using Maker = std::unique_ptr<Mod_UnitPanelBase> (*) (const ModPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                          juce::UndoManager& undoManager, MasterData& masterData);

    int type;               // ModId, 10..25
    const char* title;      // base title (the panel appends the instance number); nullptr: no panel
    const char* panelClass; // the panel class of the type
    int width;              // width of the unfolded panel (getPnlW)
    const char* presetExt;  // unit-preset file extension, with its dot
    int themeColour;        // the theme colour the bar colour is made from
    Maker make;             // nullptr until the panel class exists
};

namespace qx::modpanels
{
constexpr int firstType = 10, lastType = 25;
constexpr int numTypes = lastType - firstType + 1;

/** The 16 rows in type order (entry i is type i + 10). */
const std::array<ModPanelRow, numTypes>& rows();

/** The row of a type with a panel, nullptr for the types without one and outside 10..25. */
const ModPanelRow* rowOf (int type) noexcept;

/** How a type's panel is built: its row's maker, or the one a test put in its place (nullptr
    when the type builds nothing). */
ModPanelRow::Maker makerOf (const ModPanelRow& row) noexcept;

/** Whether the factory builds a panel for a type now. */
bool buildsPanel (int type) noexcept;

/** Builds a type's panels with another maker while it lives (tests only; message thread). */
class ScopedMaker
{
public:
    ScopedMaker (int type, ModPanelRow::Maker maker);
    ~ScopedMaker();

private:
    const int type;
    ModPanelRow::Maker previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedMaker)
};
} // namespace qx::modpanels
