// Real-time factors of the delay, glitch and time units at 48 kHz, 128-sample blocks, each with
// its costlier paths switched on (ducking, ping-pong, the shifter in the loop, triggers held).

#include "UnitBench.h"

namespace
{
// Each case passes a unit id and a list of settings to the shared runner. The ids follow type
// times 1000 plus 100, so type 10 is 10100. The same letter appears for several units with
// unrelated values, so read each list against its own unit.
void BM_SimpleDelay (benchmark::State& state) { qxbench::runUnit (state, 10100, { { "c", 1 }, { "m", 0.5 }, { "d", 1 } }); }
void BM_GrainDelay (benchmark::State& state) { qxbench::runUnit (state, 11100, { { "p", 0.75 }, { "s", 1 }, { "m", 0.5 } }); }
void BM_FilterDelay (benchmark::State& state) { qxbench::runUnit (state, 12100, { { "p", 0.5 }, { "m", 0.5 } }); }
void BM_ModDelay (benchmark::State& state) { qxbench::runUnit (state, 13100, { { "q", 0.7 }, { "r", 0.5 }, { "m", 0.5 } }); }
// Sets a single value, unlike its neighbours, so the tape delay's other settings are left alone.
void BM_TapeDelay (benchmark::State& state) { qxbench::runUnit (state, 14100, { { "m", 0.5 } }); }
void BM_WowFlutter (benchmark::State& state) { qxbench::runUnit (state, 23100, { { "d", 0.8 }, { "f", 0.5 } }); }
void BM_PitchShifter (benchmark::State& state) { qxbench::runUnit (state, 35100, { { "b", 0.65 }, { "e", 0.7 } }); }
void BM_TapeStop (benchmark::State& state) { qxbench::runUnit (state, 44100, { { "d", 1 }, { "c", 1 } }); }
void BM_Reverse (benchmark::State& state) { qxbench::runUnit (state, 45100, { { "j", 1 }, { "d", 0.7 } }); }
void BM_Repeat (benchmark::State& state) { qxbench::runUnit (state, 46100, { { "j", 1 }, { "d", 0.7 } }); }
// Three settings are given as whole 1s here, where most other cases mix in fractions.
void BM_EnvTrig (benchmark::State& state) { qxbench::runUnit (state, 47100, { { "h", 1 }, { "d", 1 }, { "c", 1 } }); }
} // namespace

// A function without a registration compiles but is never run, so a new case needs a line here as
// well.
BENCHMARK (BM_SimpleDelay);
BENCHMARK (BM_GrainDelay);
BENCHMARK (BM_FilterDelay);
BENCHMARK (BM_ModDelay);
BENCHMARK (BM_TapeDelay);
BENCHMARK (BM_WowFlutter);
BENCHMARK (BM_PitchShifter);
BENCHMARK (BM_TapeStop);
BENCHMARK (BM_Reverse);
BENCHMARK (BM_Repeat);
BENCHMARK (BM_EnvTrig);
