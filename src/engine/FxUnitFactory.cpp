#include "FxUnitFactory.h"

#include <array>
#include <atomic>

#include "FxTypes.h"
#include "effects/SmpDlEngine.h"
#include "effects/GrnDlEngine.h"
#include "effects/FltDlEngine.h"
#include "effects/ModDlEngine.h"
#include "effects/TapeDlEngine.h"
#include "effects/ChorusEngine.h"
#include "effects/TriChorusEngine.h"
#include "effects/VibratoEngine.h"
#include "effects/FlangerEngine.h"
#include "effects/BbpFlangerEngine.h"
#include "effects/PhaserEngine.h"
#include "effects/DualCombEngine.h"
#include "effects/TrePanEngine.h"
#include "effects/WowFlutterEngine.h"
#include "effects/BiquadEngine.h"
#include "effects/LadderEngine.h"
#include "effects/ThrBndEQEngine.h"
#include "effects/FormantEngine.h"
#include "effects/TiltEqEngine.h"
#include "effects/LofiEngine.h"
#include "effects/ClipEngine.h"
#include "effects/OdDistEngine.h"
#include "effects/FoldEngine.h"
#include "effects/PlsMdEngine.h"
#include "effects/RingEngine.h"
#include "effects/GrnShftrEngine.h"
#include "effects/FrqShftrEngine.h"
#include "effects/CompEngine.h"
#include "effects/GateEngine.h"
#include "effects/EnvShprEngine.h"
#include "effects/LimiterEngine.h"
#include "effects/ReverbEngine.h"
#include "effects/ModverbEngine.h"
#include "effects/TremverbEngine.h"
#include "effects/TapeStpEngine.h"
#include "effects/ReverseEngine.h"
#include "effects/RepeatEngine.h"
#include "effects/TrigEnvEngine.h"
#include "effects/UtilEngine.h"
#include "effects/HaasEngine.h"
#include "effects/BassMonoEngine.h"
#include "effects/ScopeEngine.h"
#include "effects/QxPassThroughEngine.h"
#include "core/MasterData.h"

namespace
{
/** The real engine of a unit id's type, whatever stand-ins are set. */
std::unique_ptr<QxFxEngineBase> createUnitEngine (int unitId, juce::ValueTree& root, MasterData& data);

// Indexed directly by type number, so lastType (51) has to stay below 64. The table array in
// fxSettingsTable has the same limit.
std::array<std::atomic<bool>, 64>& standInTypes()
{
    static std::array<std::atomic<bool>, 64> flags {};
    return flags;
}
} // namespace

void setFxStandInForType (int type, bool useStandIn) noexcept
{
    // Numbers outside 0..63 are dropped, not clamped. 0..9 and 52..63 are stored but change
    // nothing, since createFxEngine checks isValidType before it reads a flag.
    if (type >= 0 && type < 64)
        standInTypes()[(size_t) type].store (useStandIn);
}

bool isFxStandInForType (int type) noexcept
{
    // The range test short-circuits, so a type such as -1 is never cast to a huge index; it reads
    // as off.
    return type >= 0 && type < 64 && standInTypes()[(size_t) type].load();
}

std::unique_ptr<QxFxEngineBase> createFxEngine (int unitId, juce::ValueTree& root, MasterData& data)
{
    using namespace qx::fx;
    // Id 40100 gives type 40, whose flag decides between the pass-through unit and the limiter. Id
    // 9999 gives type 9, which skips the flag and comes back from the switch as nullptr, so
    // callers have to test the result.
    if (isValidType (typeOf (unitId)) && isFxStandInForType (typeOf (unitId)))
        return std::make_unique<QxPassThroughEngine> (unitId, root, data);
    return createUnitEngine (unitId, root, data);
}

// The first call builds all 42 engines in turn; later calls only copy an array entry.
QxSettingsTable fxSettingsTable (int type)
{
    // Each engine keeps its table in static storage, so one engine of each type, built once
    // and let go, tells where every table lies.
    static const std::array<QxSettingsTable, 64> tables = [] {
        std::array<QxSettingsTable, 64> all {};
        // The order of these locals matters: data takes the undo manager, and the engines keep a
        // reference to data, so each has to outlive what is declared after it.
        juce::UndoManager undoManager;
        MasterData data (undoManager);
        // A root without children is enough: each engine binds to an invalid tree, and only its
        // table is read.
        juce::ValueTree root ("mastertree");
        for (int t = qx::fx::firstType; t <= qx::fx::lastType; ++t)
            if (auto engine = createUnitEngine (t * 1000 + 100, root, data))
                all[(size_t) t] = engine->getSettings().table();
        return all;
    }();
    // The check also protects the index, as type may be negative or above 63.
    return qx::fx::isValidType (type) ? tables[(size_t) type] : QxSettingsTable();
}

