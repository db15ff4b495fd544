#pragma once

#include <cmath>

#include "dsp/QxSimdPhasor.h"

/** The cycle clock of a phasor-driven modulation source: a QxSimdPhasor run at max (sample rate,
    1000) Hz whose increment glides to each new rate over 5 ms, the host tempo (at least 10 bpm)
    and the samples per beat that follow from it.

    The clock mirrors the phasor's increment ramp step for step, so that a source can realign its
    phase with the increment the phasor last ran with. Audio thread only, after prepare. */
class QxSourceClock
{
public:
    /** Sample rate in Hz; puts the phase at 0 and the increment at its target. */
    void prepare (double sampleRate) noexcept
    {
        phasorRate = juce::jmax (1000.0f, (float) sampleRate);
        phasor.prepare (sampleRate, rampSeconds);
        qx::phasor::resizeRamp (incrementMirror, rampSeconds, phasorRate);
        setTempo (tempo);
    }

    void reset() noexcept
    {
        phasor.reset();
        incrementMirror.setCurrentAndTargetValue (incrementMirror.getTargetValue());
    }

    /** Host tempo in bpm (held to at least 10; a non-finite tempo counts as 120). */
    void setTempo (float bpm) noexcept
    {
        tempo = std::isfinite (bpm) ? juce::jmax (10.0f, bpm) : 120.0f;
        phasor.setTempo (tempo);
        samplesPerBeat = 60.0f * phasorRate / tempo;
    }

    /** Rate in Hz (its magnitude is used); reached over 5 ms unless it equals the present one. */
    void setRateHz (float hz) noexcept
    {
        const float increment = std::isfinite (hz) ? std::abs (hz) / phasorRate : 0.0f;
        phasor.setIncrement (increment);
        qx::setTargetIfChanged (incrementMirror, increment);
    }

    /** Writes n phases (0..1) into out and advances the clock. */
    void process (float* out, int n) noexcept
    {
        for (int i = 0; i < n && incrementMirror.isSmoothing(); ++i)
            incrementMirror.getNextValue();
        phasor.process (out, n);
    }

    /** Places the phase (wrapped into 0..1). */
    void setPhase (float p) noexcept { phasor.setPhase (std::isfinite (p) ? p : 0.0f); }

    float getPhase() const noexcept { return phasor.getPhase(); }
    float getPhasorRate() const noexcept { return phasorRate; }
    float getTempo() const noexcept { return tempo; }
    float getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    /** The per-sample increment the phasor ran with at its last sample. */
    float getLastIncrement() const noexcept { return incrementMirror.getCurrentValue(); }
    /** The increment the phasor is gliding to. */
    float getTargetIncrement() const noexcept { return incrementMirror.getTargetValue(); }

    void setSync (bool isSynced) noexcept { phasor.sync = isSynced; }

    /** Aligns the phase to the host position ppq (quarter notes; its magnitude is used), counting
        the cycles since song position 0 in double so that long songs keep their alignment. Synced,
        at the increment the phasor last ran with; free running, only on the first block (and with
        ppq >= 0), at the target increment and 0.05 beats on. */
    void alignToHost (float ppq, bool synced, bool firstBlock) noexcept
    {
        const double beats = std::abs ((double) ppq);
        if (! std::isfinite (beats))
            return;
        if (synced)
            setPhase (fraction (beats * getLastIncrement() * getSamplesPerBeat()));
        else if (firstBlock && ppq >= 0.0f)
            setPhase (fraction ((beats + 0.05) * getTargetIncrement() * getSamplesPerBeat()));
    }

    static constexpr float rampSeconds = 0.005f;

private:
    static float fraction (double x) noexcept { return (float) (x - std::floor (x)); }

    QxSimdPhasor phasor;
    qx::phasor::Ramp incrementMirror { 0.0f };
    float phasorRate = 48000.0f, tempo = 120.0f, samplesPerBeat = 24000.0f;
};
