#pragma once

#include "PhasorCommon.h"

/** One-output phase generator with an optional fixed phase offset and a one-shot mode that
    rises to 0.9999 and stays there (raising `isFinished`). Audio thread only. */
class QxSimdPhasor
{
public:
    /** Sample rate (at least 1000 Hz) and the ramp time of increment changes in seconds. */
    void prepare (double newSampleRate, float incrementRampSeconds = 0.01f) noexcept
    {
        sampleRate = juce::jmax (1000.0f, (float) newSampleRate);
        invSampleRate = 1.0f / sampleRate;
        samplesPerBeat = 60.0f * sampleRate / tempo;
        qx::phasor::resizeRamp (increment, incrementRampSeconds, sampleRate);
        phase = 0.0f;
        finished = false;
        prepared = true;
    }

    void reset() noexcept
    {
        phase = 0.0f;
        finished = false;
        increment.setCurrentAndTargetValue (increment.getTargetValue());
    }

    /** Phase advance per sample (rate x inverse sample rate; its magnitude is used). */
    void setIncrement (float perSample) noexcept { qx::setTargetIfChanged (increment, std::abs (perSample)); }
    /** The increment jumps to a new value without a ramp. */
    void setIncrementNow (float perSample) noexcept { increment.setCurrentAndTargetValue (std::abs (perSample)); }
    void setRateHz (float hz) noexcept { setIncrement (hz * invSampleRate); }
    void setOneShot (bool shouldStop) noexcept { oneShot = shouldStop; }
    void setPhaseOffset (float cycles) noexcept { phaseOffset = cycles; }
    void setPhase (float newPhase) noexcept { phase = oneShot ? juce::jlimit (0.0f, oneShotLimit, newPhase) : qx::phasor::floorWrap (newPhase); }
    float getPhase() const noexcept { return phase; }
    bool isFinished() const noexcept { return finished; }
    float getSampleRate() const noexcept { return sampleRate; }
    void setTempo (float bpm) noexcept { tempo = bpm > 0.0f ? bpm : 120.0f; samplesPerBeat = 60.0f * sampleRate / tempo; }

    /** Writes n phases into channel 0 of block. */
    void process (juce::dsp::AudioBlock<float>& block, int n) noexcept { process (block.getChannelPointer (0), n); }

    void process (float* out, int n) noexcept
    {
        using namespace qx::phasor;
        if (oneShot)
        {
            // The offset has no meaning for a one-shot run and is ignored.
            if (increment.isSmoothing())
            {
                for (int i = 0; i < n; ++i)
                {
                    phase = juce::jmin (oneShotLimit, phase + increment.getNextValue());
                    out[i] = phase;
                }
                return;
            }
            const float inc = increment.getCurrentValue();
            int i = 0;
            for (; i + 4 <= n; i += 4)
            {
                float last = phase;
                for (int k = 0; k < 4; ++k)
                {
                    last = phase + (float) (k + 1) * inc;
                    out[i + k] = juce::jmin (last, oneShotLimit);
                }
                phase = last;
            }
            for (; i < n; ++i)
            {
                phase += inc;
                out[i] = juce::jmin (oneShotLimit, phase);
            }
            if (phase >= oneShotLimit)
                finished = true;
            phase = juce::jmin (phase, oneShotLimit);
            return;
        }

        if (increment.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                phase += increment.getNextValue();
                if (phaseOffset == 0.0f)
                {
                    phase = fmodWrap (phase);
                    out[i] = phase;
                }
                else
                {
                    out[i] = fmodWrap (phase + phaseOffset);
                }
            }
            phase = floorWrap (phase);
            return;
        }
        phase = floorWrap (steadyRun (phase, increment.getCurrentValue(), out, n, phaseOffset));
    }

    bool sync = false;
    static constexpr float oneShotLimit = 0.9999f;

private:
    bool prepared = false, oneShot = false, finished = false;
    qx::phasor::Ramp increment { 0.0f };
    float sampleRate = 48000.0f, invSampleRate = 1.0f / 48000.0f, samplesPerBeat = 24000.0f, tempo = 120.0f;
    float phase = 0.0f, phaseOffset = 0.0f;
};
