/*
 * Generates a phase that advances by a ramped increment each sample and wraps round the cycle.
 * `prepare` comes before `setRateHz`, which converts Hz with the inverse sample rate stored there.
 * `process` steps sample by sample while the increment ramps and hands the block to `steadyRun`
 * otherwise; both paths carry the phase over to the next block.
 */
#pragma once

#include "PhasorCommon.h"

/** The plainest phase generator: one wrapping output with a ramped increment. Audio thread only. */
class QxSmoothPhasor
{
public:
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = juce::jmax (1000.0f, (float) newSampleRate);
        invSampleRate = 1.0f / sampleRate;
        qx::phasor::resizeRamp (increment, rateRampTime, sampleRate);
        phase = 0.0f;
    }

    void reset() noexcept
    {
        phase = 0.0f;
        /* Ends a running ramp at its target, so the next block starts at the target rate. */
        increment.setCurrentAndTargetValue (increment.getTargetValue());
    }

    /** Phase advance per sample (its magnitude is used). */
    void setIncrement (float perSample) noexcept { qx::setTargetIfChanged (increment, std::abs (perSample)); }
    void setRateHz (float hz) noexcept { setIncrement (hz * invSampleRate); }
    float getPhase() const noexcept { return phase; }
    void setPhase (float newPhase) noexcept { phase = qx::phasor::floorWrap (newPhase); }

    void process (juce::dsp::AudioBlock<float>& block, int n) noexcept { process (block.getChannelPointer (0), n); }

    void process (float* out, int n) noexcept
    {
        using namespace qx::phasor;
        if (increment.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                /* The advance comes before the write, so from phase 0 the first output is one
                   increment, not 0. */
                phase = fmodWrap (phase + increment.getNextValue());
                out[i] = phase;
            }
            phase = floorWrap (phase);
            return;
        }
        phase = floorWrap (steadyRun (phase, increment.getCurrentValue(), out, n));
    }

private:
    qx::phasor::Ramp increment { 0.0f };
    float sampleRate = 48000.0f, invSampleRate = 1.0f / 48000.0f;
    float phase = 0.0f;
    float rateRampTime = 0.01f;
};
