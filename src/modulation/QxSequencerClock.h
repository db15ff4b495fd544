#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "QxSourceClock.h"

/** The sequence clock shared by the step and gate sequencers: one cycle of the source clock is 16
    phase steps; each block the clock writes its phases into a block of its own, counts the cycles
    it completes (so that loops shorter than 16 steps run on across cycles) and finds where the
    phase step changes, at most once per block. Audio thread only after prepare. */
class QxSequencerClock
{
public:
    static constexpr int numSteps = 16;

    /** Sample rate in Hz and the longest block; sizes the phase block (message thread). */
    void prepare (double sampleRate, int maximumBlockSize)
    {
        capacity = juce::jmax (1, maximumBlockSize);
        phases.allocate ((size_t) capacity, true);
        clock.prepare (sampleRate);
    }

    /** Phase 0, the increment at its target, the cycle count and the last phase at 0. */
    void reset() noexcept
    {
        lastPhase = 0.0f;
        cycleCount = 0;
        if (phases != nullptr)
            juce::FloatVectorOperations::clear (phases.get(), capacity);
        clock.reset();
    }

    /** Starts the sequence over: phase 0, the increment at its target, no cycles counted. */
    void restart() noexcept
    {
        lastPhase = 0.0f;
        cycleCount = 0;
        clock.reset();
    }

    struct Advance
    {
        int endStep = 0;   // phase step (0..15) at the block's last sample
        int changeAt = -1; // first sample in another phase step than before; -1 for none
    };

    /** Runs the clock over n samples (n <= the prepared maximum) into the phase block and finds
        the first sample whose phase step differs from the last accepted one. */
    Advance advance (int n) noexcept
    {
        Advance result;
        n = juce::jmin (n, capacity);
        if (n < 1)
            return result;
        float* p = phases.get();
        clock.process (p, n);
        const float last = p[n - 1];
        if (last < lastPhase)
            cycleCount = (cycleCount + 1) % cycleWrap;
        lastPhase = last;
        result.endStep = stepOf (last);
        if (result.endStep == lastPhaseStep)
            return result;
        for (int i = 0; i < n; ++i)
            if (stepOf (p[i]) != lastPhaseStep)
            {
                result.changeAt = i;
                break;
            }
        return result;
    }

    /** Accepts the block's end step as the new phase step and returns its loop position:
        (16 x cycles + step) mod loopLength (loopLength 1..16). */
    int acceptStep (int endStep, int loopLength) noexcept
    {
        lastPhaseStep = endStep;
        loopLength = juce::jlimit (1, numSteps, loopLength);
        return (numSteps * cycleCount + endStep) % loopLength;
    }

    /** Phase step of a phase: clamp (int (16 p), 0, 15), with phases below 0 (or NaN) read as 0. */
    static int stepOf (float p) noexcept
    {
        p = p > 0.0f ? p : 0.0f;
        return juce::jlimit (0, numSteps - 1, (int) juce::jmin (16.0f * p, 16.0f));
    }

    float* getPhases() noexcept { return phases.get(); }
    int getCapacity() const noexcept { return capacity; }
    int getCycleCount() const noexcept { return cycleCount; }
    int getLastPhaseStep() const noexcept { return lastPhaseStep; }

    QxSourceClock clock;

private:
    // The cycle count only matters modulo each loop length (1..16); wrapping it at their least
    // common multiple keeps every position while the count can never overflow.
    static constexpr int cycleWrap = 720720;

    juce::HeapBlock<float> phases;
    int capacity = 0;
    float lastPhase = 0.0f;
    int lastPhaseStep = -1;
    int cycleCount = 0;
};
