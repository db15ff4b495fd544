#pragma once

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

namespace qxbench
{
constexpr double sampleRate = 48000.0;

/** Reports seconds of audio processed per second of CPU time as "rtf" (real-time factor). */
inline void reportRealTimeFactor (benchmark::State& state, int samplesPerIteration)
{
    state.counters["rtf"] = benchmark::Counter ((double) samplesPerIteration / sampleRate,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

/** Fills a buffer with a quiet stereo noise-and-sine mix. */
inline void fillTestSignal (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (7);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.2f * std::sin (0.05f * (float) i) + 0.05f * (random.nextFloat() - 0.5f));
}
} // namespace qxbench
