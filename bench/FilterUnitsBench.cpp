/*
 * Each benchmark passes runUnit a unit id and a list of settings by letter, and leaves the timing
 * loop to it. An id is the unit's type times 1000 plus 100, so 26100 is a unit of type 26.
 */
#include "UnitBench.h"

// Filter, EQ, frequency-shift, stereo and utility units at 48 kHz, 128-sample stereo blocks.

static void BM_Biquad (benchmark::State& state) { qxbench::runUnit (state, 24100, { { "b", 5 }, { "c", 0.5 }, { "d", 0.4 }, { "e", 0.8 } }); }
BENCHMARK (BM_Biquad);

// These are the settings the ladder has in heavyLanes(), as are those of the biquad and the
// formant, so change them together if the figures are to stay comparable.
static void BM_Ladder (benchmark::State& state) { qxbench::runUnit (state, 25100, { { "c", 0.6 }, { "d", 0.7 }, { "e", 0.5 } }); }
BENCHMARK (BM_Ladder);

static void BM_ThrBndEQ (benchmark::State& state) { qxbench::runUnit (state, 26100, { { "b", 0.7 }, { "c", 0.3 }, { "d", 0.6 } }); }
BENCHMARK (BM_ThrBndEQ);

static void BM_Formant (benchmark::State& state) { qxbench::runUnit (state, 27100, { { "b", 1 }, { "c", 0.5 } }); }
BENCHMARK (BM_Formant);

static void BM_TiltEq (benchmark::State& state) { qxbench::runUnit (state, 28100, { { "c", 0.8 }, { "e", 0.3 }, { "f", 0.7 } }); }
BENCHMARK (BM_TiltEq);

static void BM_FrqShftr (benchmark::State& state) { qxbench::runUnit (state, 36100, { { "b", 0.7 }, { "c", 0.6 }, { "d", 0.5 } }); }
BENCHMARK (BM_FrqShftr);

static void BM_Util (benchmark::State& state) { qxbench::runUnit (state, 48100, { { "b", 0.6 }, { "c", 0.4 }, { "d", 0.8 } }); }
BENCHMARK (BM_Util);

static void BM_Haas (benchmark::State& state) { qxbench::runUnit (state, 49100, { { "b", 0.3 } }); }
BENCHMARK (BM_Haas);

static void BM_BassMono (benchmark::State& state) { qxbench::runUnit (state, 50100, { { "b", 0.6 }, { "c", 0.7 } }); }
BENCHMARK (BM_BassMono);

// No settings are passed, so runUnit's default for that argument applies.
static void BM_Scope (benchmark::State& state) { qxbench::runUnit (state, 51100); }
BENCHMARK (BM_Scope);
