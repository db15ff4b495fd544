#pragma once

#include <array>
#include <memory>

#include <juce_data_structures/juce_data_structures.h>

#include "core/AudioBufferQueue.h"

class FX_UnitPanelBase;
class MasterData;

/** One row of the effect-panel factory's table: what the panel of one effect type is called,
    titled, saved as and how wide it is, its short name in the collapsed lane lists, and how it
    is built. */
struct FxPanelRow
{
    /** Builds the panel of the row for a unit. scopeQueue is the scope queue picked for a Scope
        unit and nullptr for every other type. */
    using Maker = std::unique_ptr<FX_UnitPanelBase> (*) (const FxPanelRow& row, int unitId, juce::ValueTree unitTree,
                                                          juce::UndoManager& undoManager, MasterData& masterData,
                                                          AudioBufferQueue<float>* scopeQueue);

    int type;                // FxId, 10..51
    const char* title;       // shown in the panel's title bar
    const char* panelClass;  // the panel class of the type
    const char* presetExt;   // unit-preset file extension, with its dot
    int width;               // width of the unfolded panel (getPnlW)
    const char* displayName; // short name, "\n" between its two lines
    Maker make;
};

namespace qx::fxpanels
{
constexpr int numTypes = 42;

/** The 42 rows in type order (entry i is type i + 10). */
const std::array<FxPanelRow, numTypes>& rows();

/** The row of a type, nullptr outside 10..51. */
const FxPanelRow* rowOf (int type) noexcept;

/** How a type's panel is built: its row's maker, or the one a test put in its place. */
FxPanelRow::Maker makerOf (const FxPanelRow& row) noexcept;

/** Builds a type's panels with another maker while it lives (tests only; message thread). */
class ScopedMaker
{
public:
    ScopedMaker (int type, FxPanelRow::Maker maker);
    ~ScopedMaker();

private:
    const int type;
    FxPanelRow::Maker previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedMaker)
};
} // namespace qx::fxpanels
