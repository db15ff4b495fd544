#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "platform/QxMath.h"

/** The sequence clock shared by the step and gate sequencers. A phasor run at max (sample rate,
    1000) Hz whose increment glides to each new rate over 5 ms; one cycle is 16 phase steps. Each
    block it writes its phases into a block of its own, counts the cycles it completes (so that
    loops shorter than 16 steps run on across cycles) and finds where the phase step changes, at
    most once per block.

    The phase accumulates in double precision: at the slowest rate (0.01 steps per second, 1/16 of
    that per cycle) an increment of a few 1e-9 per sample would vanish against a float phase and
    the sequence would stall. Audio thread only after prepare. */
class QxSequencerClock
{
public:
    static constexpr int numSteps = 16;
    static constexpr float rampSeconds = 0.005f;

    /** Sample rate in Hz and the longest block; sizes the phase block (message thread). */
    void prepare (double sampleRate, int maximumBlockSize)
    {
        capacity = juce::jmax (1, maximumBlockSize);
        phases.allocate ((size_t) capacity, true);
        phasorRate = juce::jmax (1000.0f, (float) sampleRate);
        const float target = increment.getTargetValue();
        increment.reset ((int) std::floor (rampSeconds * phasorRate));
        increment.setCurrentAndTargetValue (target);
        setTempo (tempo);
        phase = 0.0;
    }

    /** Host tempo in bpm (held to at least 10; a non-finite tempo counts as 120). */
    void setTempo (float bpm) noexcept
    {
        tempo = std::isfinite (bpm) ? juce::jmax (10.0f, bpm) : 120.0f;
        samplesPerBeat = 60.0f * phasorRate / tempo;
    }

    /** Cycle rate in Hz (its magnitude is used); reached over 5 ms unless it equals the present one. */
    void setRateHz (float hz) noexcept
    {
        const float target = std::isfinite (hz) ? std::abs (hz) / phasorRate : 0.0f;
        qx::setTargetIfChanged (increment, target);
    }

    /** Places the phase (wrapped into 0..1). */
    void setPhase (double p) noexcept { phase = std::isfinite (p) ? p - std::floor (p) : 0.0; }

    float getPhase() const noexcept { return (float) phase; }
    float getPhasorRate() const noexcept { return phasorRate; }
    float getTempo() const noexcept { return tempo; }
    float getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    /** The per-sample increment the clock ran with at its last sample. */
    float getLastIncrement() const noexcept { return increment.getCurrentValue(); }
    /** The increment the clock is gliding to. */
    float getTargetIncrement() const noexcept { return increment.getTargetValue(); }

    /** Phase 0, the increment at its target, the cycle count and the last phase at 0. */
    void reset() noexcept
    {
        if (phases != nullptr)
            juce::FloatVectorOperations::clear (phases.get(), capacity);
        restart();
    }

    /** Starts the sequence over: phase 0, the increment at its target, no cycles counted, and no
        phase step accepted, so that the next block starts the loop's first step (even when the
        clock stood in phase step 0 before, and without counting a cycle for the jump back). */
    void restart() noexcept
    {
        lastPhase = 0.0f;
        lastPhaseStep = -1;
        cycleCount = 0;
        resetPhase();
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
        run (p, n);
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

private:
    void resetPhase() noexcept
    {
        phase = 0.0;
        increment.setCurrentAndTargetValue (increment.getTargetValue());
    }

    void run (float* out, int n) noexcept
    {
        double ph = phase;
        for (int i = 0; i < n; ++i)
        {
            ph += (double) (increment.isSmoothing() ? increment.getNextValue() : increment.getCurrentValue());
            if (ph >= 1.0)
                ph -= std::floor (ph);
            // Never 1.0f once rounded, so a phase step stays in 0..15.
            out[i] = juce::jmin ((float) ph, 0.99999994f);
        }
        phase = ph;
    }

    // The cycle count only matters modulo each loop length (1..16); wrapping it at their least
    // common multiple keeps every position while the count can never overflow.
    static constexpr int cycleWrap = 720720;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> increment { 0.0f };
    double phase = 0.0;
    float phasorRate = 48000.0f, tempo = 120.0f, samplesPerBeat = 24000.0f;
    juce::HeapBlock<float> phases;
    int capacity = 0;
    float lastPhase = 0.0f;
    int lastPhaseStep = -1;
    int cycleCount = 0;
};