namespace
{
std::unique_ptr<QxFxEngineBase> createUnitEngine (int unitId, juce::ValueTree& root, MasterData& data)
{
    // The case numbers repeat the order of FxId by hand, from SmpDl = 10 to Scope = 51. An
    // enumerator inserted in the middle would shift those after it while these cases stayed put,
    // so both have to change together. A type added after Scope also needs lastType moved, or its
    // flag and table are ignored even though this switch builds it.
    switch (qx::fx::typeOf (unitId))
    {
        case 10: return std::make_unique<SmpDlEngine> (unitId, root, data);
        case 11: return std::make_unique<GrnDlEngine> (unitId, root, data);
        case 12: return std::make_unique<FltDlEngine> (unitId, root, data);
        case 13: return std::make_unique<ModDlEngine> (unitId, root, data);
        case 14: return std::make_unique<TapeDlEngine> (unitId, root, data);
        case 15: return std::make_unique<ChorusEngine> (unitId, root, data);
        case 16: return std::make_unique<TriChorusEngine> (unitId, root, data);
        case 17: return std::make_unique<VibratoEngine> (unitId, root, data);
        case 18: return std::make_unique<FlangerEngine> (unitId, root, data);
        case 19: return std::make_unique<BbpFlangerEngine> (unitId, root, data);
        case 20: return std::make_unique<PhaserEngine> (unitId, root, data);
        case 21: return std::make_unique<DualCombEngine> (unitId, root, data);
        case 22: return std::make_unique<TrePanEngine> (unitId, root, data);
        case 23: return std::make_unique<WowFlutterEngine> (unitId, root, data);
        case 24: return std::make_unique<BiquadEngine> (unitId, root, data);
        case 25: return std::make_unique<LadderEngine> (unitId, root, data);
        case 26: return std::make_unique<ThrBndEQEngine> (unitId, root, data);
        case 27: return std::make_unique<FormantEngine> (unitId, root, data);
        case 28: return std::make_unique<TiltEqEngine> (unitId, root, data);
        case 29: return std::make_unique<LofiEngine> (unitId, root, data);
        case 30: return std::make_unique<ClipEngine> (unitId, root, data);
        case 31: return std::make_unique<OdDistEngine> (unitId, root, data);
        case 32: return std::make_unique<FoldEngine> (unitId, root, data);
        case 33: return std::make_unique<PlsMdEngine> (unitId, root, data);
        case 34: return std::make_unique<RingEngine> (unitId, root, data);
        case 35: return std::make_unique<GrnShftrEngine> (unitId, root, data);
        case 36: return std::make_unique<FrqShftrEngine> (unitId, root, data);
        case 37: return std::make_unique<CompEngine> (unitId, root, data);
        case 38: return std::make_unique<GateEngine> (unitId, root, data);
        case 39: return std::make_unique<EnvShprEngine> (unitId, root, data);
        case 40: return std::make_unique<LimiterEngine> (unitId, root, data);
        case 41: return std::make_unique<ReverbEngine> (unitId, root, data);
        case 42: return std::make_unique<ModverbEngine> (unitId, root, data);
        case 43: return std::make_unique<TremverbEngine> (unitId, root, data);
        case 44: return std::make_unique<TapeStpEngine> (unitId, root, data);
        case 45: return std::make_unique<ReverseEngine> (unitId, root, data);
        case 46: return std::make_unique<RepeatEngine> (unitId, root, data);
        case 47: return std::make_unique<TrigEnvEngine> (unitId, root, data);
        case 48: return std::make_unique<UtilEngine> (unitId, root, data);
        case 49: return std::make_unique<HaasEngine> (unitId, root, data);
        case 50: return std::make_unique<BassMonoEngine> (unitId, root, data);
        case 51: return std::make_unique<ScopeEngine> (unitId, root, data);
        default: return nullptr;
    }
}
} // namespace
