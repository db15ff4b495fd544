/*
 * Registers a separate benchmark for each modulation and reverb effect, so that their processing
 * costs can be compared. Each function turns an effect type into a unit id and passes it to the
 * shared runner, together with the few settings that should differ for that unit. The functions
 * share no state and may run in any order.
 */
#include "UnitBench.h"

#include "engine/FxTypes.h"

// One benchmark per modulation and reverb unit at 48 kHz, 128 samples, with settings that keep
// every part of its processing busy (feedback loops closed, modulation running, full mix).
namespace
{
// A type number of 15 would give 15100, the same id scheme the panel benchmarks use.
constexpr int idOf (int type) { return type * 1000 + 100; }
} // namespace

static void BM_Chorus (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Chorus), { { "f", 0.7 } }); }
// No settings are passed here, so the runner's default for that argument applies.
static void BM_TriChorus (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::TriChorus)); }
static void BM_Vibrato (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Vibrato), { { "e", 0.5 } }); }
static void BM_Flanger (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Flanger), { { "g", 0.5 } }); }
static void BM_BbpFlanger (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::BbpFlanger), { { "f", 0.5 } }); }
static void BM_Phaser12Stages (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Phaser), { { "i", 4 } }); }
static void BM_DualCombStereo (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::DualComb), { { "d", 1 } }); }
static void BM_TrePan (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::TrePan), { { "g", 0.5 }, { "e", 0.5 } }); }
static void BM_Reverb (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Reverb), { { "h", 0.5 } }); }
static void BM_Modverb (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Modverb), { { "j", 0.5 } }); }
// Settings are pairs of property name and value. The letters belong to the individual unit: "e" or
// "g" in one unit need not mean the same in another, so they cannot be copied between lines.
static void BM_Tremverb (benchmark::State& state) { qxbench::runUnit (state, idOf (qx::fx::Tremverb), { { "j", 0.5 }, { "m", 1 } }); }

// A function runs only if it is registered here, so a new unit needs a line in both lists.
BENCHMARK (BM_Chorus);
BENCHMARK (BM_TriChorus);
BENCHMARK (BM_Vibrato);
BENCHMARK (BM_Flanger);
BENCHMARK (BM_BbpFlanger);
BENCHMARK (BM_Phaser12Stages);
BENCHMARK (BM_DualCombStereo);
BENCHMARK (BM_TrePan);
BENCHMARK (BM_Reverb);
BENCHMARK (BM_Modverb);
BENCHMARK (BM_Tremverb);
