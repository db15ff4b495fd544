/*
 * Finds how the panel of a modulation source type is built. A lookup turns the type number into an
 * index into a constant table, and a row without a title counts as a type without a panel. The
 * maker comes from a parallel array of replacements where one is set, else from the row itself.
 * That array is shared by the whole process and written by ScopedMaker, so a replacement affects
 * later lookups until it is put back.
 */
#include "ModPanelTable.h"

#include "Mod_EnvfPanel.h"
#include "Mod_GateSeqPanel.h"
#include "Mod_LfoPanel.h"
#include "Mod_MidiCcPanel.h"
#include "Mod_MidiNotePanel.h"
#include "Mod_MidiVelPanel.h"
#include "Mod_NotePanel.h"
#include "Mod_RndPanel.h"
#include "Mod_ShaperPanel.h"
#include "Mod_StepSeqPanel.h"
#include "Mod_TdLfoPanel.h"
#include "Mod_XyPanel.h"

namespace
{
// One instance per panel class, all with the signature of ModPanelRow::Maker, so a row can hold a
// plain function pointer. The caller owns the panel.
template <class Panel>
std::unique_ptr<Mod_UnitPanelBase> build (const ModPanelRow& row, int unitId, juce::ValueTree unitTree, juce::UndoManager& um,
                                          MasterData& md)
{
    return std::make_unique<Panel> (unitId, row.title, unitTree, um, md);
}

// Read at index type - firstType, so the rows must stay in type order without gaps: type 14 is
// index 4. Types without a panel keep an empty row for that reason.
const std::array<ModPanelRow, qx::modpanels::numTypes> table { {
    { 10, "LFO", "Mod_LfoPanel", 148, ".mlfo", 17, build<Mod_LfoPanel> },
    { 11, "2DLFO", "Mod_TdLfoPanel", 180, ".mtdlfo", 18, build<Mod_TdLfoPanel> },
    { 12, nullptr, nullptr, 0, nullptr, 0, nullptr }, // second output of a 2-D LFO
    { 13, "RND", "Mod_RndPanel", 148, ".mrnd", 19, build<Mod_RndPanel> },
    { 14, "ENVF", "Mod_EnvfPanel", 200, ".menv", 20, build<Mod_EnvfPanel> },
    { 15, "XY", "Mod_XyPanel", 148, ".mxy", 21, build<Mod_XyPanel> },
    { 16, nullptr, nullptr, 0, nullptr, 0, nullptr }, // second output of an XY pad
    { 17, "STPSQ", "Mod_StepSeqPanel", 262, ".mstpsq", 22, build<Mod_StepSeqPanel> },
    { 18, "GATESQ", "Mod_GateSeqPanel", 148, ".mgtsq", 23, build<Mod_GateSeqPanel> },
    { 19, "SHAPER", "Mod_ShaperPanel", 262, ".mshpr", 24, build<Mod_ShaperPanel> },
    { 20, nullptr, nullptr, 0, nullptr, 0, nullptr }, // the macros live in the macro panel
    { 21, "MIDI NOTE", "Mod_MidiNotePanel", 89, ".mmidin", 27, build<Mod_MidiNotePanel> },
    { 22, "MIDI VELO", "Mod_MidiVelPanel", 89, ".mmidiv", 27, build<Mod_MidiVelPanel> },
    { 23, "MIDI CC", "Mod_MidiCcPanel", 89, ".mmidin", 27, build<Mod_MidiCcPanel> },
    { 24, nullptr, nullptr, 0, nullptr, 0, nullptr }, // the mod wheel
    { 25, "NOTEPAD", "Mod_NotePanel", 180, ".mnote", 26, build<Mod_NotePanel> },
} };

std::array<ModPanelRow::Maker, qx::modpanels::numTypes>& replacedMakers()
{
    // Starts with every entry null, which means "not replaced".
    static std::array<ModPanelRow::Maker, qx::modpanels::numTypes> makers {};
    return makers;
}

bool inTable (int type) noexcept { return type >= qx::modpanels::firstType && type <= qx::modpanels::lastType; }
} // namespace

namespace qx::modpanels
{
const std::array<ModPanelRow, numTypes>& rows() { return table; }

const ModPanelRow* rowOf (int type) noexcept
{
    if (! inTable (type))
        return nullptr;
    const auto& row = table[(size_t) (type - firstType)];
    return row.title != nullptr ? &row : nullptr;
}

ModPanelRow::Maker makerOf (const ModPanelRow& row) noexcept
{
    // The row comes from the caller, so its type is checked before it indexes the array.
    if (! inTable (row.type))
        return row.make;
    const auto replaced = replacedMakers()[(size_t) (row.type - firstType)];
    return replaced != nullptr ? replaced : row.make;
}

bool buildsPanel (int type) noexcept
{
    const auto* row = rowOf (type);
    return row != nullptr && makerOf (*row) != nullptr;
}

// type is declared before previous, so it is already clamped when it indexes the array here.
// Nested replacements of one type must end in reverse order, or an older maker is put back too
// late.
ScopedMaker::ScopedMaker (int t, ModPanelRow::Maker maker)
    : type (juce::jlimit (firstType, lastType, t)), previous (replacedMakers()[(size_t) (type - firstType)])
{
    replacedMakers()[(size_t) (type - firstType)] = maker;
}

ScopedMaker::~ScopedMaker() { replacedMakers()[(size_t) (type - firstType)] = previous; }
} // namespace qx::modpanels
