// Cost of the distortion, lo-fi and dynamics units at 48 kHz with 128-sample blocks, on the
// usual test signal and on long silence (no denormal slow-down may show).

#include "UnitBench.h"

namespace
{
/** Like qxbench::runUnit, but on silence after a loud start, so that every state has decayed
    toward zero. */
void runUnitOnSilence (benchmark::State& state, int unitId, std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    // One block of 128 samples at 48 kHz is about 2.67 ms of audio; the same size goes to the
    // unit, the buffer and the final report, so they cannot drift apart.
    constexpr int blockSize = 128;
    // One unit serves the loud start, the long silence and the timed loop, so the state it
    // measures is the one that has decayed.
    qxbench::BenchUnit bench (unitId, properties, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    qxbench::fillTestSignal (buffer);
    // The test signal peaks at no more than 0.2 + 0.025 = 0.225, so a gain of 4 brings it to 0.9
    // at most: loud, yet below full scale.
    buffer.applyGain (4.0f);
    bench.process (buffer);
    // A minute of silence first: whatever decays has reached its smallest values.
    for (int i = 0; i < (int) (60.0 * qxbench::sampleRate) / blockSize; ++i)
    {
        // The unit works in place, so the buffer holds its last output; without clearing, that
        // output would be fed back as input. The loop runs 60 x 48000 / 128 = 22500 times.
        buffer.clear();
        bench.process (buffer);
    }
    for (auto _ : state)
    {
        // Clearing is needed here for the same reason and is timed with the unit, a small constant
        // cost on each block.
        buffer.clear();
        bench.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // A factor of 1000 would mean that a block of 2.67 ms took 2.67 microseconds.
    qxbench::reportRealTimeFactor (state, blockSize);
}

void BM_Lofi (benchmark::State& s) { qxbench::runUnit (s, 29100, { { "b", 1 }, { "c", 0.4f }, { "d", 0.4f } }); }
void BM_Clipper (benchmark::State& s) { qxbench::runUnit (s, 30100, { { "b", 3 }, { "c", 1.0f } }); }
// This case and the next use the same unit, 31100, and differ in "b", 0 here and 1 there, so both
// of its settings get a figure.
void BM_OdDist (benchmark::State& s) { qxbench::runUnit (s, 31100, { { "b", 0 }, { "c", 0.7f }, { "f", 0.7f } }); }
void BM_OdDistDist (benchmark::State& s) { qxbench::runUnit (s, 31100, { { "b", 1 }, { "c", 0.7f } }); }
void BM_FoldDist (benchmark::State& s) { qxbench::runUnit (s, 32100, { { "b", 0.6f } }); }
void BM_PulseMod (benchmark::State& s) { qxbench::runUnit (s, 33100, { { "b", 2 } }); }
void BM_RingMod (benchmark::State& s) { qxbench::runUnit (s, 34100, { { "b", 0.5f }, { "c", 0.8f } }); }
void BM_Compressor (benchmark::State& s) { qxbench::runUnit (s, 37100, { { "b", 0.3f }, { "c", 1.0f } }); }
void BM_Gate (benchmark::State& s) { qxbench::runUnit (s, 38100, { { "b", 0.8f } }); }
void BM_EnvShaper (benchmark::State& s) { qxbench::runUnit (s, 39100, { { "b", 0.9f }, { "c", 0.8f } }); }
void BM_Limiter (benchmark::State& s) { qxbench::runUnit (s, 40100, { { "b", 0.0f }, { "c", 1.0f } }); }

// These lists differ from the ones used on the test signal: the lo-fi unit has "b" at 0 here and 1
// there. A gap between the two figures therefore does not come from the input alone.
void BM_SilenceLofi (benchmark::State& s) { runUnitOnSilence (s, 29100, { { "b", 0 } }); }
// An empty list changes no setting, so the unit runs as the bench creates it.
void BM_SilenceClipper (benchmark::State& s) { runUnitOnSilence (s, 30100, {}); }
void BM_SilenceOdDist (benchmark::State& s) { runUnitOnSilence (s, 31100, { { "b", 1 } }); }
void BM_SilenceFoldDist (benchmark::State& s) { runUnitOnSilence (s, 32100, {}); }
void BM_SilencePulseMod (benchmark::State& s) { runUnitOnSilence (s, 33100, {}); }
void BM_SilenceRingMod (benchmark::State& s) { runUnitOnSilence (s, 34100, {}); }
void BM_SilenceCompressor (benchmark::State& s) { runUnitOnSilence (s, 37100, { { "b", 0.3f } }); }
void BM_SilenceGate (benchmark::State& s) { runUnitOnSilence (s, 38100, {}); }
void BM_SilenceEnvShaper (benchmark::State& s) { runUnitOnSilence (s, 39100, { { "c", 1.0f } }); }
void BM_SilenceLimiter (benchmark::State& s) { runUnitOnSilence (s, 40100, { { "d", 1.0f } }); }
} // namespace

// Registered in the same order as the functions, signal cases first and silence cases after, so
// the printed results fall into two groups.
BENCHMARK (BM_Lofi);
BENCHMARK (BM_Clipper);
BENCHMARK (BM_OdDist);
BENCHMARK (BM_OdDistDist);
BENCHMARK (BM_FoldDist);
BENCHMARK (BM_PulseMod);
BENCHMARK (BM_RingMod);
BENCHMARK (BM_Compressor);
BENCHMARK (BM_Gate);
BENCHMARK (BM_EnvShaper);
BENCHMARK (BM_Limiter);

BENCHMARK (BM_SilenceLofi);
BENCHMARK (BM_SilenceClipper);
BENCHMARK (BM_SilenceOdDist);
BENCHMARK (BM_SilenceFoldDist);
BENCHMARK (BM_SilencePulseMod);
BENCHMARK (BM_SilenceRingMod);
BENCHMARK (BM_SilenceCompressor);
BENCHMARK (BM_SilenceGate);
BENCHMARK (BM_SilenceEnvShaper);
BENCHMARK (BM_SilenceLimiter);
