/*
 * Maps an effect type, 10 to 51, to the row that describes its panel and to the function that
 * builds it. The constant table holds the rows in type order, so a lookup is a subtraction and an
 * array access rather than a search. A second array with the same indexing holds replacement
 * makers, and makerOf() prefers an entry there to the row's own maker. ScopedMaker fills one of
 * those entries for its lifetime and puts the earlier one back when it goes. A caller takes a row
 * from rows() or rowOf(), gets the function from makerOf() and passes the same row into it,
 * because the lambdas read the panel's title from the row they are given.
 */
#include "FxPanelTable.h"

#include "gui/effects/DistortionPanels.h"
#include "gui/effects/DynamicsPanels.h"
#include "gui/effects/FilterPanels.h"
#include "gui/effects/GlitchPanels.h"
#include "gui/effects/PitchUtilPanels.h"

#include "gui/effects/FX_FltDlPnl.h"
#include "gui/effects/FX_GrnDlPnl.h"
#include "gui/effects/FX_ModDlPnl.h"
#include "gui/effects/FX_SmpDlPnl.h"
#include "gui/effects/FX_TapeDlPnl.h"
#include "gui/effects/ModPanels.h"
#include "gui/effects/TremoloReverbPanels.h"

namespace
{
// Position is the key here: entry i has to hold type i + 10, since rowOf() and the replacement
// array index by type - 10 and nothing compares the row's type with the one asked for. Type 22,
// for example, is entry 12, the TREPAN row. A row added, removed or moved in the middle would give
// the types after it the wrong panel. The array has numTypes entries: a row too many does not
// compile, but a row too few does and leaves a zeroed last row with a null maker. The lambdas
// capture nothing, which lets them convert to the plain function pointer Maker.
const std::array<FxPanelRow, qx::fxpanels::numTypes> table { {
    { 10, "DELAY", "FX_SmpDlPnl", ".fxsdl", 262, "Simple\nDelay", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_SmpDlPnl> (id, r.title, t, um, md); } },
    { 11, "GRAIN DELAY", "FX_GrnDlPnl", ".fxgdl", 383, "Grain\nDelay", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_GrnDlPnl> (id, r.title, t, um, md); } },
    { 12, "FILTER DELAY", "FX_FltDlPnl", ".fxfdl", 383, "Filter\nDelay", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_FltDlPnl> (id, r.title, t, um, md); } },
    { 13, "MOD DELAY", "FX_ModDlPnl", ".fxmdl", 383, "Mod\nDelay", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_ModDlPnl> (id, r.title, t, um, md); } },
    { 14, "TAPE DELAY", "FX_TapeDlPnl", ".fxtdl", 383, "Tape\nDelay", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_TapeDlPnl> (id, r.title, t, um, md); } },
    { 15, "CHORUS", "FX_ChorusPnl", ".fxchrs", 200, "Chorus", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_ChorusPnl> (id, r.title, t, um, md); } },
    { 16, "TRI CHORUS", "FX_TriChorusPnl", ".fxtchrs", 200, "TriChorus", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_TriChorusPnl> (id, r.title, t, um, md); } },
    { 17, "VIBRATO", "FX_VibratoPnl", ".fxvib", 148, "Vibrato", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_VibratoPnl> (id, r.title, t, um, md); } },
    { 18, "FLANGER", "FX_FlangerPnl", ".fxflg", 200, "Flanger", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_FlangerPnl> (id, r.title, t, um, md); } },
    { 19, "BBP FLANGER", "FX_BbpFlangerPnl", ".fxbbp", 200, "BBP\nFlanger", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_BbpFlangerPnl> (id, r.title, t, um, md); } },
    { 20, "PHASER", "FX_PhaserPnl", ".fxphsr", 200, "Phaser", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_PhaserPnl> (id, r.title, t, um, md); } },
    { 21, "DUAL COMB", "FX_DualCombPnl", ".fxdcmb", 200, "Dual\nComb", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_DualCombPnl> (id, r.title, t, um, md); } },
    { 22, "TREPAN", "FX_TrePanPnl", ".fxtp", 200, "Tre/Pan", FX_TrePanPnl::make },
    { 23, "WOW FLUTTER", "FX_WowFlutterPnl", ".fxwf", 148, "Wow\nFlutter", FX_WowFlutterPnl::make },
    { 24, "BIQUAD", "FX_BiquadPnl", ".fxbqd", 200, "Biquad", FX_BiquadPnl::make },
    { 25, "LADDER", "FX_LadderPnl", ".fxldr", 200, "Ladder", FX_LadderPnl::make },
    { 26, "3BAND EQ", "FX_3BndEQPnl", ".fx3eq", 200, "3Band\nEQ", FX_3BndEQPnl::make },
    { 27, "FORMANT", "FX_FormantPnl", ".fxvwl", 200, "Formant", FX_FormantPnl::make },
    { 28, "TILT EQ", "FX_TiltEqPnl", ".fxtlt", 200, "TiltEQ", FX_TiltEqPnl::make },
    { 29, "LOFI", "FX_LofiPnl", ".fxlof", 262, "Lofi", FX_LofiPnl::make },
    { 30, "CLIPPER", "FX_ClipPnl", ".fxclp", 200, "Clipper", FX_ClipPnl::make },
    { 31, "OD|DIST", "FX_OdDistPnl", ".fxod", 200, "OD/Dist", FX_OdDistPnl::make },
    { 32, "FOLD DIST", "FX_FoldPnl", ".fxfld", 200, "Fold\nDist", FX_FoldPnl::make },
    { 33, "PULSEMOD", "FX_PlsMdPnl", ".fxchrs", 200, "Pulse\nMod", FX_PlsMdPnl::make },
    { 34, "RINGMOD", "FX_RingPnl", ".fxrm", 89, "RingMod", FX_RingPnl::make },
    { 35, "PITCH SHIFTER", "FX_PchShftrPnl", ".fxpchs", 148, "Pitch\nShifter", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_PchShftrPnl> (id, r.title, t, um, md); } },
    { 36, "FREQ SHIFTER", "FX_FrqShftrPnl", ".fxfrqs", 148, "Freq\nShifter", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_FrqShftrPnl> (id, r.title, t, um, md); } },
    { 37, "COMPRESSOR", "FX_CompPnl", ".fxcmp", 262, "Comp", FX_CompPnl::make },
    { 38, "GATE", "FX_GatePnl", ".fxgt", 148, "Gate", FX_GatePnl::make },
    { 39, "ENV SHAPER", "FX_EnvShprPnl", ".fxeshpr", 89, "Env\nShaper", FX_EnvShprPnl::make },
    { 40, "LIMITER", "FX_LimiterPnl", ".fxlmt", 89, "Limiter", FX_LimiterPnl::make },
    { 41, "REVERB", "FX_RvrbPnl", ".fxrvrb", 200, "Reverb", FX_RvrbPnl::make },
    { 42, "MODVERB", "FX_ModverbPnl", ".fxrvrb", 271, "Modverb", FX_ModverbPnl::make },
    { 43, "TREMVERB", "FX_TremverbPnl", ".fxtvrb", 271, "Tremverb", FX_TremverbPnl::make },
    { 44, "TAPE STOP", "FX_TapeStpPnl", ".fxtape", 89, "Tape\nStop", FX_TapeStpPnl::make },
    { 45, "REVERSE", "FX_ReversePnl", ".fxrvrs", 262, "Reverse", FX_ReversePnl::make },
    { 46, "REPEAT", "FX_RepeatPnl", ".fxrpt", 262, "Repeat", FX_RepeatPnl::make },
    { 47, "ENVTRIG", "FX_TrigEnvPnl", ".fxtenv", 262, "Env\nTrig", FX_TrigEnvPnl::make },
    { 48, "UTILITY", "FX_UtilPnl", ".fxutil", 89, "Utility", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_UtilPnl> (id, r.title, t, um, md); } },
    { 49, "HAAS", "FX_HaasPnl", ".fxhaas", 89, "Haas", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_HaasPnl> (id, r.title, t, um, md); } },
    { 50, "BASS MONO", "FX_BassMonoPnl", ".fxbmono", 89, "Bass\nMod", [] (const FxPanelRow& r, int id, juce::ValueTree t, juce::UndoManager& um, MasterData& md, AudioBufferQueue<float>*) -> std::unique_ptr<FX_UnitPanelBase> { return std::make_unique<FX_BassMonoPnl> (id, r.title, t, um, md); } },
    { 51, "SCOPE", "FX_ScopePnl", ".fxscp", 200, "Scope", FX_ScopePnl::make },
} };
// Hands out a reference, so what ScopedMaker writes is what makerOf() reads next. The array has no
// lock, hence the message-thread rule of ScopedMaker.
std::array<FxPanelRow::Maker, qx::fxpanels::numTypes>& replacedMakers()
{
    // The empty braces set all the entries to nullptr, which makerOf() takes as "not replaced".
    static std::array<FxPanelRow::Maker, qx::fxpanels::numTypes> makers {};
    return makers;
}
} // namespace

namespace qx::fxpanels
{
// Looks for a replacement by the row's type and falls back to the maker stored in the row. The
// choice is made at each call, so a result kept beyond the life of a ScopedMaker can differ from
// what a new call would return.
FxPanelRow::Maker makerOf (const FxPanelRow& row) noexcept
{
    // A row need not come from the table, so its type is checked before it becomes an index;
    // outside the range there is no slot to look in and the row's own maker stands.
    if (row.type < 10 || row.type > 51)
        return row.make;
    // Type 51 reads slot 41, the last of the 42.
    const auto replaced = replacedMakers()[(size_t) (row.type - 10)];
    return replaced != nullptr ? replaced : row.make;
}

// Relies on the members' declaration order: type is initialised before previous, whose initialiser
// already uses it as an index. The clamp keeps that index inside the array, so 5 acts on type 10
// and 60 on type 51. The old entry is saved here, before the body overwrites it.
ScopedMaker::ScopedMaker (int t, FxPanelRow::Maker maker) : type (juce::jlimit (10, 51, t)), previous (replacedMakers()[(size_t) (type - 10)])
{
    // A null maker is allowed and simply makes makerOf() return the row's own maker for as long as
    // this object lives.
    replacedMakers()[(size_t) (type - 10)] = maker;
}

// Puts back the saved entry rather than nullptr, so that scopes for the same type can nest: the
// inner one restores the outer one's maker, and the outer one restores what was there before. This
// holds only when they end in the reverse order of their creation.
ScopedMaker::~ScopedMaker() { replacedMakers()[(size_t) (type - 10)] = previous; }

// The table is a constant with static lifetime, so references and row pointers taken from it can
// be kept.
const std::array<FxPanelRow, numTypes>& rows() { return table; }

// Type 10 gives entry 0 and type 51 entry 41, while 9 and 52 give nullptr, so callers with an
// unchecked type must test the result.
const FxPanelRow* rowOf (int type) noexcept
{
    // This has to come before the subtraction: a type below 10 would turn into a huge index in the
    // cast to size_t.
    if (type < 10 || type > 51)
        return nullptr;
    return &table[(size_t) (type - 10)];
}
} // namespace qx::fxpanels
